/*
 * Imports a message file and its time-of-day file into a new project, and exports the open project
 * back to that pair of files. Import checks the target first, then reads and parses the message
 * file, showing the reader's messages. It finds the time-of-day file beside the message file
 * whatever the letter case of its name. It then completes the network from the messages and saves
 * the project file, and only then replaces the open project. Export writes the message file and
 * then the time-of-day file, each through writeFileAtomically, and stops at the first failure.
 */
#include "interchange/Q7t31Flows.h"

#include "base/AtomicFile.h"
#include "base/InputFile.h"
#include "document/ProjectFileContents.h"
#include "document/ProjectFileNames.h"
#include "document/ProjectFileWriter.h"
#include "document/ProjectFlows.h"
#include "document/QVRProApp.h"
#include "interchange/Q7t31MesFile.h"
#include "interchange/Q7t31Texts.h"
#include "interchange/Q7t31TodFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace qvr {

namespace {

constexpr const char* kTodExtension = ".TOD";

// Only ASCII A–Z is lowered, by adding 32; other bytes, including non-ASCII ones, pass through
// unchanged.
std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
        [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

// Larger than any message file of 65,535 messages: a larger file is not read into memory.
constexpr std::size_t kLargestQ7t31File = 64u << 20;

// A view over the string's own bytes, valid only while the string lives and is unchanged.
std::span<const uint8_t> asBytes(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The time-of-day file. Missing: nullopt and no problem. Present but unreadable or too short:
// nullopt and the line that says why.
std::optional<CTodMessageList> readTod(const std::filesystem::path& mesPath, std::string& problemLine)
{
    const std::filesystem::path path = findTodFile(mesPath);
    std::error_code ec;
    // A missing file, or one whose existence cannot be checked, is treated as absent, with no
    // problem line.
    if (!std::filesystem::exists(path, ec))
        return std::nullopt;
    std::string problem;
    const auto bytes = readInputFile(path, kLargestQ7t31File, problem);
    CTodMessageList list;
    // Any failure of readTodFile on bytes that were read is reported as a byte count: a 10-byte
    // file yields "holds 10 bytes, too few for a time-of-day file".
    if (bytes && q7t31::readTodFile(asBytes(*bytes), list))
        return list;
    problemLine = fileProblemLine(path,
        bytes ? "holds " + std::to_string(bytes->size()) + " bytes, too few for a time-of-day file"
              : problem);
    return std::nullopt;
}

void showAll(const std::vector<std::string>& texts, IUserPrompt& prompt)
{
    for (const auto& text : texts)
        prompt.Error(text);
}

} // namespace

// A ".mes" extension in any case is replaced, so "A.Mes" gives "A.TOD". Any other name gets ".TOD"
// appended: "a.txt" gives "a.txt.TOD", and "a" gives "a.TOD".
std::filesystem::path todPathFor(const std::filesystem::path& mesPath)
{
    std::filesystem::path tod = mesPath;
    if (lowerCase(mesPath.extension().string()) == ".mes")
        return tod.replace_extension(kTodExtension);
    tod += kTodExtension;
    return tod;
}

// Tried in order: the upper-case ".TOD" name, the same name with ".tod", then a scan of the folder
// for a name matching case-insensitively.
std::filesystem::path findTodFile(const std::filesystem::path& mesPath)
{
    const std::filesystem::path upper = todPathFor(mesPath);
    std::error_code ec;
    if (std::filesystem::exists(upper, ec))
        return upper;
    std::filesystem::path lower = upper;
    lower.replace_extension(".tod");
    if (std::filesystem::exists(lower, ec))
        return lower;
    // Files copied from other systems may carry any mix of letter cases.
    const std::string wanted = lowerCase(upper.filename().string());
    const auto folder = upper.has_parent_path() ? upper.parent_path() : std::filesystem::path(".");
    // If the folder cannot be opened, ec is set and the loop runs no iterations.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (lowerCase(entry.path().filename().string()) == wanted)
            return entry.path();
    }
    // Falls back to the upper-case path even though it does not exist, so readTod reports the file
    // as missing.
    return upper;
}

bool importQ7t31(CQVRProApp& app, const Q7t31ImportRequest& request, IUserPrompt& prompt,
    IProgressSink* progress, bool* partial)
{
    // Cleared first, so partial holds a defined value on every early return.
    if (partial != nullptr)
        *partial = false;
    // The target is settled before any input is read, so a refused target costs no parsing.
    const auto location = checkTargetFile(
        request.projectFolder, request.projectName, TargetFileCaller::Q7t31Conversion, prompt);
    if (!location)
        return false;

    std::string problem;
    const auto mesText = readInputFile(request.mesPath, kLargestQ7t31File, problem);
    if (!mesText) {
        prompt.Error(std::string(q7t31::kErrOpenMes) + "\n" + fileProblemLine(request.mesPath, problem));
        return false;
    }
    q7t31::MesContent mes;
    const q7t31::MesReadResult read = q7t31::readMesFile(*mesText, mes);
    // The reader's messages are shown whether or not the read succeeded.
    showAll(read.messages, prompt);
    if (!read.ok) {
        prompt.Error(q7t31::kErrConvert);
        return false;
    }

    ProjectFileContents contents;
    contents.header.SetMasterModel(mes.masterMainType, 0);
    contents.systemAttributes = mes.systemAttributes;
    contents.messages = mes.messages;
    // A copy, so the time-of-day problem can be added to the damage list.
    std::vector<std::string> damaged = read.damaged;
    for (const auto& line : damaged)
        prompt.Warn(fileProblemLine(request.mesPath, line));
    std::string todProblem;
    const std::optional<CTodMessageList> tod = readTod(request.mesPath, todProblem);
    if (tod)
        contents.timeOfDay = *tod;
    else
        prompt.Warn(todProblem.empty() ? std::string(q7t31::kWarnTodMissing)
                                       : std::string(q7t31::kWarnTodMissing) + "\n" + todProblem);
    if (!todProblem.empty())
        damaged.push_back(todProblem);
    // The network is completed from the messages after they are copied in, using the master type
    // read from the file.
    contents.network.CompleteFromMessages(contents.messages, mes.masterMainType);

    // Written before the open project is replaced, so that a failed save changes nothing.
    ProjectFileWriter writer(progress);
    if (!writer.write(contents.view(), location->path())) {
        prompt.Error(writer.lastError() + (writer.detail().empty() ? "" : "\n" + writer.detail()));
        return false;
    }
    // Reached only after a successful save; the project is cleared before the contents are
    // applied.
    app.NewProject();
    applyToProject(contents, app);
    app.SetFolder(location->folder);
    app.SetFileName(location->fileName);
    if (partial != nullptr)
        *partial = !damaged.empty();
    // The success notice appears only for a clean import; otherwise the warnings already shown
    // stand alone.
    if (tod && damaged.empty())
        prompt.Info(q7t31::kImportSucceeded);
    return true;
}

bool exportQ7t31(const CQVRProApp& app, const std::filesystem::path& mesPath, IUserPrompt& prompt)
{
    // The message file is written first. If the time-of-day write then fails, the new message file
    // stays on disk and false is returned.
    const std::string mes = q7t31::writeMesFile(
        app.GetHeader(), app.GetNetwork(), app.GetSystemAttributes(), app.GetMessages());
    std::string reason;
    if (!writeFileAtomically(mesPath, asBytes(mes), reason)) {
        prompt.Info(std::string(q7t31::kErrCreateMes) + "\n" + reason);
        return false;
    }
    const std::vector<uint8_t> tod = q7t31::writeTodFile(app.GetTodMessages());
    // The time-of-day path is always the ".TOD" form from todPathFor, not a differently cased file
    // found on import.
    if (!writeFileAtomically(todPathFor(mesPath), tod, reason)) {
        prompt.Info(std::string(q7t31::kErrCreateTod) + "\n" + reason);
        return false;
    }
    prompt.Info(q7t31::kExportSucceeded);
    return true;
}

} // namespace qvr
