#include "tests/gui/GuiTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QTest>

namespace guitest {

std::filesystem::path freshFolder(const QString& name)
{
    // Each test program has a scratch folder of its own, so that programs run at once never meet.
    static const std::filesystem::path scratch = std::filesystem::path(QVR_GUI_SCRATCH_ROOT)
        / ("scratch-" + std::filesystem::read_symlink("/proc/self/exe").filename().string());
    const std::filesystem::path folder = scratch / name.toStdString();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void screenshot(QWidget& widget, const QString& name)
{
    widget.show();
    QApplication::processEvents();
    QDir().mkpath(QStringLiteral(QVR_SCREENSHOT_DIR));
    QVERIFY(widget.grab().save(QStringLiteral(QVR_SCREENSHOT_DIR "/%1.png").arg(name)));
}

} // namespace guitest
