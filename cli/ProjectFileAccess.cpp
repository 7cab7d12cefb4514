/*
 * Opens a project named on the command line into the application object, and asks before an
 * existing output file is replaced. Both report to the user only through the terminal prompt.
 */
#include "cli/ProjectFileAccess.h"

#include "project/ProjectFileNames.h"
#include "project/ProjectFlows.h"
#include "project/QVRProApp.h"

#include <filesystem>
#include <system_error>

namespace qvr::cli {

bool openProjectFile(const std::string& path, CQVRProApp& app, TerminalPrompt& prompt)
{
    const ProjectLocation location = ProjectLocation::fromPath(path);
    app.SetFolder(location.folder);
    app.SetFileName(location.fileName);
    // Counting the messages before the load shows whether the failed load already told the user
    // something.
    const size_t shown = prompt.messages().size();
    if (LoadProject(app, false, prompt))
        return true;
    // The load sets its last error without showing it; the caller's dialog would.
    if (prompt.messages().size() == shown)
        prompt.Error(app.GetLastError());
    return false;
}

bool mayReplaceOutput(const std::string& path, TerminalPrompt& prompt)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return true;
    return prompt.AskYesNo(path + kTextExistsOverwriteSuffix);
}

} // namespace qvr::cli
