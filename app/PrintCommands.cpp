#include "app/PrintCommands.h"

#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

PrintCommands::PrintCommands()
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    m_printer->setDocName(QString::fromLatin1(kPrintoutTitle));
    m_printer->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

PrintCommands::~PrintCommands() = default;

void PrintCommands::print(QWidget* parent, const CQVRProApp& app, PrintoutKind kind)
{
    QPrintDialog dialog(m_printer.get(), parent);
    dialog.setWindowTitle(
        kind == PrintoutKind::Messages ? QObject::tr("Print Messages") : QObject::tr("Print Network Design"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!paintPrintout(app, kind, *m_printer))
        QMessageBox::warning(parent, QStringLiteral("QVRPro"),
            QObject::tr("The printer could not be started. Check the printer or the output file."));
}

void PrintCommands::preview(QWidget* parent, const CQVRProApp& app, PrintoutKind kind)
{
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
