/*
 * Decodes the panel's fixed 16-byte status ID reply into a StatusId and turns it into the texts
 * the dialog shows. decode reads single bytes and high-byte-first 16- and 32-bit numbers at fixed
 * offsets. statusIdTexts formats each field, and statusIdFields pairs those texts with their
 * captions in dialog order. No state is shared.
 */
#include "panelops/StatusId.h"

#include "panelops/PanelCommandTexts.h"

#include <string>

namespace qvr {

namespace {

// Byte offsets of the status ID reply.
namespace offset {
// Together these offsets cover bytes 0 to 15: two bytes each at 3, 5 and 11, and four bytes at 7.
constexpr std::size_t kDeviceType = 0;
constexpr std::size_t kRevisionCode = 1;
constexpr std::size_t kEepromKiB = 2;
constexpr std::size_t kLargestMessage = 3;
constexpr std::size_t kTotalMessages = 5;
constexpr std::size_t kBytesFree = 7;
constexpr std::size_t kDeletedMessages = 11;
constexpr std::size_t kInterfaceBoardId = 13;
constexpr std::size_t kInterfaceRevision = 14;
constexpr std::size_t kKeypadBits = 15;
} // namespace offset

uint16_t u16At(std::span<const uint8_t, kStatusIdBytes> r, std::size_t at)
{
    // High byte first: 0x01 0x2C gives 300.
    return static_cast<uint16_t>((r[at] << 8) | r[at + 1]);
}

uint32_t u32At(std::span<const uint8_t, kStatusIdBytes> r, std::size_t at)
{
    // Each byte is widened to uint32_t before it is shifted: 00 00 10 00 gives 4096.
    return (uint32_t {r[at]} << 24) | (uint32_t {r[at + 1]} << 16) | (uint32_t {r[at + 2]} << 8) | r[at + 3];
}

// Board names by identifier; identifiers without a name (0, 6, 7, 9 and above) show nothing.
constexpr const char* kBoardNames[] = {"", "Allen-Bradley", "Texas-Instruments", "QVRDE Expander port",
    "Modicon D908", "Modbus Plus", "", "", "GE"};

} // namespace

StatusId StatusId::decode(std::span<const uint8_t, kStatusIdBytes> r)
{
    StatusId id;
    id.deviceType = r[offset::kDeviceType];
    id.revisionCode = r[offset::kRevisionCode];
    id.eepromKiB = r[offset::kEepromKiB];
    id.largestMessage = u16At(r, offset::kLargestMessage);
    id.totalMessages = u16At(r, offset::kTotalMessages);
    id.bytesFree = u32At(r, offset::kBytesFree);
    id.deletedMessages = u16At(r, offset::kDeletedMessages);
    id.interfaceBoardId = r[offset::kInterfaceBoardId];
    id.interfaceRevision = r[offset::kInterfaceRevision];
    id.keypadBits = r[offset::kKeypadBits];
    return id;
}

const char* interfaceBoardName(uint8_t id)
{
    // The size check keeps ids 9 to 255 from indexing past the table.
    return id < std::size(kBoardNames) ? kBoardNames[id] : "";
}

const char* keypadLevelText(uint8_t bits)
{
    // The highest level is tested first, so bits 0x07 give the 17-48 text; other bits are ignored,
    // so 0x08 gives the no-keys text.
    if (bits & keypad::kKeys17To48)
        return texts::kKeys17To48;
    if (bits & keypad::kKeys17To32)
        return texts::kKeys17To32;
    if (bits & keypad::kKeys1To16)
        return texts::kKeys1To16;
    return texts::kNoKeys;
}

StatusIdTexts statusIdTexts(const StatusId& id)
{
    StatusIdTexts t;
    // Other device types leave the name empty, and identityText then shows the number instead.
    if (id.deviceType == kDeviceTypeQvrBcde)
        t.deviceType = texts::kDeviceTypeQvrBcde;
    // "%c" of a zero byte prints nothing.
    if (id.revisionCode != 0)
        t.revisionCode = std::string(1, static_cast<char>(id.revisionCode));
    // For example, 32 gives "32 K".
    t.eepromMemory = std::to_string(id.eepromKiB) + " K";
    t.largestMessage = std::to_string(id.largestMessage);
    t.totalMessages = std::to_string(id.totalMessages);
    // "%d" of the four-byte count, as the dialog prints it (a signed 32-bit value).
    t.bytesFree = std::to_string(static_cast<int32_t>(id.bytesFree));
    t.deletedMessages = std::to_string(id.deletedMessages);
    t.interfaceBoard = interfaceBoardName(id.interfaceBoardId);
    t.interfaceRevision = std::to_string(id.interfaceRevision);
    t.keypadLevel = keypadLevelText(id.keypadBits);
    return t;
}

std::vector<std::pair<std::string, std::string>> statusIdFields(const StatusId& id)
{
    // Not const, so each text can be moved into its pair.
    StatusIdTexts t = statusIdTexts(id);
    return {
        {texts::kLabelDeviceType, std::move(t.deviceType)},
        {texts::kLabelRevisionCode, std::move(t.revisionCode)},
        {texts::kLabelEepromMemory, std::move(t.eepromMemory)},
        {texts::kLabelLargestMessage, std::move(t.largestMessage)},
        {texts::kLabelTotalMessages, std::move(t.totalMessages)},
        {texts::kLabelBytesFree, std::move(t.bytesFree)},
        {texts::kLabelDeletedMessages, std::move(t.deletedMessages)},
        {texts::kLabelInterfaceBoard, std::move(t.interfaceBoard)},
        {texts::kLabelInterfaceRevision, std::move(t.interfaceRevision)},
        {texts::kLabelKeypadLevel, std::move(t.keypadLevel)},
    };
}

} // namespace qvr
