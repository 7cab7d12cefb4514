/*
 * Maps the user-facing setting keys to integer and string values in a settings store's
 * communication section, in both directions. A table gives each key its help text, its kind and,
 * where needed, the stored name, choice list and offset. write checks a typed value against its
 * kind and stores it, and applySetting finds the table row for a KEY=VALUE word. settingValues
 * reads the other way through PanelLink, turning stored indices back into names. finishSettings
 * derives the Ethernet-mode flag and must run after the assignments.
 */
#include "cli/SettingsKeys.h"

#include "cli/LinkOptions.h"
#include "document/AppSettings.h"
#include "document/ComSettings.h"
#include "document/SettingsNames.h"
#include "linkcomm/LinkEnums.h"
#include "panelops/PanelLink.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <span>

namespace qvr::cli {

namespace {

using namespace settings;

// The Communication Setup's lists: the entry number is the stored index.
constexpr std::array<const char*, 5> kPorts = {"com1", "com2", "com3", "com4", "ethernet"};
// The baud rates: the link's own list (linkcomm/LinkEnums.h), by stored index.
constexpr std::span<const uint32_t> kBauds(kBaudRates);
// These lists have no offset: the stored value is the position, so parity none=0, odd=1, even=2.
constexpr std::array<const char*, 3> kParities = {"none", "odd", "even"};
constexpr std::array<const char*, 3> kChecksums = {"none", "crc", "xor"};
constexpr std::array<const char*, 2> kPacings = {"compatible", "fast"};
// The range of TCP ports a TcpPort value must fall in. number caps the value at the upper bound,
// and write checks the lower one.
constexpr uint16_t kLowestTcpPort = 10000;
constexpr uint16_t kHighestTcpPort = 10999;

// Each byte is lowered through unsigned char, so choice values match in any case, e.g. ETHERNET as
// ethernet.
std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Accepts plain decimal digits only, with no sign or spaces and at most nine of them. That keeps
// stoul from overflowing and the result within uint32_t before the range check. E.g. "38400" with
// max 1000000 gives 38400, while "1e3" gives nothing.
std::optional<uint32_t> number(const std::string& text, uint32_t max)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const unsigned long value = std::stoul(text);
    return value <= max ? std::optional<uint32_t>(static_cast<uint32_t>(value)) : std::nullopt;
}

// Accepts exactly four dot-separated parts, each from 0 to 255. The test at the top of the loop
// needs a dot after each of the first three parts and none after the fourth, so both 1.2.3 and
// 1.2.3.4.5 fail.
std::optional<std::array<uint8_t, 4>> ipv4(const std::string& text)
{
    std::array<uint8_t, 4> bytes {};
    std::size_t start = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const auto end = text.find('.', start);
        if ((i < 3) == (end == std::string::npos))
            return std::nullopt;
        const auto part = number(text.substr(start, end == std::string::npos ? end : end - start), 255);
        if (!part)
            return std::nullopt;
        bytes[i] = static_cast<uint8_t>(*part);
        start = end + 1;
    }
    return bytes;
}

// How a key's value is checked and stored.
enum class Kind { Address, Choice, Baud, StopBits, IpAddress, TcpPort, Device };

// The Address, IpAddress, StopBits and TcpPort rows leave value, choices and offset unset, because
// write stores them under fixed names.
struct KeyEntry {
    SettingKey key;
    Kind kind;
    const char* value = nullptr; // the stored value's name (Choice, Baud, Device)
    std::span<const char* const> choices {}; // Choice: the names, by stored index - offset
    int64_t offset = 0;
};

bool writeAddress(ISettingsStore& store, const std::string& value)
{
    const auto address = parseGroupUnit(value);
    if (!address)
        return false;
    store.writeInt(kComSection, kGroupNumber, address->first);
    store.writeInt(kComSection, kUnitNumber, address->second);
    return true;
}

bool writeIpAddress(ISettingsStore& store, const std::string& value)
{
    const auto bytes = ipv4(value);
    // An all-zero address is refused even though it parses.
    if (!bytes || *bytes == std::array<uint8_t, 4> {})
        return false;
    for (std::size_t i = 0; i < 4; ++i)
        store.writeInt(kComSection, kIpAddressByte[i], (*bytes)[i]);
    return true;
}

