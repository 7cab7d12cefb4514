/*
 * Shows an ImportReport in a dialog. At the top is a summary assembled from the rejected and
 * warned counts, the stop message and the caller's success text. Below it the report text is shown
 * in a fixed font, with buttons to copy, save the report, or save the rejected rows as CSV. Saving
 * goes through the core's save functions, and a failure is reported through m_prompt.
 * ImportReportPresenter shows the window modally.
 */
#include "app/ImportReportWindow.h"

#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "ui_ImportReportWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFontDatabase>

using namespace qvr;

ImportReportWindow::ImportReportWindow(
    const ImportReport& report, const QString& successText, IUserPrompt& prompt, QWidget* parent)
    : QDialog(parent)
    , m_report(report)
    , m_prompt(prompt)
    , m_ui(std::make_unique<Ui::ImportReportWindow>())
{
    m_ui->setupUi(this);
    const size_t rejected = report.rejectedCount();
    const size_t remarked = report.warnedCount();
    // Example: with success text "Imported." and 2 rejected rows, the summary is "Imported." and
    // then the 2-row line; with none rejected it is just the success text. The stop message and
    // the remark count follow on further lines.
    QString summary = rejected == 0 ? successText
                                    : tr("%n row(s) were not imported: fix them and import them again.",
                                        nullptr, static_cast<int>(rejected));
    if (rejected > 0 && !successText.isEmpty())
        summary = successText + QLatin1Char('\n') + summary;
    if (!report.stopped().empty())
        summary += QLatin1Char('\n') + QString::fromStdString(report.stopped()).trimmed();
    if (remarked > 0)
        summary += QLatin1Char('\n')
            + tr("%n row(s) were imported with a remark.", nullptr, static_cast<int>(remarked));
    m_ui->summary->setText(summary);
    m_ui->report->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_ui->report->setPlainText(QString::fromStdString(report.text()));
    // Saving rejected rows is possible only when some row was rejected.
    m_ui->saveRejected->setEnabled(rejected > 0);
    connect(m_ui->copy, &QPushButton::clicked, this, &ImportReportWindow::copyToClipboard);
    connect(m_ui->save, &QPushButton::clicked, this, [this] {
        const QString path = askPath(
            tr("Save Import Report"), tr("Text files (*.txt)"), QStringLiteral("import-report.txt"));
        if (!path.isEmpty())
            saveReport(path);
    });
    connect(m_ui->saveRejected, &QPushButton::clicked, this, [this] {
        const QString path
            = askPath(tr("Save Rejected Rows"), tr("CSV files (*.csv)"), QStringLiteral("rejected-rows.csv"));
        if (!path.isEmpty())
            saveRejectedRows(path);
    });
    help::attachHelp(this, m_ui->help, QString::fromLatin1(help::kSpreadsheets));
    resize(760, 480);
}

ImportReportWindow::~ImportReportWindow() = default;

QString ImportReportWindow::summary() const
{
    return m_ui->summary->text();
}

QString ImportReportWindow::reportText() const
{
    return m_ui->report->toPlainText();
}

void ImportReportWindow::copyToClipboard()
{
    // The copy puts the summary and the report text on the clipboard, separated by one blank line.
    QApplication::clipboard()->setText(m_ui->summary->text() + QStringLiteral("\n\n") + reportText());
}

QString ImportReportWindow::askPath(const QString& title, const QString& filter, const QString& suggested)
{
    // This returns an empty string when the user cancels, and both callers then skip saving.
    return QFileDialog::getSaveFileName(this, title, suggested, filter);
}

bool ImportReportWindow::saveReport(const QString& path)
{
    std::string reason;
    // The path is passed to the core as UTF-8 bytes.
    if (saveImportReport(m_report, path.toStdString(), reason))
        return true;
    // The message and the core's reason are shown on two lines.
    m_prompt.Error(tr("Unable to save the report to %1").arg(path).toStdString() + "\n" + reason);
    return false;
}

bool ImportReportWindow::saveRejectedRows(const QString& path)
{
    std::string reason;
    if (qvr::saveRejectedRows(m_report, path.toStdString(), reason))
        return true;
    m_prompt.Error(tr("Unable to save the rejected rows to %1").arg(path).toStdString() + "\n" + reason);
    return false;
}

void ImportReportPresenter::showReport(const ImportReport& report, const std::string& successText)
{
    // exec() blocks until the window closes, and the window lives on the stack only for that time.
    ImportReportWindow window(report, QString::fromStdString(successText), m_prompt, m_parent);
    window.exec();
}
