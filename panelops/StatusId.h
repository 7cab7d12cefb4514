#pragma once
// The panel's identity as the status ID request (0x12) returns it - 16 bytes, numbers high
// byte first - and the texts the Status ID dialog shows for it. Pure functions.
// [any thread]
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace qvr {

inline constexpr std::size_t kStatusIdBytes = 16;
// The only device type the program names.
inline constexpr uint8_t kDeviceTypeQvrBcde = 3;

namespace keypad {
inline constexpr uint8_t kKeys1To16 = 0x01;
inline constexpr uint8_t kKeys17To32 = 0x02;
inline constexpr uint8_t kKeys17To48 = 0x04;
} // namespace keypad

struct StatusId {
    uint8_t deviceType = 0;
    uint8_t revisionCode = 0; // a character
    uint8_t eepromKiB = 0;
    uint16_t largestMessage = 0;
    uint16_t totalMessages = 0;
    uint32_t bytesFree = 0;
    uint16_t deletedMessages = 0;
    uint8_t interfaceBoardId = 0;
    uint8_t interfaceRevision = 0;
    uint8_t keypadBits = 0;
    bool operator==(const StatusId&) const = default;

    // The fields of a reply; the span must hold at least 16 bytes (extra bytes are ignored).
    static StatusId decode(std::span<const uint8_t, kStatusIdBytes> reply);
};

// The name of an interface board (byte 13), "" for none.
const char* interfaceBoardName(uint8_t id);
// "Keys 17-48", "Keys 17-32", "Keys 1-16" or "No Keys", by the highest key bit set.
const char* keypadLevelText(uint8_t bits);

// The dialog's value texts, in the order of its fields.
struct StatusIdTexts {
    std::string deviceType; // "QVRB/QVRC/QVRD/QVRE" for type 3, else ""
    std::string revisionCode; // "%c"
    std::string eepromMemory; // "%d K"
    std::string largestMessage;
    std::string totalMessages;
    std::string bytesFree;
    std::string deletedMessages;
    std::string interfaceBoard;
    std::string interfaceRevision;
    std::string keypadLevel;
};
StatusIdTexts statusIdTexts(const StatusId& id);

// (caption, value text) per field, captions as the dialog labels them.
std::vector<std::pair<std::string, std::string>> statusIdFields(const StatusId& id);

} // namespace qvr
