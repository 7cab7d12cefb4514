/*
 * Keeps one high-resolution QPrinter for the whole run, so choices made in the print, preview and
 * setup dialogs carry over between commands. print and preview first call prepare, which names the
 * job after the proposed file and, when the output is PDF, points the job at that file.
 * paintPrintout draws the printout, either straight to the printer or on the preview dialog's
 * request.
 */
#include "app/PrintCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace {

QString kindWord(PrintoutKind kind)
{
    // Any kind other than Messages gets the word "network".
    return kind == PrintoutKind::Messages ? QStringLiteral("messages") : QStringLiteral("network");
}

// File names are the system's (the locale's encoding), not Latin-1 text.
QString systemName(const std::string& name)
{
    return QFile::decodeName(QByteArray::fromStdString(name));
}

bool writableFolder(const QString& folder)
{
    const QFileInfo info(folder);
    // An empty name, a missing folder or a read-only one all fail, which sends proposedFile on to
    // its next fallback.
    return !folder.isEmpty() && info.isDir() && info.isWritable();
}

} // namespace

PrintCommands::PrintCommands()
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    m_printer->setDocName(QStringLiteral("QVRPro"));
    // 15 mm on every side until the user changes the page in a dialog.
    m_printer->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

PrintCommands::~PrintCommands() = default;

QString PrintCommands::proposedFile(const CQVRProApp& app, PrintoutKind kind)
{
    // The project's name is a file name already (no folder in it); a project without one
    // (before the first save) prints as "QVRPro".
    QString stem = QFileInfo(systemName(app.GetFileName())).completeBaseName();
    if (stem.isEmpty())
        stem = QStringLiteral("QVRPro");
    QString folder = systemName(app.GetFolder());
    if (!writableFolder(folder))
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!writableFolder(folder))
        folder = QDir::homePath();
    return QDir(folder).filePath(stem + QLatin1Char(' ') + kindWord(kind) + QStringLiteral(".pdf"));
}

void PrintCommands::prepare(const CQVRProApp& app, PrintoutKind kind)
{
    const QString file = proposedFile(app, kind);
    m_printer->setDocName(QFileInfo(file).completeBaseName());
    // On a system printer the job keeps going there; printing to a file proposes this
    // printout's own file (the previous printout's file would be overwritten).
    if (m_printer->outputFormat() == QPrinter::PdfFormat)
        m_printer->setOutputFileName(file);
}

void PrintCommands::print(QWidget* parent, const CQVRProApp& app, PrintoutKind kind)
{
    prepare(app, kind);
    QPrintDialog dialog(m_printer.get(), parent);
    dialog.setWindowTitle(
        kind == PrintoutKind::Messages ? QObject::tr("Print Messages") : QObject::tr("Print Network Design"));
    // A cancelled dialog prints nothing and shows no warning.
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!paintPrintout(app, kind, *m_printer))
        QMessageBox::warning(parent, QStringLiteral("QVRPro"),
            m_printer->outputFileName().isEmpty()
                ? QObject::tr("The printer could not be started. Check the printer.")
                : QObject::tr("The file %1 could not be written. Choose another file.")
                      .arg(QDir::toNativeSeparators(m_printer->outputFileName())));
}

void PrintCommands::preview(QWidget* parent, const CQVRProApp& app, PrintoutKind kind)
{
    prepare(app, kind);
    QPrintPreviewDialog dialog(m_printer.get(), parent);
    dialog.setWindowTitle(QString::fromLatin1(kPrintoutTitle));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
        [&app, kind](QPrinter* printer) { paintPrintout(app, kind, *printer); });
    dialog.resize(900, 1000);
    dialog.exec();
}

void PrintCommands::setup(QWidget* parent)
{
    QPageSetupDialog dialog(m_printer.get(), parent);
    dialog.exec();
}
