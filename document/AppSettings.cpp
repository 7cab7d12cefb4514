/*
 * Moves the per-user settings between an ISettingsStore and the in-memory records. The window
 * placement goes through kPlacementValues, a table that pairs each stored name with a pointer to a
 * WindowPlacement member, so loading and saving walk the same eleven fields in the same order.
 * Loading resolves, and if needed creates, the project folder before it reads anything else. The
 * last-used text records the time of a save and, when it is absent, marks a first run.
 */
#include "document/AppSettings.h"

#include "document/SettingsNames.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace qvr {

namespace {

using namespace settings;

struct PlacementValue {
    const char* name;
    int32_t WindowPlacement::*field;
};

constexpr PlacementValue kPlacementValues[] = {
    {kPlacementLength, &WindowPlacement::length},
    {kPlacementFlags, &WindowPlacement::flags},
    {kPlacementShowState, &WindowPlacement::showState},
    {kPlacementMinX, &WindowPlacement::minX},
    {kPlacementMinY, &WindowPlacement::minY},
    {kPlacementMaxX, &WindowPlacement::maxX},
    {kPlacementMaxY, &WindowPlacement::maxY},
    {kPlacementNormalLeft, &WindowPlacement::normalLeft},
    {kPlacementNormalTop, &WindowPlacement::normalTop},
    {kPlacementNormalRight, &WindowPlacement::normalRight},
    {kPlacementNormalBottom, &WindowPlacement::normalBottom},
};

// An empty folder stays empty, so a failed resolution never turns into "/".
std::string withTrailingSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// Order of precedence: the stored path, then the current folder, then firstRunFolder. For example,
// stored "" and current "C:/p" give "C:/p/".
std::string resolveProjectFolder(
    const ISettingsStore& store, const std::string& current, const std::string& firstRunFolder)
{
    std::string folder = store.readString(kProjectFolderSection, kProjectFolderValue).value_or("");
    if (folder.empty())
        folder = current.empty() ? firstRunFolder : current;
    folder = withTrailingSlash(folder);
    // The error_code overloads do not throw; any filesystem failure ends in an empty string.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        // The folder must really be a directory after creation. An error, or a path that still is
        // not a directory, gives an empty result.
        if (ec || !std::filesystem::is_directory(folder, ec))
            return {};
    }
    return folder;
}

WindowPlacement loadPlacement(const ISettingsStore& store)
{
    WindowPlacement placement;
    for (const auto& v : kPlacementValues) {
        const auto value = store.readInt(kPlacementSection, v.name);
        // A value that does not fit an int32_t is ignored and the field keeps its default of 0.
        if (value && *value >= INT32_MIN && *value <= INT32_MAX)
            placement.*(v.field) = static_cast<int32_t>(*value);
    }
    return placement;
}

} // namespace

LocalDateTime LocalDateTime::now()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm {};
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections: tm_year 102 becomes 2002,
    // and tm_mon 2 becomes March (3).
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min};
}

std::string LocalDateTime::lastUsedText() const
{
    char text[32];
    // snprintf truncates instead of overrunning the 32 bytes if the values print wider than
    // expected.
    std::snprintf(text, sizeof text, kLastUsedFormat, month, day, year, hour, minute);
    return text;
}

bool isFirstRun(const ISettingsStore& store)
{
    const auto value = store.readString(kLastUsedSection, kLastUsedValue);
    return !value || value->empty();
}

void loadAppSettings(const ISettingsStore& store, const std::string& firstRunFolder, AppSettings& settings,
    CSystemAttributes& attributes)
{
    settings.projectFolder = resolveProjectFolder(store, settings.projectFolder, firstRunFolder);
    // On a first run the line and COM values keep whatever `attributes` and `settings.com` already
    // hold.
    const bool firstRun = isFirstRun(store);
    if (firstRun) {
        settings.placement = WindowPlacement {};
        settings.placement.showState = kShowStateMaximized;
    } else {
        settings.placement = loadPlacement(store);
        loadLineSettings(store, attributes);
        loadComSettings(store, settings.com);
    }
    // Read on every run; when absent it defaults to 1, and any non-zero value counts as on.
    settings.showSuggestion = store.readInt(kNetworkSection, kShowSuggestionValue).value_or(1) != 0;
}

void saveAppSettings(ISettingsStore& store, const AppSettings& settings, const CSystemAttributes& attributes,
    const LocalDateTime& now)
{
    // Once this is written, the next load is no longer a first run.
    store.writeString(kLastUsedSection, kLastUsedValue, now.lastUsedText());
    store.writeString(kProjectFolderSection, kProjectFolderValue, settings.projectFolder);
    for (const auto& v : kPlacementValues)
        store.writeInt(kPlacementSection, v.name, settings.placement.*(v.field));
    saveLineSettings(store, attributes);
    saveComSettings(store, settings.com);
    store.writeInt(kNetworkSection, kShowSuggestionValue, settings.showSuggestion ? 1 : 0);
}

} // namespace qvr
