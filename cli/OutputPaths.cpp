/*
 * Resolves an output argument into a project location through checkTargetFile. It also asks before
 * overwriting an existing file.
 */
#include "cli/OutputPaths.h"

#include <system_error>

namespace qvr::cli {

std::optional<ProjectLocation> projectOutput(const std::string& argument, IUserPrompt& prompt)
{
    const ProjectLocation given = ProjectLocation::fromPath(argument);
    return checkTargetFile(given.folder, given.fileName, TargetFileCaller::Q7t31Conversion, prompt);
}

bool confirmOverwrite(const std::filesystem::path& path, IUserPrompt& prompt)
{
    std::error_code ec;
    // An error while checking counts as absent, so no question is asked.
    if (!std::filesystem::exists(path, ec))
        return true;
    return prompt.AskYesNo(path.string() + kTextExistsOverwriteSuffix);
}

} // namespace qvr::cli