// Writes the value as typed, or returns false when it is not one the key takes.
bool write(const KeyEntry& e, ISettingsStore& store, const std::string& value)
{
    switch (e.kind) {
    case Kind::Address:
        return writeAddress(store, value);
    case Kind::IpAddress:
        return writeIpAddress(store, value);
    case Kind::Choice: {
        const std::string wanted = lowered(value);
        // Comparing const char* entries with std::string compares text. E.g. ci.port=Ethernet
        // lowers to ethernet at position 4, which is stored as 5 with the offset of 1.
        const auto it = std::find(e.choices.begin(), e.choices.end(), wanted);
        if (it == e.choices.end())
            return false;
        store.writeInt(kComSection, e.value, (it - e.choices.begin()) + e.offset);
        return true;
    }
    case Kind::Baud: {
        const auto rate = number(value, 1000000);
        // The rate must equal an entry of kBaudRates, and its position in that list is stored, not
        // the rate.
        const auto it = rate ? std::find(kBauds.begin(), kBauds.end(), *rate) : kBauds.end();
        if (it == kBauds.end())
            return false;
        store.writeInt(kComSection, e.value, it - kBauds.begin());
        return true;
    }
    case Kind::StopBits:
        if (value != "1" && value != "2")
            return false;
        // Stop bits are stored as a flag: 0 for one stop bit and 1 for two. settingValues maps the
        // flag back.
        store.writeInt(kComSection, kCiStopBits, value == "2" ? 1 : 0);
        return true;
    case Kind::TcpPort: {
        const auto port = number(value, kHighestTcpPort);
        if (!port || *port < kLowestTcpPort)
            return false;
        store.writeInt(kComSection, kIpAddressPort, *port);
        return true;
    }
    case Kind::Device:
        // A relative path would name another device in every folder the program starts in.
        if (value.empty() || value.front() != '/')
            return false;
        store.writeString(kComSection, e.value, value);
        return true;
    }
    return false;
}

const std::vector<KeyEntry>& entries()
{
    // The table is built once, on the first call. Its order sets the order of settingKeys, the
    // help text and the key list in refusals.
    static const std::vector<KeyEntry> kEntries = {
        {{"address", "GROUP:UNIT, group 0-15 and unit 0-4095", "the panel's address"}, Kind::Address},
        {{"ci.port", "com1, com2, com3, com4 or ethernet", "the Computer Interface's port"}, Kind::Choice,
            kCiPort, kPorts, 1},
        {{"ci.baud", "300, 600, 1200, 2400, 4800, 9600, 19200 or 38400",
             "the Computer Interface's baud rate"},
            Kind::Baud, kCiBaud},
        {{"ci.parity", "none, odd or even", "the Computer Interface's parity"}, Kind::Choice, kCiParity,
            kParities},
        {{"ci.stop-bits", "1 or 2", "the Computer Interface's stop bits"}, Kind::StopBits},
        {{"ci.checksum", "none, crc or xor", "the Computer Interface's checksum kind"}, Kind::Choice,
            kCiChecksum, kChecksums},
        {{"tape.port", "com1, com2, com3, com4 or ethernet", "the Tape mode's port"}, Kind::Choice, kTapePort,
            kPorts, 1},
        {{"tape.baud", "300, 600, 1200, 2400, 4800, 9600, 19200 or 38400", "the Tape mode's baud rate"},
            Kind::Baud, kTapeBaud},
        {{"ethernet.address", "an IPv4 address A.B.C.D other than 0.0.0.0", "the panel's Ethernet address"},
            Kind::IpAddress},
        {{"ethernet.port", "10000-10999", "the panel's TCP port"}, Kind::TcpPort},
        {{"ethernet.pacing", "compatible or fast",
             "the TCP pacing: one connection per exchange with the panel's pauses, or one kept open"},
            Kind::Choice, kEthernetPacing, kPacings},
        {{"com1.device", "an absolute device path, e.g. /dev/ttyUSB0", "the device that stands for COM1"},
            Kind::Device, kComDevice[0]},
        {{"com2.device", "an absolute device path, e.g. /dev/ttyUSB1", "the device that stands for COM2"},
            Kind::Device, kComDevice[1]},
        {{"com3.device", "an absolute device path, e.g. /dev/ttyS2", "the device that stands for COM3"},
            Kind::Device, kComDevice[2]},
        {{"com4.device", "an absolute device path, e.g. /dev/ttyS3", "the device that stands for COM4"},
            Kind::Device, kComDevice[3]},
    };
    return kEntries;
}

std::string keyList()
{
    std::string list;
    for (const KeyEntry& e : entries())
        list += (list.empty() ? "" : ", ") + std::string(e.key.name);
    return list;
}

