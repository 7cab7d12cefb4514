/*
 * Implements the rules behind the Project Information dialog. It lists project files, and accepts
 * a typed name by loading a matching file in the folder, or else starting a new project with that
 * name. It also handles Continue, Clear and Exit, and creates a temporary file for simulation
 * mode. Name handling lower-cases and trims the typed text, and matches it against folder entries
 * case-insensitively. A failed load puts back the previous file name and folder.
 */
#include "document/ProjectInfoRules.h"

#include "document/ProjectFileNames.h"
#include "document/ProjectFlows.h"
#include "panel/Panel.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace qvr {

namespace {

std::string lowered(std::string_view text)
{
    std::string out(text);
    // The character goes through unsigned char before tolower, so bytes above 127 do not reach it
    // as negative values; only single-byte ASCII letters change.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    // find_last_not_of must succeed here because `first` was found, so `last - first + 1` is at
    // least 1: "  a " becomes "a".
    return std::string(text.substr(first, last - first + 1));
}

bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The name of the folder's file that equals `fileName` without regard to letter case, so that
// a project saved as "Plant.qvr" is found when "plant" is typed.
std::optional<std::string> findFileIgnoringCase(const std::string& folder, const std::string& fileName)
{
    std::error_code ec;
    // An empty folder means the current working directory.
    const std::filesystem::path dir
        = folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
    // An exact-name hit is checked first, which saves scanning the directory when the case already
    // matches.
    if (std::filesystem::is_regular_file(dir / fileName, ec))
        return fileName;
    // Errors end the loop quietly, through the error code, rather than throwing; an unreadable
    // folder just gives no match.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Lower-cased as typed names are, so a file an older version named "cafÉ.qvr" still
        // opens when "CAFÉ" is typed.
        if (lowerProjectName(name) == fileName && it->is_regular_file(ec))
            return name;
    }
    return std::nullopt;
}

} // namespace

std::string projectInfoVersionText(const CProjectHeader& header)
{
    char text[32];
    std::snprintf(
        text, sizeof text, projinfo::kVersionFormat, header.GetVersionMajor(), header.GetVersionMinor());
    return text;
}

std::vector<std::string> projectNameChoices(const std::string& folder)
{
    std::vector<std::string> projects;
    std::vector<std::string> legacy;
    std::error_code ec;
    const std::filesystem::path dir
        = folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError))
            continue;
        const std::string name = it->path().filename().string();
        // Only the extension test uses the lower-cased name; the list keeps and sorts the names as
        // they are on disk.
        const std::string lower = lowered(name);
        if (endsWith(lower, ".qvr"))
            projects.push_back(name);
        else if (endsWith(lower, ".mes"))
            legacy.push_back(name);
    }
    // std::sort compares bytes, so within each group upper-case names sort before lower-case ones.
    std::sort(projects.begin(), projects.end());
    std::sort(legacy.begin(), legacy.end());
    // Legacy ".mes" files always come after every ".qvr" file.
    projects.insert(projects.end(), legacy.begin(), legacy.end());
    return projects;
}

std::vector<std::string> masterChoices()
{
    std::vector<std::string> names;
    CPanel().GetMasterPrimaryUnitTypeStrings(names);
    return names;
}

std::vector<std::string> memoryChoices()
{
    std::vector<std::string> labels;
    for (const uint32_t kb : CProjectHeader::kMemoryOptionKb)
        labels.push_back(std::to_string(kb) + " KB");
    return labels;
}

std::string masterNameOf(const CProjectHeader& header)
{
    return CPanel().GetPanelMainFromMainType(header.GetMasterMainType());
}

AcceptNameOutcome acceptProjectName(
    CQVRProApp& app, std::string_view typed, IUserPrompt& prompt, IProgressSink* progress)
{
    // Trimming comes before lower-casing, so " Plant.MES " becomes "plant.mes" and is sent to
    // conversion.
    const std::string name = lowered(trimmed(typed));
    if (endsWith(name, ".mes"))
        return AcceptNameOutcome::ConvertQ7t31;
    const std::optional<std::string> fileName = projectFileNameFromName(name);
    if (!fileName) {
        prompt.Warn(projinfo::kInvalidFileName);
        return AcceptNameOutcome::InvalidName;
    }
    const std::string folder = app.GetFolder();
    // A match loads straight into the open project; no match falls through to creating a new
    // project.
    if (const auto existing = findFileIgnoringCase(folder, *fileName)) {
        const std::string previousName = app.GetFileName();
        const std::string previousFolder = app.GetFolder();
        // The folder is not changed here, so the load reads from the current project folder where
        // the match was found.
        app.SetFileName(*existing);
        if (LoadProject(app, false, prompt, progress))
            return AcceptNameOutcome::Loaded;
        app.SetFileName(previousName);
        app.SetFolder(previousFolder);
        prompt.Info(app.GetLastError());
        return AcceptNameOutcome::LoadFailed;
    }
    // NewProject runs before the name and folder are set, so the reset cannot clear them; the
    // folder read above is put back explicitly.
    app.NewProject();
    app.SetFileName(*fileName);
    app.SetFolder(folder);
    return AcceptNameOutcome::Created;
}

bool continueProjectInfo(CQVRProApp& app, int memoryOption, IUserPrompt& prompt)
{
    if (app.GetFileName().empty()) {
        prompt.Warn(projinfo::kEnterValidName);
        return false;
    }
    // The memory option is stored only once a name exists.
    app.GetHeader().SetMemoryOption(memoryOption);
    return true;
}

bool confirmQuit(IUserPrompt& prompt)
{
    return prompt.AskYesNo(projinfo::kAskQuit);
}

void clearProjectInfo(CQVRProApp& app)
{
    app.SetFileName({});
    app.GetHeader().Reset();
}

std::optional<std::string> startSimulationMode(CQVRProApp& app, IUserPrompt& prompt)
{
    std::random_device seed;
    std::mt19937 random(seed());
    // Names run from "tmp0" to "tmp32767". The generator is seeded from random_device, so each run
    // tries a different sequence.
    std::uniform_int_distribution<int> number(0, 32767);
    // At most 100 tries; each one that hits an existing file draws another number.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = "tmp" + std::to_string(number(random));
        // The folder string and the name are joined directly, with no separator added between
        // them.
        const std::string path = app.GetFolder() + name;
        // O_EXCL: a file of that name that already exists is someone's project; never empty it.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            app.SetFileName(name);
            return name;
        }
        // Any error other than "already exists" means retrying will not help, so the loop stops
        // and the failure message is shown.
        if (errno != EEXIST)
            break;
    }
    prompt.Error(projinfo::kTempFileFailed);
    return std::nullopt;
}

} // namespace qvr
