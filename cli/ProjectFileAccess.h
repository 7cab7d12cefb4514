#pragma once
// What every qvrctl command that reads or writes files shares: opening a project file named
// on the command line, and asking before an existing output file is replaced.
// [UI thread]
#include "cli/TerminalPrompt.h"

#include <string>

class CQVRProApp;

namespace qvr::cli {

// Opens the project file at `path` into `app`; false after the reason was shown.
bool openProjectFile(const std::string& path, CQVRProApp& app, TerminalPrompt& prompt);

// True when `path` does not exist yet or the user agrees to replace it (--yes).
bool mayReplaceOutput(const std::string& path, TerminalPrompt& prompt);

} // namespace qvr::cli
