/*
 * Connects the application object to the project file reader and writer, and builds the
 * user-facing file flows on top. SaveProject and LoadProject do a single read or write and record
 * the last error. takeMessages and applyToProject move loaded contents into the application.
 * ProjectFlows handles Save, Save As, Open and Import through the prompt and the optional hooks.
 * Save As and Import switch the application's file name and folder to the chosen file for the call
 * itself, because SaveProject and LoadProject always use the application's current path. A failed
 * Save As, and every Import whether it succeeds or not, puts the previous name and folder back.
 */
#include "document/ProjectFlows.h"

#include "document/ProjectFileLayout.h"
#include "document/ProjectFileNames.h"
#include "document/ProjectFileReader.h"
#include "document/ProjectFileTexts.h"
#include "document/ProjectFileWriter.h"

#include <cstdio>
#include <memory>

namespace qvr {

using namespace projectfile;

ProjectView projectView(const CQVRProApp& app)
{
    return {app.GetHeader(), app.GetDefaultAttributes(), app.GetSystemAttributes(), app.GetNetwork(),
        app.GetTodMessages(), app.GetMessages()};
}

void takeMessages(CMessageList& from, CMessageList& to)
{
    // From the back, so each removal is cheap and each message is freed once copied.
    std::vector<std::unique_ptr<CMessage>> taken(from.GetCount());
    // `i-- > 0` counts down from the last index to 0 and stops on an empty list without unsigned
    // wrap-around.
    for (size_t i = from.GetCount(); i-- > 0;) {
        // Each message is deep-copied into a new object before the original is removed, so a
        // message is never held twice for longer than one step.
        taken[i] = std::make_unique<CMessage>(*from.GetAt(i));
        from.RemoveAt(i);
    }
    // Views of `to` hear one bulk change rather than one insertion per message.
    CMessageList::BulkChange bulk(to);
    to.RemoveAll();
    // The sort state is read from `from` after it has been emptied; the list keeps its sort key
    // and direction when its messages are removed.
    to.SetSortState(from.GetSortKey(), from.IsAscending());
    to.Reserve(taken.size());
    // Messages are added in their original order, because `taken` was filled by index even though
    // the loop ran from the back.
    for (auto& message : taken)
        to.Add(std::move(message));
    // The bulk object is still alive here, so clearing the current message is part of the same
    // single change that views are told about.
    to.ClearCurrent();
}

void applyToProject(ProjectFileContents&& contents, CQVRProApp& app)
{
    app.GetSystemAttributes() = contents.systemAttributes;
    app.GetNetwork() = contents.network;
    app.GetDefaultAttributes() = contents.defaultAttributes;
    app.GetTodMessages() = contents.timeOfDay;
    takeMessages(contents.messages, app.GetMessages());
    // The header is assigned last, after the other parts and the messages have been replaced.
    app.GetHeader() = contents.header;
}

void applyToProject(const ProjectFileContents& contents, CQVRProApp& app)
{
    // The const overload pays for one full copy, so that the move overload can empty the copy's
    // message list.
    ProjectFileContents copy = contents;
    applyToProject(std::move(copy), app);
}

bool SaveProject(CQVRProApp& app, IProgressSink* progress, std::string* detail)
{
    ProjectFileWriter writer(progress);
    // Short-circuit: with no file name the writer is never run, so writer.detail() would be empty;
    // the branch below supplies its own text for that case.
    const bool ok = !app.GetFileName().empty() && writer.write(projectView(app), app.GetFilePath());
    if (!ok) {
        app.SetLastError(texts::kSavingFailed);
        if (detail != nullptr)
            *detail = app.GetFileName().empty() ? "The project has no file name." : writer.detail();
    }
    return ok;
}

bool LoadProject(
    CQVRProApp& app, bool messagesOnly, IUserPrompt& prompt, IProgressSink* progress, std::string* detail)
{
    auto contents = std::make_unique<ProjectFileContents>();
    ProjectFileReader reader(progress);
    // With no file name, a failure result naming the File section is built directly and the disk
    // is never touched.
    const ProjectReadResult result = app.GetFileName().empty()
        ? ProjectReadResult {false, ProjectFileSection::File, texts::kReadingFailed, false, {}}
        : reader.read(app.GetFilePath(), *contents);
    if (!result.ok) {
        // A file from a later release also gets a stop message, before the last error is recorded.
        if (result.laterRelease)
            prompt.Error(texts::kLaterRelease);
        app.SetLastError(result.error);
        if (detail != nullptr)
            *detail = result.detail;
        return false;
    }
    // In messages-only mode just the import buffer changes; the rest of `contents` is thrown away
    // when the pointer goes out of scope.
    if (messagesOnly)
        takeMessages(contents->messages, app.GetImportBuffer());
    else
        applyToProject(std::move(*contents), app);
    return true;
}

ProjectFlows::ProjectFlows(
    CQVRProApp& app, IUserPrompt& prompt, IProgressSink& progress, ProjectFlowHooks hooks)
    : m_app(app)
    , m_prompt(prompt)
    , m_progress(progress)
    , m_hooks(std::move(hooks))
{
}

std::optional<std::filesystem::path> ProjectFlows::askProjectFile(AskProjectMode mode)
{
    // A missing dialog hook counts as a cancel.
    if (!m_hooks.askProjectFile)
        return std::nullopt;
    return m_hooks.askProjectFile(mode);
}

bool ProjectFlows::Save()
{
    bool ok = true;
    // With no file name there is nothing to write, and ok stays true, but the settings below are
    // still stored.
    if (!m_app.GetFileName().empty()) {
        ok = SaveProject(m_app, &m_progress);
        if (!ok)
            m_prompt.Info(m_app.GetLastError());
    }
    if (m_hooks.storeSettings)
        m_hooks.storeSettings();
    return ok;
}

std::optional<ProjectLocation> ProjectFlows::chooseProjectFile(AskProjectMode mode)
{
    const auto chosen = askProjectFile(mode);
    if (!chosen)
        return std::nullopt;
    return acceptChosenProjectFile(*chosen, m_prompt);
}

bool ProjectFlows::SaveAs()
{
    // The project is first saved under its current name, if it has one. The result is ignored, so
    // a failure here (already shown by Save) does not stop Save As.
    Save();
    const auto location = chooseProjectFile(AskProjectMode::Save);
    if (!location)
        return false;
    const std::string previousName = m_app.GetFileName();
    const std::string previousFolder = m_app.GetFolder();
    m_app.SetFileName(location->fileName);
    m_app.SetFolder(location->folder);
    const bool ok = SaveProject(m_app, &m_progress);
    if (ok) {
        char text[4096];
        // snprintf cuts the message off at the buffer size rather than overflowing it.
        std::snprintf(
            text, sizeof text, texts::kSavedTo, m_app.GetFolder().c_str(), m_app.GetFileName().c_str());
        m_prompt.Info(text);
    } else {
        m_prompt.Info(m_app.GetLastError());
        m_app.SetFileName(previousName);
        m_app.SetFolder(previousFolder);
    }
    if (m_hooks.updateTitle)
        m_hooks.updateTitle();
    return ok;
}

bool ProjectFlows::Open(bool atStartUp)
{
    // When there is no hook to report changes, the project is treated as unsaved, so the user is
    // always asked.
    const bool unsaved = !m_hooks.hasUnsavedChanges || m_hooks.hasUnsavedChanges();
    if (!m_app.GetFileName().empty() && unsaved) {
        const std::string question
            = texts::kSaveCurrentPrefix + m_app.GetFileName() + texts::kSaveCurrentSuffix;
        const PromptAnswer answer = m_prompt.AskYesNoCancel(question);
        if (answer == PromptAnswer::Cancel)
            return false;
        // A Yes whose save fails stops Open, so the project is not reset with its changes lost.
        if (answer == PromptAnswer::Yes && !Save())
            return false;
    }
    if (!atStartUp)
        m_app.NewProject();
    return true;
}

bool ProjectFlows::ImportFromProject()
{
    // The buffer is cleared before the dialog, so a cancel also leaves it empty.
    m_app.GetImportBuffer().RemoveAll();
    const auto location = chooseProjectFile(AskProjectMode::Open);
    if (!location)
        return false;
    const std::string previousName = m_app.GetFileName();
    const std::string previousFolder = m_app.GetFolder();
    m_app.SetFileName(location->fileName);
    m_app.SetFolder(location->folder);
    std::string detail;
    const bool ok = LoadProject(m_app, true, m_prompt, &m_progress, &detail);
    // The previous name and folder come back before `ok` is checked, so the open project keeps its
    // own path whether the import worked or not.
    m_app.SetFileName(previousName);
    m_app.SetFolder(previousFolder);
    if (!ok) {
        m_prompt.Info(detail.empty() ? m_app.GetLastError() : m_app.GetLastError() + "\n" + detail);
        return false;
    }
    if (m_hooks.pasteImportBuffer)
        m_hooks.pasteImportBuffer();
    // The network is completed from the whole message list after the paste, which now includes the
    // imported messages.
    m_app.GetNetwork().CompleteFromMessages(m_app.GetMessages(), m_app.GetMasterMainType());
    if (m_hooks.refreshViews)
        m_hooks.refreshViews();
    return true;
}

} // namespace qvr
