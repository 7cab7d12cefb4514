#pragma once
// Loading and saving the project a command names, with the system's messages on stderr. Every
// command that takes a project file or writes one uses these, so they all behave alike.
// [UI thread]
#include "cli/CliContext.h"
#include "document/ProjectFileNames.h"
#include "document/ProjectFileWriter.h"
#include "document/QVRProApp.h"

#include <string>

namespace qvr::cli {

// Loads the project file at `path` (taken as given: no file-name rule for inputs) into `app`.
// On failure the system's messages (the later-release stop message, the last error) are on
// stderr and false is returned.
bool loadProjectFile(CliContext& context, const std::string& path, CQVRProApp& app);

// Saves `app` as the project `location`. On failure the last error and the reason are on
// stderr and false is returned; the old file, if any, is untouched.
bool saveProjectFile(CliContext& context, CQVRProApp& app, const ProjectLocation& location);
// The same for records that no open project holds (a document read into them), taking the
// message images already built for them (may be null).
bool saveProjectFile(CliContext& context, const ProjectView& project, const ProjectLocation& location,
    const BuiltMessageImages* images);

} // namespace qvr::cli
