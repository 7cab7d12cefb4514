#pragma once
// What the panel answers when its project is read back (the system attributes reply, the
// message memory gathered from the message replies, the time-of-day reply), and the decoding
// of those bytes into project records. Decoding fills a separate value, so a project is only
// changed once everything has been read and understood.
// [any thread]: pure functions over the caller's data.
#include "linkcomm/Checksum.h"
#include "panel/Panel.h"
#include "panelops/PanelProjectImage.h"
#include "panelops/StatusId.h"
#include "project/MessageList.h"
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
    // The status ID taken after the memory: the panel's own count of the messages it holds.
    std::optional<StatusId> statusId;
};

// The messages of a read back against the count the panel reports.
struct ReadBackCount {
    uint32_t panelHolds = 0; // the status ID's total of messages
    uint32_t read = 0; // records in the message memory
    bool complete() const { return read >= panelHolds; }
};

// Counts the records of the message memory (0 for memory that does not split) against the
// status ID; nullopt when the read back carries no status ID.
std::optional<ReadBackCount> countReadBack(const PanelReadBack& readBack);

// "The panel holds 4 messages, but only 3 could be read: 1 message was lost to a damaged reply."
std::string incompleteReadText(const ReadBackCount& count);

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

// A read back stores the checksum kind the panel's memory holds, translated from the panel's
// numbering, so it can differ from the kind the link just talked: then the sentence that says so
// ("The project read stores the checksum kind none, but this panel answered with XOR."), to be
// followed by how to send it back; nullopt when they agree. `storedKind`: 0 none, 1 CRC, 2 XOR.
std::optional<std::string> checksumKindNote(uint8_t storedKind, CHECKSUM_TYPE used);

// Puts the decoded parts into the project (attributes always; messages and time-of-day list
// only when the panel had some).
void applyDecodedProject(DecodedPanelProject&& decoded, CQVRProApp& app);

} // namespace qvr
