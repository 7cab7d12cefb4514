#pragma once
// What the panel answers when its project is read back (the system attributes reply, the
// message memory gathered from the message replies, the time-of-day reply), and the decoding
// of those bytes into project records. Decoding fills a separate value, so a project is only
// changed once everything has been read and understood.
// [any thread]: pure functions over the caller's data.
#include "panelops/PanelProjectImage.h"
#include "project/MessageList.h"
#include "project/Panel.h"
#include "project/SystemAttributes.h"
#include "project/TodMessageList.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CQVRProApp;

namespace qvr {

// The panel's replies as they came.
struct PanelReadBack {
    std::vector<uint8_t> systemAttributesReply; // code 0x09 type 0
    std::vector<uint8_t> messageMemory; // each 0x09 type 1 reply without its first byte
    std::vector<uint8_t> timeOfDayReply; // code 0x18
};

// The project parts decoded from a read back.
struct DecodedPanelProject {
    CSystemAttributes systemAttributes;
    bool hasMessages = false; // an empty memory leaves the project's messages as they are
    CMessageList messages;
    bool hasTimeOfDay = false; // an empty reply leaves the project's list as it is
    CTodMessageList timeOfDay;
};

// The attributes: defaults, then the 64-byte block from reply byte 7 on, with the checksum
// kind (reply byte 25) converted from the panel's numbering. False with `error` set for a reply
// too short to hold the block.
bool decodeSystemAttributesReply(std::span<const uint8_t> reply, CSystemAttributes& out, std::string& error);

// Splits the message memory into its records (number, then the image whose first byte counts
// itself) while at least two bytes remain. nullopt with `error` set for a record that is cut
// short or has an image length of 0.
std::optional<std::vector<PanelMessageRecord>> splitMessageMemory(
    std::span<const uint8_t> memory, std::string& error);

// The messages of the memory, decoded for the master model, in memory order. A record whose
// image holds only its length byte gives a message with the options of a new message and an
// empty text. False with `error` set for damaged memory, an image that does not decode, a
// number out of range or a number that appears twice.
bool decodeMessageMemory(std::span<const uint8_t> memory, ENUM_UNITTYPE_MAIN masterMainType,
    CMessageList& out, std::string& error);

// The time-of-day list: the default flag is taken as set exactly when the default number is
// not 0, then the reply is read as the panel form. Never fails.
void decodeTimeOfDayReply(std::span<const uint8_t> reply, CTodMessageList& out);

// All three; false with `error` set when a part cannot be decoded.
bool decodePanelReadBack(const PanelReadBack& readBack, ENUM_UNITTYPE_MAIN masterMainType,
    DecodedPanelProject& out, std::string& error);

// Puts the decoded parts into the project (attributes always; messages and time-of-day list
// only when the panel had some).
void applyDecodedProject(DecodedPanelProject&& decoded, CQVRProApp& app);

} // namespace qvr
