/*
 * Holds the steps that the table import and export commands share. A command opens with
 * chooseTableFile, which sets the captions and gets the path. An import ends with finishImport,
 * which commits the importer's rows to the project and then shows the report in a view or through
 * the prompt. An export ends with showExported, and the save helpers write the report text or the
 * rejected rows through an atomic file write.
 */
#include "interchange/TableFlows.h"

#include "base/AtomicFile.h"
#include "interchange/TableExport.h"
#include "interchange/TableImport.h"
#include "interchange/TableTexts.h"
#include "interchange/TextFormat.h"

#include <span>

namespace qvr {

namespace {

bool writeText(const std::filesystem::path& path, const std::string& text, std::string& reason)
{
    // The string's bytes are written as they stand, with no conversion and no terminator.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    return writeFileAtomically(path, std::span<const uint8_t>(bytes, text.size()), reason);
}

} // namespace

bool confirmNetworkImport(IUserPrompt& prompt)
{
    return prompt.AskYesNo(tabletext::kAskOverwriteNetwork);
}

void showImportReport(const ImportReport& report, const std::string& successText, IUserPrompt& prompt)
{
    // There are three cases: nothing reported is plain success, a complete import with remarks is
    // success plus a warning, and an incomplete import shows only the report as an error.
    if (report.empty())
        prompt.Info(successText);
    else if (report.complete())
        prompt.Warn(successText + "\n\n" + report.text());
    else
        prompt.Error(report.text());
}

bool saveImportReport(const ImportReport& report, const std::filesystem::path& path, std::string& reason)
{
    return writeText(path, report.text(), reason);
}

bool saveRejectedRows(const ImportReport& report, const std::filesystem::path& path, std::string& reason)
{
    return writeText(path, report.rejectedRowsCsv(), reason);
}

void setCaption(TableFlowUi& ui, const std::string& title, const std::string& caption)
{
    if (!ui.caption)
        return;
    // An empty title keeps the current one, which lets the path step change only the caption.
    if (!title.empty())
        ui.caption->setTitle(title);
    ui.caption->setCaption(caption);
}

std::optional<std::filesystem::path> chooseTableFile(TableFlowUi& ui, TableKind kind,
    const ChooseFile& chooseFile, const char* title, const char* caption, const char* pathCaption)
{
    const char* word = tableKindWord(kind);
    setCaption(ui, formatText(title, word), formatText(caption, word));
    ui.progress.setText(tabletext::kOpeningFileDialog);
    // A ChooseFile with no target behaves like a cancelled dialog.
    std::optional<std::filesystem::path> path = chooseFile ? chooseFile() : std::nullopt;
    if (!path)
        return std::nullopt;
    ui.progress.setText(tabletext::kFileSelected);
    setCaption(ui, {}, formatText(pathCaption, word, path->c_str()));
    return path;
}

void showExported(const CQVRProApp& app, TableKind kind, bool templateOnly, const std::string& successText,
    IUserPrompt& prompt)
{
    prompt.Info(successText);
    if (kind != TableKind::Messages || templateOnly)
        return;
    const std::string note = blinkLostText(app);
    if (!note.empty())
        prompt.Warn(note);
}

void finishImport(TableImporter& importer, CQVRProApp& app, const std::filesystem::path& path,
    const char* successFormat, TableImportResult& result, IUserPrompt& prompt, IImportReportView* view)
{
    // Commit runs first; the result is then filled from the counts and report that the importer
    // still holds.
    importer.commit(app);
    result.outcome = TableOutcome::Done;
    result.accepted = importer.acceptedRows();
    result.report = importer.report();
    const std::string success = formatText(
        successFormat, static_cast<int>(result.accepted), tableKindWord(importer.kind()), path.c_str());
    // The view gets only non-empty reports, while an empty report still shows the success text
    // through the prompt.
    if (view != nullptr && !result.report.empty())
        view->showReport(result.report, success);
    else
        showImportReport(result.report, success, prompt);
}

std::string unableToOpenText(const std::filesystem::path& path, const std::string& reason)
{
    std::string text = tabletext::kUnableToOpen + path.string();
    if (!reason.empty())
        text += "\n" + reason;
    return text;
}

std::string blinkLostText(const CQVRProApp& app)
{
    const std::vector<uint16_t> numbers = messagesWithBlinking(app);
    if (numbers.empty())
        return {};
    // A long list is cut: the count says how many there are.
    constexpr size_t kListed = 50;
    std::string list;
    // At most 50 numbers are listed: with 52 messages, the first 50 appear as "#n" followed by ",
    // ...", and the text still gives the count 52.
    for (size_t i = 0; i < numbers.size() && i < kListed; ++i)
        list += (i == 0 ? "#" : ", #") + std::to_string(numbers[i]);
    if (numbers.size() > kListed)
        list += ", ...";
    return formatText(tabletext::kBlinkLost, static_cast<int>(numbers.size()), list.c_str());
}

} // namespace qvr
