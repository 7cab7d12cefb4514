#include "document/ProjectFileNames.h"

#include "base/InputFile.h"

#include "project/NameText.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <system_error>

namespace qvr {

namespace {

constexpr std::string_view kForbiddenNameCharacters = "\"*./:<>?@\\|";

std::string toLowerAscii(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool canWriteExisting(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool canCreateNew(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(path.c_str());
    return true;
}

// The project is saved through a temporary file beside it, so the folder must take new files.
bool canCreateInFolder(const std::string& folder)
{
    std::string pattern = (folder.empty() ? std::string("./") : folder) + ".qvr-check-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(pattern.c_str());
    return true;
}

bool canWriteTarget(const std::filesystem::path& path, const std::string& folder)
{
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        return !std::filesystem::is_directory(path, ec) && canWriteExisting(path)
            && canCreateInFolder(folder);
    return canCreateNew(path) && canCreateInFolder(folder);
}

} // namespace

ProjectLocation ProjectLocation::fromPath(const std::filesystem::path& path)
{
    ProjectLocation location;
    location.fileName = path.filename().string();
    const std::string parent = path.parent_path().string();
    if (!parent.empty())
        location.folder = parent.back() == '/' ? parent : parent + "/";
    return location;
}

std::optional<std::string> projectFileNameFromName(std::string_view typedName)
{
    std::string name = toLowerAscii(trimBlanks(typedName));
    if (name.size() > 3) {
        const size_t cut = name.find(kProjectExtension);
        if (cut != std::string::npos)
            name.erase(cut);
    }
    if (name.empty() || name.size() > kMaxProjectNameLength)
        return std::nullopt;
    if (name.find_first_of(kForbiddenNameCharacters) != std::string::npos)
        return std::nullopt;
    return name + kProjectExtension;
}

std::optional<ProjectLocation> acceptChosenProjectFile(
    const std::filesystem::path& chosen, IUserPrompt& prompt)
{
    const std::string extension = toLowerAscii(chosen.extension().string());
    if (extension != ".qvr" && extension != ".mes") {
        prompt.Warn(kTextUnknownExtension);
        return std::nullopt;
    }
    ProjectLocation location = ProjectLocation::fromPath(chosen);
    location.fileName = trimBlanks(location.fileName);
    location.folder = trimBlanks(location.folder);
    return location;
}

std::optional<ProjectLocation> checkTargetFile(
    const std::string& folder, std::string_view typedName, TargetFileCaller caller, IUserPrompt& prompt)
{
    const bool conversion = caller == TargetFileCaller::Q7t31Conversion;
    const auto fileName = projectFileNameFromName(typedName);
    if (!fileName) {
        if (conversion)
            prompt.Error(kTextInvalidFileName);
        else
            prompt.Warn(kTextInvalidFileName);
        return std::nullopt;
    }
    const ProjectLocation location {folder, *fileName};
    const std::filesystem::path path = location.path();
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        const std::string question = conversion ? path.string() + kTextExistsOverwriteSuffix
                                                : std::string(kTextThisFileExistsOverwrite);
        if (!prompt.AskYesNo(question))
            return std::nullopt;
    }
    if (!canWriteTarget(path, folder)) {
        // The system's text, then which file and why on a line of its own.
        const std::string problem = outputFileProblem(path);
        prompt.Warn(
            (conversion ? path.string() + kTextCouldNotCreateSuffix : std::string(kTextUnableToCreateFile))
            + (problem.empty() ? std::string() : "\n" + fileProblemLine(path, problem)));
        return std::nullopt;
    }
    return location;
}

} // namespace qvr
