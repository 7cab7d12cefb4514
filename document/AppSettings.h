#pragma once
// The program's per-user settings: the project folder, the time of the last save (whose
// absence marks a first run), the main window's placement, the network design flag and the
// communication values. Loading happens once at start-up, saving after every project save,
// each in a fixed order; a value that is absent takes its default.
// [UI thread]
#include "document/ComSettings.h"
#include "document/SettingsStore.h"
#include "project/SystemAttributes.h"

#include <cstdint>
#include <string>

namespace qvr {

// The show state of a maximised window, as the placement record stores it.
inline constexpr int32_t kShowStateMaximized = 3;

struct WindowPlacement {
    int32_t length = 0;
    int32_t flags = 0;
    int32_t showState = 0;
    int32_t minX = 0;
    int32_t minY = 0;
    int32_t maxX = 0;
    int32_t maxY = 0;
    int32_t normalLeft = 0;
    int32_t normalTop = 0;
    int32_t normalRight = 0;
    int32_t normalBottom = 0;
    bool operator==(const WindowPlacement&) const = default;
};

struct LocalDateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;

    static LocalDateTime now();
    // "%02d-%02d-%04d,%02d:%02d": month, day, year, hour, minute ("03-05-2002,09:07").
    std::string lastUsedText() const;
};

struct AppSettings {
    std::string projectFolder; // ends with "/", or empty when it could not be created
    WindowPlacement placement;
    ComSettings com;
    bool showSuggestion = true;
};

// True when the store holds no non-empty "LastUsedDateTime"/"DateTime".
bool isFirstRun(const ISettingsStore& store);

// Loads, in this order: the project folder, the window placement (read only when not a first
// run; a first run sets only the show state to maximised), the eleven line settings into
// `attributes` and the "COM Settings" values (both read only when not a first run), and the
// network flag. `projectFolder` of `settings` is the project's current folder on entry (empty
// when it has none); when the stored path is empty it stays, or becomes `firstRunFolder` when
// empty (the program names a folder in the user's documents: a first run never depends on the
// folder it was started from). The folder is created when missing; if that fails it becomes
// empty. After this the caller refreshes the panel link from the project.
void loadAppSettings(const ISettingsStore& store, const std::string& firstRunFolder, AppSettings& settings,
    CSystemAttributes& attributes);

// Saves, in this order: `now` as the last-used time, the project folder, the window placement,
// the line settings of `attributes` then the "COM Settings" values, and the network flag.
void saveAppSettings(ISettingsStore& store, const AppSettings& settings, const CSystemAttributes& attributes,
    const LocalDateTime& now);

} // namespace qvr
