/*
 * Decodes the bytes read back from a panel into project parts and puts them into the project.
 * decodePanelReadBack decodes the attributes reply, then the message memory, then the time-of-day
 * reply into a DecodedPanelProject, and stops at the first failure with error set.
 * applyDecodedProject only then copies that value into the open project, so a failed decode leaves
 * the project untouched. splitMessageMemory also feeds countReadBack, which sets the records found
 * against the status ID's count. incompleteReadText and checksumKindNote build the texts shown to
 * the user.
 */
#include "panelops/PanelReadBack.h"

#include "base/ByteReader.h"
#include "document/QVRProApp.h"
#include "message/MessageImage.h"
#include "panelops/TransferTexts.h"
#include "project/TodTable.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace qvr {

namespace {

// The position is the byte offset in the message memory where the bad record starts.
std::string memoryError(size_t position, const char* why)
{
    char text[200];
    std::snprintf(text, sizeof text, transfer::kErrMessageRecordFormat, static_cast<int>(position), why);
    return text;
}

// One message from its record; nullptr with `why` set when it cannot be made.
std::unique_ptr<CMessage> messageFromRecord(
    const PanelMessageRecord& record, ENUM_UNITTYPE_MAIN masterMainType, const char*& why)
{
    auto message = std::make_unique<CMessage>();
    // A number SetNumber refuses is reported as out of range.
    if (!message->SetNumber(record.number)) {
        why = transfer::kWhyNumberOutOfRange;
        return nullptr;
    }
    // An image of its length byte alone carries nothing: the message keeps a new one's options.
    if (record.image.size() > 1 && !decodeMessageImage(record.image, *message, masterMainType)) {
        why = transfer::kWhyImageUnreadable;
        return nullptr;
    }
    return message;
}

} // namespace

bool decodeSystemAttributesReply(std::span<const uint8_t> reply, CSystemAttributes& out, std::string& error)
{
    // The reply must reach the end of the block that starts at kOffsetBlock; bytes after it are
    // ignored.
    constexpr size_t needed = panelrecord::kOffsetBlock + sysattr::kBlockSize;
    if (reply.size() < needed) {
        char text[160];
        std::snprintf(text, sizeof text, transfer::kErrAttributesReplyShortFormat,
            static_cast<int>(reply.size()), static_cast<int>(needed));
        error = text;
        return false;
    }
    SystemAttributesBlock block;
    std::copy_n(reply.begin() + panelrecord::kOffsetBlock, block.size(), block.begin());
    // Converted before deserializing, so the stored kind uses the project's numbering rather than
    // the panel's.
    block[sysattr::kCiChecksum] = panelrecord::checksumKindFromPanel(block[sysattr::kCiChecksum]);
    // Reset first, so anything Deserialize does not set keeps its default instead of earlier
    // contents.
    out.Reset();
    out.Deserialize(block);
    return true;
}

std::optional<std::vector<PanelMessageRecord>> splitMessageMemory(
    std::span<const uint8_t> memory, std::string& error)
{
    std::vector<PanelMessageRecord> records;
    ByteReader reader(memory);
    // A single byte left over at the end belongs to no record.
    while (reader.remaining() >= panelrecord::kMemoryRecordNumberSize) {
        const size_t start = reader.position();
        const auto number = reader.u16be();
        const auto length = reader.u8();
        // A missing length byte, a length of 0, or fewer than length-1 bytes left rejects the
        // whole memory; a length of 5 needs 4 more bytes.
        if (!length || *length == 0 || reader.remaining() < static_cast<size_t>(*length - 1)) {
            error = memoryError(start, transfer::kWhyRecordCut);
            return std::nullopt;
        }
        // The image begins with its own length byte, so it ends up exactly length bytes long.
        PanelMessageRecord record {*number, {*length}};
        const auto rest = reader.bytes(*length - 1u);
        record.image.insert(record.image.end(), rest->begin(), rest->end());
        records.push_back(std::move(record));
    }
    return records;
}

