#include "interchange/Q7t31Flows.h"

#include "base/AtomicFile.h"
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

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
        [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

std::span<const uint8_t> asBytes(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The time-of-day file, or nullopt when it is missing or unreadable.
std::optional<CTodMessageList> readTod(const std::filesystem::path& mesPath)
{
    const auto bytes = readWholeFile(findTodFile(mesPath));
    CTodMessageList list;
    if (!bytes || !q7t31::readTodFile(asBytes(*bytes), list))
        return std::nullopt;
    return list;
}

void showAll(const std::vector<std::string>& texts, IUserPrompt& prompt)
{
    for (const auto& text : texts)
        prompt.Error(text);
}

} // namespace

std::filesystem::path todPathFor(const std::filesystem::path& mesPath)
{
    std::filesystem::path tod = mesPath;
    if (lowerCase(mesPath.extension().string()) == ".mes")
        return tod.replace_extension(kTodExtension);
    tod += kTodExtension;
    return tod;
}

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
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (lowerCase(entry.path().filename().string()) == wanted)
            return entry.path();
    }
    return upper;
}

bool importQ7t31(
    CQVRProApp& app, const Q7t31ImportRequest& request, IUserPrompt& prompt, IProgressSink* progress)
{
    const auto location = checkTargetFile(
        request.projectFolder, request.projectName, TargetFileCaller::Q7t31Conversion, prompt);
    if (!location)
        return false;

    const auto mesText = readWholeFile(request.mesPath);
    if (!mesText) {
        prompt.Error(q7t31::kErrOpenMes);
        return false;
    }
    q7t31::MesContent mes;
    const q7t31::MesReadResult read = q7t31::readMesFile(*mesText, mes);
    showAll(read.messages, prompt);
    if (!read.ok) {
        prompt.Error(q7t31::kErrConvert);
        return false;
    }

    ProjectFileContents contents;
    contents.header.SetMasterModel(mes.masterMainType, 0);
    contents.systemAttributes = mes.systemAttributes;
    contents.messages = mes.messages;
    const std::optional<CTodMessageList> tod = readTod(request.mesPath);
    if (tod)
        contents.timeOfDay = *tod;
    else
        prompt.Warn(q7t31::kWarnTodMissing);
    contents.network.CompleteFromMessages(contents.messages, mes.masterMainType);

    // Written before the open project is replaced, so that a failed save changes nothing.
    ProjectFileWriter writer(progress);
    if (!writer.write(contents.view(), location->path())) {
        prompt.Error(writer.lastError() + (writer.detail().empty() ? "" : "\n" + writer.detail()));
        return false;
    }
    app.NewProject();
    applyToProject(contents, app);
    app.SetFolder(location->folder);
    app.SetFileName(location->fileName);
    if (tod)
        prompt.Info(q7t31::kImportSucceeded);
    return true;
}

bool exportQ7t31(const CQVRProApp& app, const std::filesystem::path& mesPath, IUserPrompt& prompt)
{
    const std::string mes = q7t31::writeMesFile(
        app.GetHeader(), app.GetNetwork(), app.GetSystemAttributes(), app.GetMessages());
    std::string reason;
    if (!writeFileAtomically(mesPath, asBytes(mes), reason)) {
        prompt.Info(std::string(q7t31::kErrCreateMes) + "\n" + reason);
        return false;
    }
    const std::vector<uint8_t> tod = q7t31::writeTodFile(app.GetTodMessages());
    if (!writeFileAtomically(todPathFor(mesPath), tod, reason)) {
        prompt.Info(std::string(q7t31::kErrCreateTod) + "\n" + reason);
        return false;
    }
    prompt.Info(q7t31::kExportSucceeded);
    return true;
}

} // namespace qvr
