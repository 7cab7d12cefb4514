/*
 * Builds file-dialog questions for the table export and import commands and the Q7T31 save, and
 * runs each table flow inside a ProgressWindow. The flow does not get a path up front: it gets a
 * ChooseFile closure from chooser that calls m_askFile when the flow asks, from inside window.run.
 * exportTable also has that closure record the answer, so it can open a finished workbook
 * afterwards. importTable hands the flow an ImportReportPresenter so the flow can show its report,
 * and calls m_refresh after a Done import. m_askFile and m_openWorkbook start as a real
 * QFileDialog and QDesktopServices call and can be swapped through the setters.
 */
#include "app/InterchangeCommands.h"

#include "app/FileNameText.h"
#include "app/ImportReportWindow.h"
#include "app/Latin1Text.h"
#include "app/ProgressWindow.h"
#include "document/QVRProApp.h"
#include "interchange/CsvFlows.h"
#include "interchange/Q7t31Flows.h"
#include "interchange/TableTexts.h"
#include "interchange/TextFormat.h"
#include "interchange/WorkbookFlows.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

using namespace qvr;

namespace {

// Answers nullopt when the dialog is cancelled or returns no file; otherwise the first selected
// file, converted by toFilePath.
std::optional<std::filesystem::path> askWithDialog(QWidget* parent, const FileQuestion& q)
{
    QFileDialog dialog(parent, q.title, q.folder, q.filter);
    dialog.setAcceptMode(q.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a new name, while opening requires a file that already exists.
    dialog.setFileMode(q.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Appended when the user types a name without an extension.
    dialog.setDefaultSuffix(q.suffix);
    // Read-only files are not offered for writing; an existing file is replaced only after a question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return toFilePath(dialog.selectedFiles().constFirst());
}

// Fills the table kind's word into one of the tabletext format strings.
QString text(const char* format, TableKind kind)
{
    return QString::fromStdString(formatText(format, tableKindWord(kind)));
}

// Picks the title, filter and suffix by format and by direction (save or open); the folder is the
// one the caller passes, the project's folder in both table commands.
FileQuestion tableQuestion(TableKind kind, TableFormat format, bool save, const QString& folder)
{
    FileQuestion q;
    q.save = save;
    q.folder = folder;
    if (format == TableFormat::Csv) {
        q.title = text(save ? tabletext::kCsvSaveDialogTitle : tabletext::kCsvOpenDialogTitle, kind);
        q.filter = text(tabletext::kCsvFilter, kind);
        q.suffix = QStringLiteral("csv");
    } else {
        q.title = text(save ? tabletext::kExcelSaveDialogTitle : tabletext::kExcelOpenDialogTitle, kind);
        // A workbook is written as .xlsx; both kinds are read.
        q.filter = save
            ? QStringLiteral("QVRPro %1(s) Excel Files (*.xlsx)").arg(QLatin1String(tableKindWord(kind)))
            : text(tabletext::kExcelFilter, kind);
        q.suffix = QStringLiteral("xlsx");
    }
    return q;
}

} // namespace

// m_askFile captures `parent` by value, so every dialog is parented to the same widget as the
// progress window. m_openWorkbook turns the path into a local-file URL through fromFileName.
InterchangeCommands::InterchangeCommands(
    CQVRProApp& app, IUserPrompt& prompt, QWidget* parent, std::function<void()> refresh)
    : m_app(app)
    , m_prompt(prompt)
    , m_parent(parent)
    , m_refresh(std::move(refresh))
    , m_askFile([parent](const FileQuestion& q) { return askWithDialog(parent, q); })
    , m_openWorkbook([](const std::filesystem::path& path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(fromFileName(path.string())));
    })
{
}

// The closure copies `question` and, when `chosen` is given, stores every answer there, including
// nullopt after a cancel. `chosen` must stay alive as long as the closure may be called;
// exportTable keeps it on its own stack next to the window.
ChooseFile InterchangeCommands::chooser(FileQuestion question, std::optional<std::filesystem::path>* chosen)
{
    return [this, question, chosen] {
        auto path = m_askFile(question);
        if (chosen != nullptr)
            *chosen = path;
        return path;
    };
}

// The window is shown before the flow starts, so the file dialog and the flow's prompts appear
// over it.
TableOutcome InterchangeCommands::exportTable(TableKind kind, TableFormat format)
{
    ProgressWindow window(m_parent);
    window.show();
    TableFlowUi ui {m_prompt, window.operation(), &window};
    std::optional<std::filesystem::path> chosen;
    const ChooseFile choose
        = chooser(tableQuestion(kind, format, true, fromFileName(m_app.GetFolder())), &chosen);
    // Starts as Failed, so it reads Failed unless the flow ran and said otherwise.
    TableOutcome outcome = TableOutcome::Failed;
    window.run([&] {
        outcome = format == TableFormat::Csv ? exportTableCsv(m_app, kind, choose, ui)
                                             : exportTableXlsx(m_app, kind, choose, ui);
        // The lambda's bool tells the window whether the operation succeeded.
        return outcome == TableOutcome::Done;
    });
    // The workbook is handed to the desktop's spreadsheet program, as the user expects to see it.
    if (format != TableFormat::Csv && outcome == TableOutcome::Done && chosen && m_openWorkbook)
        m_openWorkbook(*chosen);
    return outcome;
}

// The presenter lives on this stack frame, so any report the flow shows is modal over m_parent
// before the call returns.
TableImportResult InterchangeCommands::importTable(TableKind kind, TableFormat format)
{
    ProgressWindow window(m_parent);
    window.show();
    ImportReportPresenter reports(m_prompt, m_parent);
    TableFlowUi ui {m_prompt, window.operation(), &window, &reports};
    // No `chosen` pointer here, because nothing after an import needs the path.
    const ChooseFile choose = chooser(tableQuestion(kind, format, false, fromFileName(m_app.GetFolder())));
    TableImportResult result;
    window.run([&] {
        result = format == TableFormat::Csv ? importTableCsv(m_app, kind, choose, ui)
                                            : importTableWorkbook(m_app, kind, choose, ui);
        return result.outcome == TableOutcome::Done;
    });
    // The views are refreshed only after a Done import, not after a failed or cancelled one.
    if (result.outcome == TableOutcome::Done && m_refresh)
        m_refresh();
    return result;
}

// Asks for the file directly, without a progress window; an empty path is treated like a cancel.
bool InterchangeCommands::exportQ7t31()
{
    FileQuestion q;
    q.save = true;
    q.title = QStringLiteral("Save in Q7T31 Project Format");
    q.filter = QStringLiteral("Q7T31 Project (*.MES)");
    q.suffix = QStringLiteral("MES");
    q.folder = fromFileName(m_app.GetFolder());
    const std::optional<std::filesystem::path> path = m_askFile(q);
    if (!path || path->empty())
        return false;
    return qvr::exportQ7t31(m_app, *path, m_prompt);
}
