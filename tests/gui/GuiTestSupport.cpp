#include "tests/gui/GuiTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QTest>

namespace guitest {

std::filesystem::path freshFolder(const QString& name)
{
    const std::filesystem::path folder = std::filesystem::path(QVR_GUI_SCRATCH_DIR) / name.toStdString();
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
