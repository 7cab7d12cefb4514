#pragma once
// The link settings as `qvrctl settings` names them ("ci.port", "ethernet.address" ...), over the
// values the desktop program keeps in its settings store ("COM Settings"): what each key holds,
// the values it takes, reading them as both programs use them, and writing them with the
// window's own ranges.
// [UI thread]
#include "document/SettingsStore.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace qvr {
class PanelLink;
}

namespace qvr::cli {

struct SettingKey {
    const char* name; // "ci.port"
    const char* values; // "com1, com2, com3, com4 or ethernet"
    const char* meaning; // "the port of the Computer Interface (the link of every panel command)"
};

// Every key, in the order `settings show` prints them.
const std::vector<SettingKey>& settingKeys();

// Each key's value as QVRPro and qvrctl would use it: the stored value, or the default when the
// store has none (or holds none that the programs would read). Strings and numbers.
nlohmann::ordered_json settingValues(const ISettingsStore& store);

// Writes one "KEY=VALUE" into `store`. "" on success; otherwise the usage text: the key and
// the values it takes, or the list of keys for an unknown key.
std::string applySetting(ISettingsStore& store, const std::string& assignment);

// Whether the store holds a saved panel address (group and unit) that the programs use.
bool settingsHoldAddress(const ISettingsStore& store);

// After the assignments: keeps the Ethernet flag in step with the ports, as the window's
// Communication Setup does, and marks the settings as saved (the programs read the link values
// only once a save has been recorded).
void finishSettings(ISettingsStore& store);

} // namespace qvr::cli