// Turns a stored index back into its name. An index outside the list gives unknown, e.g. a stored
// port of 0 gives index -1.
template<std::size_t N>
std::string nameAt(const std::array<const char*, N>& names, int64_t index, const char* unknown = "unknown")
{
    return index >= 0 && index < static_cast<int64_t>(N) ? names[static_cast<std::size_t>(index)] : unknown;
}

// A baud index past the end of kBaudRates is shown as the string unknown instead of a number.
nlohmann::ordered_json baudAt(uint8_t index)
{
    return index < kBauds.size() ? nlohmann::ordered_json(kBauds[index]) : nlohmann::ordered_json("unknown");
}

} // namespace

const std::vector<SettingKey>& settingKeys()
{
    static const std::vector<SettingKey> kKeys = [] {
        std::vector<SettingKey> keys;
        for (const KeyEntry& e : entries())
            keys.push_back(e.key);
        return keys;
    }();
    return kKeys;
}

// The programs take the group and unit from the settings only when both were saved.
bool settingsHoldAddress(const ISettingsStore& store)
{
    // readInt returns an optional, so each test is true when a value was saved, whatever the
    // number.
    return !isFirstRun(store) && store.readInt(kComSection, kGroupNumber)
        && store.readInt(kComSection, kUnitNumber);
}

nlohmann::ordered_json settingValues(const ISettingsStore& store)
{
    // link loads and converts the stored values. The ports come from its ComSettings and the line
    // parameters from line.
    PanelLink link;
    CSystemAttributes line;
    link.loadSettings(store, line);
    loadComDevices(store, link);
    const ComSettings com = link.comSettings();
    nlohmann::ordered_json values;
    // Unless both values are saved, the address is shown as 0:1.
    values["address"] = settingsHoldAddress(store)
        ? std::to_string(com.groupNumber) + ":" + std::to_string(com.unitNumber)
        : std::string("0:1");
    // Ports are stored with an offset of 1, so 1 shows as com1 and 5 as ethernet.
    values["ci.port"] = nameAt(kPorts, com.ciPort - 1);
    values["ci.baud"] = baudAt(line.ciBaud);
    values["ci.parity"] = nameAt(kParities, line.ciParity);
    values["ci.stop-bits"] = line.ciStopBits != 0 ? 2 : 1;
    values["ci.checksum"] = nameAt(kChecksums, line.ciChecksum);
    values["tape.port"] = nameAt(kPorts, com.tapePort - 1);
    values["tape.baud"] = baudAt(line.tapeBaud);
    values["ethernet.address"] = com.ipAddressText();
    values["ethernet.port"] = com.ipPort;
    values["ethernet.pacing"] = com.fastEthernet ? "fast" : "compatible";
    for (uint8_t port = 1; port <= 4; ++port)
        values["com" + std::to_string(port) + ".device"] = link.comPortDevice(port);
    return values;
}

std::string applySetting(ISettingsStore& store, const std::string& assignment)
{
    // Only the first = splits the word, so the value may itself contain =.
    const auto equals = assignment.find('=');
    if (equals == std::string::npos)
        return "\"" + assignment + "\" is not KEY=VALUE; the keys are " + keyList();
    const std::string key = assignment.substr(0, equals);
    const std::string value = assignment.substr(equals + 1);
    for (const KeyEntry& e : entries()) {
        // Keys must match exactly, case included. Only Choice values are lowered.
        if (key != e.key.name)
            continue;
        // An empty string means success. A refusal names the key, the value and what the key
        // takes, e.g. ci.parity: "mark" is not none, odd or even.
        if (write(e, store, value))
            return {};
        return key + ": \"" + value + "\" is not " + e.key.values;
    }
    return "\"" + key + "\" is not a setting; the keys are " + keyList();
}

void finishSettings(ISettingsStore& store)
{
    // A port that was never saved counts as 1, which the Choice offset makes com1.
    const auto isEthernet = [&store](const char* name) {
        return store.readInt(kComSection, name).value_or(1) == kPortEthernet;
    };
    // The flag is 1 when either port is Ethernet, e.g. ci.port=com1 with tape.port=ethernet still
    // gives 1.
    store.writeInt(kComSection, kIsComModeEthernet, isEthernet(kCiPort) || isEthernet(kTapePort) ? 1 : 0);
    // On a first run the last-used entry is also written, with the current local time.
    if (isFirstRun(store))
        store.writeString(kLastUsedSection, kLastUsedValue, LocalDateTime::now().lastUsedText());
}

} // namespace qvr::cli
