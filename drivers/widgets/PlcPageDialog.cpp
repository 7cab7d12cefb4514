#include "drivers/widgets/PlcPageDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace qvr::plc {

PlcPageDialog::PlcPageDialog(
    PlcPage& page, bool isQVRD, const FormSetup& setup, const char* helpTopic, QWidget* parent)
    : QDialog(parent)
{
    setup(this);
    m_binder = new PlcPageBinder(page, isQVRD, this);
    if (!m_binder->missingControls().isEmpty())
        qWarning("The form of \"%s\" lacks the controls %s", page.title(),
            qPrintable(m_binder->missingControls().join(", ")));
    if (auto* buttons = findChild<QDialogButtonBox*>("buttonBox")) {
        connect(buttons, &QDialogButtonBox::accepted, this, &PlcPageDialog::tryAccept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(buttons, &QDialogButtonBox::helpRequested, this,
            [this, helpTopic] { openDriverHelp(helpTopic, this); });
    }
}

void PlcPageDialog::tryAccept()
{
    if (m_binder->acceptValues())
        accept();
}

namespace {

// The manual is installed beside the program's share folder; in a build tree it is the
// generated copy under docs/.
QString findManual()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    for (const char* relative : {"../share/doc/qvrpro/user-manual.html", "../docs/user-manual.html"}) {
        const QFileInfo manual(programDir.filePath(relative));
        if (manual.isFile())
            return manual.canonicalFilePath();
    }
    return {};
}

} // namespace

void openDriverHelp(const char* topic, QWidget* parent)
{
    const QString manual = findManual();
    if (manual.isEmpty()) {
        QMessageBox::information(parent, parent ? parent->windowTitle() : QString(),
            "The user manual was not found beside the program ("
                + QDir(QCoreApplication::applicationDirPath())
                      .filePath("../share/doc/qvrpro/user-manual.html")
                + ").");
        return;
    }
    QUrl url = QUrl::fromLocalFile(manual);
    url.setFragment(QString::fromLatin1(topic));
    QDesktopServices::openUrl(url);
}

bool canShowDialogs()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace qvr::plc
