/*
 * Turns a typed project name into a project file name and checks where a project file may be
 * written. The rule helpers trim the name, lower-case it and cut it at ".qvr".
 * projectFileNameProblem then tests it in a fixed order, and projectFileNameFromName appends the
 * extension only when no problem is found. checkTargetFile runs that rule, asks before overwriting
 * an existing file, and then probes the target with an open, a create-and-unlink and a temporary
 * file in the folder, so the check never truncates an existing project. Messages go to the
 * caller's IUserPrompt, worded by TargetFileCaller.
 */
#include "document/ProjectFileNames.h"

#include "base/InputFile.h"

#include "project/NameText.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <system_error>

namespace qvr {

namespace {

// These are checked against the lower-cased, cut name. The dot is among them, so any dot left
// after the cut fails: "my.plant.qvr" becomes "my.plant" and is refused for ".".
constexpr std::string_view kForbiddenNameCharacters = "\"*./:<>?@\\|";

// Used for the chosen file's extension. Each byte goes through unsigned char because tolower
// accepts only unsigned-char values or EOF.
std::string toLowerAscii(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// True when the bytes are well-formed UTF-8 (plain ASCII included).
bool isUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length: 0xxxxxxx is 1, 110xxxxx is 2,
        // 1110xxxx is 3 and 11110xxx is 4. A stray continuation byte, or 0xF8 and above, gives 0
        // and rejects the text.
        const std::size_t length = lead < 0x80 ? 1
            : (lead >> 5) == 0x06              ? 2
            : (lead >> 4) == 0x0E              ? 3
            : (lead >> 3) == 0x1E              ? 4
                                               : 0;
        // Leads 0xC0 and 0xC1 could only encode ASCII values in two bytes, so they are refused. A
        // sequence that runs past the end also fails.
        if (length == 0 || (length == 2 && lead < 0xC2) || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

// Latin-1's accented capitals, 0xC0-0xDE without the multiplication sign 0xD7, sit 0x20
// below their small letters.
bool isLatin1Capital(unsigned char c)
{
    return c >= 0xC0 && c <= 0xDE && c != 0xD7;
}

// Characters, not bytes: a UTF-8 name counts each sequence once.
std::size_t characterCount(std::string_view text)
{
    // Bytes that are not valid UTF-8 are taken as Latin-1, one byte per character.
    if (!isUtf8(text))
        return text.size();
    // Only lead bytes are counted: "café" in UTF-8 is 5 bytes but 4 characters.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The name the rule checks: trimmed, lower-cased, cut at ".qvr".
std::string ruleName(std::string_view typedName)
{
    // Lower-casing comes before the search, so "Plant.QVR" is found as "plant.qvr" and cut to
    // "plant".
    std::string name = lowerProjectName(trimBlanks(typedName));
    // A name of three characters or fewer is never cut. The cut is at the first ".qvr" anywhere,
    // so "a.qvr.old" also becomes "a".
    if (name.size() > 3) {
        const size_t cut = name.find(kProjectExtension);
        if (cut != std::string::npos)
            name.erase(cut);
    }
    return name;
}

bool canWriteExisting(const std::filesystem::path& path)
{
    // The open has no O_TRUNC, so probing an existing project leaves its bytes untouched.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool canCreateNew(const std::filesystem::path& path)
{
    // O_EXCL fails if the file appeared after the exists check. The probe file is unlinked
    // afterwards, so the check leaves nothing behind.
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
    // The folder already ends with "/" (ProjectLocation::fromPath), and an empty one means the
    // current directory. mkstemp replaces the six X's with a unique suffix and creates the file,
    // which is removed at once.
    std::string pattern = (folder.empty() ? std::string("./") : folder) + ".qvr-check-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(pattern.c_str());
    return true;
}

// An existing path must be a file that opens for writing; a directory there is refused. In both
// branches the folder must also accept a new file.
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
    // For "/p/x.qvr" the folder is "/p/" and the file name "x.qvr". A bare "x.qvr" leaves the
    // folder empty, and the root "/" is kept without a second slash.
    location.fileName = path.filename().string();
    const std::string parent = path.parent_path().string();
    if (!parent.empty())
        location.folder = parent.back() == '/' ? parent : parent + "/";
    return location;
}

std::string lowerProjectName(std::string_view name)
{
    std::string lower(name);
    // The whole name is classed once: valid UTF-8 is lowered sequence by sequence, anything else
    // byte by byte as Latin-1.
    const bool utf8 = isUtf8(name);
    for (std::size_t i = 0; i < lower.size(); ++i) {
        const auto c = static_cast<unsigned char>(lower[i]);
        if (c < 0x80) {
            lower[i] = static_cast<char>(std::tolower(c));
        } else if (!utf8 && isLatin1Capital(c)) {
            // Example: 0xC9 becomes 0xE9.
            lower[i] = static_cast<char>(c + 0x20);
        } else if (utf8 && c == 0xC3 && i + 1 < lower.size()) {
            // U+00C0-U+00DE are C3 80-C3 9E in UTF-8; their small letters C3 A0-C3 BE.
            const auto next = static_cast<unsigned char>(lower[i + 1]);
            // Example: "É" is C3 89 and becomes C3 A9, "é", while C3 97, the multiplication sign,
            // is kept. The ++i below skips the continuation byte so it is never read as a lead.
            if (next <= 0x9E && next != 0x97)
                lower[i + 1] = static_cast<char>(next + 0x20);
            ++i;
        }
    }
    return lower;
}

std::string projectFileNameProblem(std::string_view typedName)
{
    // The checks run in order: empty after trimming, empty after the cut, too many characters,
    // then a forbidden character. The first one that fails is reported, quoting the trimmed name
    // rather than the lowered one.
    const std::string trimmed = trimBlanks(typedName);
    const std::string name = ruleName(typedName);
    if (trimmed.empty())
        return "The project name is empty.";
    if (name.empty())
        return "The project name \"" + trimmed + "\" has nothing before \".qvr\".";
    if (const std::size_t count = characterCount(name); count > kMaxProjectNameLength)
        return "The project name \"" + trimmed + "\" has " + std::to_string(count) + " characters; "
            + std::to_string(kMaxProjectNameLength) + " at most.";
    // Only ASCII characters are searched for, so no byte of a valid multibyte UTF-8 sequence can
    // match.
    if (const auto at = name.find_first_of(kForbiddenNameCharacters); at != std::string::npos)
        return "The project name \"" + trimmed + "\" contains \"" + name[at]
            + "\": a project name may not contain \" * . / : < > ? @ \\ |.";
    return {};
}

std::optional<std::string> projectFileNameFromName(std::string_view typedName)
{
    // The same rule drives both functions, so every name refused here has a problem text for
    // checkTargetFile's message. Example: " Plant.QVR " yields "plant.qvr".
    if (!projectFileNameProblem(typedName).empty())
        return std::nullopt;
    return ruleName(typedName) + kProjectExtension;
}

std::optional<ProjectLocation> acceptChosenProjectFile(
    const std::filesystem::path& chosen, IUserPrompt& prompt)
{
    // The extension is compared with its dot, so "X.MES" passes as ".mes", while a file with no
    // extension gives "" and is refused.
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
    // The conversion dialog gets error boxes and the full path in its texts; the read from the
    // panel gets warnings and fixed texts.
    const bool conversion = caller == TargetFileCaller::Q7t31Conversion;
    const auto fileName = projectFileNameFromName(typedName);
    if (!fileName) {
        // The system's text, then which part of the rule the name breaks.
        const std::string text = std::string(kTextInvalidFileName) + "\n" + projectFileNameProblem(typedName);
        if (conversion)
            prompt.Error(text);
        else
            prompt.Warn(text);
        return std::nullopt;
    }
    const ProjectLocation location {folder, *fileName};
    const std::filesystem::path path = location.path();
    std::error_code ec;
    // Answering No ends the check before the write probes run.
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
