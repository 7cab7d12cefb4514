#pragma once
// The two legacy-file commands: "Read from Q7T31 File Format" converts a .MES/.TOD pair into a
// new project and saves it at once; "Save in Q7T31 Project Format" writes the open project as
// such a pair. The user is told and asked through IUserPrompt; the file dialogs belong to the
// caller.
// [UI thread]
#include "project/ProgressSink.h"
#include "project/UserPrompt.h"

#include <filesystem>
#include <string>

class CQVRProApp;

namespace qvr {

struct Q7t31ImportRequest {
    // The message file; the time-of-day file is the same path with the extension ".TOD".
    std::filesystem::path mesPath;
    // Where the project goes: a folder (ending with "/", empty for the current directory) and
    // the project name as typed (the file-name rule applies).
    std::string projectFolder;
    std::string projectName;
};

// Converts the pair into `app`, replacing its project only when the message file was read,
// then completes the network for the messages and saves the project. Returns false, with the
// reason shown and `app` unchanged, when the name check, the message file or the save fails.
// A missing or unreadable .TOD is a warning: the project is still saved (without time-of-day
// messages) and true returned.
// Every skipped or damaged line of the message file, and a .TOD that exists but cannot be read,
// is shown as a warning naming it; `partial` (may be null) is then set: the project is saved with
// what could be read, and the import is a partial failure.
bool importQ7t31(CQVRProApp& app, const Q7t31ImportRequest& request, IUserPrompt& prompt,
    IProgressSink* progress = nullptr, bool* partial = nullptr);

// Writes the project as `mesPath` and, beside it, the .TOD file. Each file replaces an old one
// only when it is whole. Returns false with the failure shown.
bool exportQ7t31(const CQVRProApp& app, const std::filesystem::path& mesPath, IUserPrompt& prompt);

// The .TOD path of a .MES path: the extension ".MES" in any letter case becomes ".TOD"; a path
// without that extension gets ".TOD" appended.
std::filesystem::path todPathFor(const std::filesystem::path& mesPath);

// The existing .TOD file beside a .MES file, trying ".TOD", ".tod" and then any letter case;
// the ".TOD" path when none exists.
std::filesystem::path findTodFile(const std::filesystem::path& mesPath);

} // namespace qvr
