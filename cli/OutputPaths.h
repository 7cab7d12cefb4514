#pragma once
// Output paths of qvrctl commands. A project output follows the file-name rule of project
// files (its file name is trimmed, lower-cased and given ".qvr"); any output that exists is
// replaced only after the overwrite question (answered by --yes).
// [UI thread]
#include "document/ProjectFileNames.h"
#include "project/UserPrompt.h"

#include <filesystem>
#include <optional>
#include <string>

namespace qvr::cli {

// The project file an argument names ("out/Plant" -> "out/plant.qvr"), after the target-file
// check: nullopt when the name breaks the rule ("ERR_MISC_01:  Invalid File Name."), the user
// declines to overwrite, or the file cannot be written (each reported through the prompt).
std::optional<ProjectLocation> projectOutput(const std::string& argument, IUserPrompt& prompt);

// For outputs that are not projects: true when `path` does not exist or the user agrees to
// replace it (path + " already exists.  Do you want to overwrite?").
bool confirmOverwrite(const std::filesystem::path& path, IUserPrompt& prompt);

} // namespace qvr::cli
