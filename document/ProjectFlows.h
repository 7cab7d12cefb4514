#pragma once
// Saving and loading the open project, and the file flows built on them: Save, Save As, Open
// and the import of messages from another project file. The core asks and tells the user
// through IUserPrompt; the file dialog, the settings store, the title bar, the views and the
// paste dialog belong to the caller, which hands them in as hooks.
// [UI thread]
#include "document/ProjectFileContents.h"
#include "document/ProjectFileNames.h"
#include "document/QVRProApp.h"
#include "project/ProgressSink.h"
#include "project/UserPrompt.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace qvr {

// The parts of the open project that its file stores.
ProjectView projectView(const CQVRProApp& app);

// Replaces the project's stored parts (header, default options, system attributes, network,
// time-of-day list, messages) with `contents`; file name, folder, import buffer stay. The
// messages are taken over one by one (`contents` is left without them), so a big project is
// never held twice. The overload of a const record copies everything.
void applyToProject(ProjectFileContents&& contents, CQVRProApp& app);
void applyToProject(const ProjectFileContents& contents, CQVRProApp& app);

// Empties `from` into `to` in list order; `to` takes the sort key and direction of `from` and
// has no current position. At no point are both copies of a message alive.
void takeMessages(CMessageList& from, CMessageList& to);

// `Save Project`: writes the open project to its folder + file name, replacing the old file
// only when the new one is whole on disk. On failure (also when the project has no file name)
// the project's last error is "Error : Error in Saving file", `detail` (may be null) says why,
// and false is returned.
bool SaveProject(CQVRProApp& app, IProgressSink* progress = nullptr, std::string* detail = nullptr);

// `Load Project`: reads the project's folder + file name into temporaries. A file of a later
// version is refused with the stop message "This project is created in a later release ...".
// On failure the project's last error names the section and nothing else changes. On success,
// with `messagesOnly` only the import buffer is replaced by the file's messages; otherwise the
// stored parts of the project are (the header keeps the program's own signature and version).
// `detail` (may be null) receives the line naming the file and why it could not be read.
bool LoadProject(CQVRProApp& app, bool messagesOnly, IUserPrompt& prompt, IProgressSink* progress = nullptr,
    std::string* detail = nullptr);

enum class AskProjectMode { Open, Save };

struct ProjectFlowHooks {
    // The file dialog ("Open QVRPro Project" / "Save QVRPro Project"); nullopt when cancelled.
    std::function<std::optional<std::filesystem::path>(AskProjectMode)> askProjectFile;
    // Stores the application settings (after every Save).
    std::function<void()> storeSettings;
    std::function<void()> updateTitle;
    std::function<void()> refreshViews;
    // The paste of the import buffer into the message list ("Message Paste").
    std::function<void()> pasteImportBuffer;
    // Whether the open project differs from what was last loaded or saved; Open asks to save
    // only then. Absent: always asked.
    std::function<bool()> hasUnsavedChanges;
};

class ProjectFlows {
public:
    // Every reference must outlive the flows; absent hooks do nothing (and a missing file
    // dialog counts as cancelled).
    ProjectFlows(CQVRProApp& app, IUserPrompt& prompt, IProgressSink& progress, ProjectFlowHooks hooks);

    // Save: writes the project when it has a file name, then stores the settings. A failed
    // write shows the last error, so a failure is never silent. False when the write failed.
    bool Save();
    // Save As: Save, then the file dialog; the project takes the chosen name and folder and is
    // written; "Project saved to file %s%s successfully" or the last error is shown (a failed
    // write keeps the previous name and folder); the title is updated. False when cancelled or
    // failed.
    bool SaveAs();
    // Open: for a project with a file name and unsaved changes asks "Do you want to save
    // current project? (name)";
    // Cancel stops, Yes saves first (a failed save stops too, so nothing unsaved is lost).
    // Then, unless at start-up, the project is reset. True when the caller goes on to the
    // project-information dialog.
    bool Open(bool atStartUp);
    // Import messages from another project file: the file's messages go to the import buffer,
    // are pasted and the network is completed for them. False when cancelled or failed (the
    // last error has been shown).
    bool ImportFromProject();

private:
    std::optional<std::filesystem::path> askProjectFile(AskProjectMode mode);
    // The file dialog, then the extension rule; nullopt when cancelled or refused (shown).
    std::optional<ProjectLocation> chooseProjectFile(AskProjectMode mode);

    CQVRProApp& m_app;
    IUserPrompt& m_prompt;
    IProgressSink& m_progress;
    ProjectFlowHooks m_hooks;
};

} // namespace qvr
