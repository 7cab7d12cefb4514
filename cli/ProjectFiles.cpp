/*
 * Loads and saves projects for the commands. Each failure becomes an error line taken from the
 * application's or the writer's last error, followed by a note with any extra detail. The first
 * two pass the context's progress to the project flows. The third writes records that no open
 * project holds, through its own writer.
 */
#include "cli/ProjectFiles.h"

#include "document/ProjectFlows.h"

namespace qvr::cli {

bool loadProjectFile(CliContext& context, const std::string& path, CQVRProApp& app)
{
    const ProjectLocation location = ProjectLocation::fromPath(path);
    app.SetFolder(location.folder);
    app.SetFileName(location.fileName);
    std::string detail;
    // The extra detail comes back through `detail` and is shown only after the error, and only
    // when it is not empty.
    if (LoadProject(app, false, context.prompt(), &context.progress(), &detail))
        return true;
    context.prompt().Error(app.GetLastError());
    if (!detail.empty())
        context.prompt().note(detail);
    return false;
}

bool saveProjectFile(CliContext& context, CQVRProApp& app, const ProjectLocation& location)
{
    app.SetFolder(location.folder);
    app.SetFileName(location.fileName);
    std::string detail;
    if (SaveProject(app, &context.progress(), &detail))
        return true;
    context.prompt().Error(app.GetLastError());
    if (!detail.empty())
        context.prompt().note(detail);
    return false;
}

bool saveProjectFile(CliContext& context, const ProjectView& project, const ProjectLocation& location,
    const BuiltMessageImages* images)
{
    ProjectFileWriter writer(&context.progress());
    writer.useBuiltImages(images);
    if (writer.write(project, location.path()))
        return true;
    context.prompt().Error(writer.lastError());
    if (!writer.detail().empty())
        context.prompt().note(writer.detail());
    return false;
}

} // namespace qvr::cli
