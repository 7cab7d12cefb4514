#pragma once
// Project file names: the file-name rule that every typed project name passes, the check of
// a chosen file's extension after the file dialog, and the target-file check of the dialogs
// that create a project file (the Q7T31 conversion and the read from the panel).
// [UI thread]: the check functions may ask the user through the prompt.
#include "document/ProjectFileTexts.h"
#include "project/UserPrompt.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qvr {

inline constexpr const char* kProjectExtension = ".qvr";
inline constexpr size_t kMaxProjectNameLength = 25;

// A project file named by its folder (ending with "/", or empty for the current directory)
// and its file name with extension.
struct ProjectLocation {
    std::string folder;
    std::string fileName;

    std::filesystem::path path() const { return folder + fileName; }
    // Splits a path into folder (with its trailing "/") and file name.
    static ProjectLocation fromPath(const std::filesystem::path& path);
};

// The file-name rule: the name trimmed and lower-cased (lowerProjectName); longer than three
// characters, it is cut at the first ".qvr"; what remains must be 1 to 25 characters without
// any of " * . / : < > ? @ \ |. Returns the file name (the name + ".qvr"), or nullopt.
std::optional<std::string> projectFileNameFromName(std::string_view typedName);

// Which part of the file-name rule a typed name breaks, as one sentence for the line after
// "ERR_MISC_01:  Invalid File Name."; "" when the name passes.
std::string projectFileNameProblem(std::string_view typedName);

// A name lower-cased for a project file name: the ASCII capitals and the accented capitals of
// Latin-1 (\u00C0-\u00DE but the multiplication sign), so that "CAF\u00C9" becomes "caf\u00E9",
// whether the name comes as UTF-8 (the command line, file names) or as the project's Latin-1
// bytes (the windows). Other characters are kept as they are.
std::string lowerProjectName(std::string_view name);

// The extension rule after the file dialog: the chosen file's extension, lower-cased, must be
// "qvr" or "mes"; otherwise "Unable to recognize the file extension" is shown and nullopt
// returned. On success: the file name and its folder, both trimmed.
std::optional<ProjectLocation> acceptChosenProjectFile(
    const std::filesystem::path& chosen, IUserPrompt& prompt);

// Who runs the target-file check: the two dialogs word their messages differently.
enum class TargetFileCaller { Q7t31Conversion, ReadFromPanel };

// The target-file check: applies the file-name rule to `typedName` ("ERR_MISC_01:  Invalid File
// Name." on failure: an error box for the Q7T31 conversion, a warning for the read from the
// panel), asks before overwriting an existing file (No stops), and makes sure the file can be
// written. Returns the project's location, or nullopt when the check stopped.
//
// Unlike a plain create-and-truncate, the check never empties an existing file: the project is
// written later, whole, over the old one, so a conversion or read that fails half-way leaves
// the old project intact. It checks that a new file can be created in the folder and that an
// existing one can be opened for writing.
std::optional<ProjectLocation> checkTargetFile(
    const std::string& folder, std::string_view typedName, TargetFileCaller caller, IUserPrompt& prompt);

} // namespace qvr