bool decodeMessageMemory(
    std::span<const uint8_t> memory, ENUM_UNITTYPE_MAIN masterMainType, CMessageList& out, std::string& error)
{
    const auto records = splitMessageMemory(memory, error);
    if (!records)
        return false;
    // The list is cleared first and keeps the records added so far if a later one fails.
    out.RemoveAll();
    size_t position = 0;
    for (const auto& record : *records) {
        const char* why = nullptr;
        auto message = messageFromRecord(record, masterMainType, why);
        // Add refusing a message is reported as a number that appears twice.
        if (message && !out.Add(std::move(message)))
            why = transfer::kWhyNumberTwice;
        if (why != nullptr) {
            error = memoryError(position, why);
            return false;
        }
        // Advances to the next record's offset: the number bytes plus the image, whose size
        // includes its length byte.
        position += panelrecord::kMemoryRecordNumberSize + record.image.size();
    }
    out.ClearCurrent();
    return true;
}

void decodeTimeOfDayReply(std::span<const uint8_t> reply, CTodMessageList& out)
{
    // A copy, so the flag byte can be rewritten without touching the caller's reply.
    std::vector<uint8_t> table(reply.begin(), reply.end());
    // The panel's flag byte is not to be trusted: a default number other than 0 is the flag.
    if (table.size() >= todlayout::kHeaderSize) {
        const bool hasDefault
            = table[todlayout::kDefaultNumber] != 0 || table[todlayout::kDefaultNumber + 1] != 0;
        table[todlayout::kDefaultFlag] = hasDefault ? 1 : 0;
    }
    CTodMessageList decoded;
    decodeTodTable(table, TodTableForm::Panel, decoded);
    // Decoded into a local first, so out is replaced as a whole.
    out = std::move(decoded);
}

bool decodePanelReadBack(const PanelReadBack& readBack, ENUM_UNITTYPE_MAIN masterMainType,
    DecodedPanelProject& out, std::string& error)
{
    if (!decodeSystemAttributesReply(readBack.systemAttributesReply, out.systemAttributes, error))
        return false;
    out.hasMessages = !readBack.messageMemory.empty();
    if (out.hasMessages && !decodeMessageMemory(readBack.messageMemory, masterMainType, out.messages, error))
        return false;
    out.hasTimeOfDay = !readBack.timeOfDayReply.empty();
    if (out.hasTimeOfDay)
        decodeTimeOfDayReply(readBack.timeOfDayReply, out.timeOfDay);
    return true;
}

std::optional<ReadBackCount> countReadBack(const PanelReadBack& readBack)
{
    if (!readBack.statusId)
        return std::nullopt;
    std::string error;
    // Memory that does not split counts as 0 records read; its error text is dropped.
    const auto records = splitMessageMemory(readBack.messageMemory, error);
    return ReadBackCount {
        readBack.statusId->totalMessages, records ? static_cast<uint32_t>(records->size()) : 0};
}

std::string incompleteReadText(const ReadBackCount& count)
{
    char text[200];
    // Clamping keeps lost at 0 when more records were read than the panel reports; holds 4 and
    // read 3 give 1 lost, with singular wording.
    const uint32_t lost = count.panelHolds - std::min(count.read, count.panelHolds);
    std::snprintf(text, sizeof text, transfer::kErrReadIncompleteFormat,
        static_cast<unsigned>(count.panelHolds), static_cast<unsigned>(count.read),
        static_cast<unsigned>(lost), lost == 1 ? "" : "s", lost == 1 ? "was" : "were");
    return text;
}

namespace {

// Any value other than none, CRC or XOR is named unknown.
const char* checksumKindName(uint32_t kind)
{
    switch (kind) {
    case CHECKSUM_NONE:
        return "none";
    case CHECKSUM_CRC:
        return "CRC";
    case CHECKSUM_XOR:
        return "XOR";
    default:
        return "unknown";
    }
}

} // namespace

std::optional<std::string> checksumKindNote(uint8_t storedKind, CHECKSUM_TYPE used)
{
    if (storedKind == used)
        return std::nullopt;
    return std::string("The project read stores the checksum kind ") + checksumKindName(storedKind)
        + ", but this panel answered with " + checksumKindName(used) + ".";
}

void applyDecodedProject(DecodedPanelProject&& decoded, CQVRProApp& app)
{
    // The attributes are always replaced; the messages are copied one by one into the project's
    // own list.
    app.GetSystemAttributes() = decoded.systemAttributes;
    if (decoded.hasMessages) {
        CMessageList& messages = app.GetMessages();
        messages.RemoveAll();
        for (const CMessage& message : decoded.messages.Messages())
            messages.Add(message);
        messages.ClearCurrent();
    }
    if (decoded.hasTimeOfDay)
        app.GetTodMessages() = decoded.timeOfDay;
}

} // namespace qvr
