// The bytes a project travels in, and their decoding when read back.
#include "panelops/PanelRecords.h"
#include "panelops/PanelReadBack.h"
#include "panelops/TransferVerify.h"
#include "tests/transfer/TransferFixture.h"

#include <gtest/gtest.h>

using namespace qvr;
using namespace qvr::test;
using Bytes = std::vector<uint8_t>;

namespace {

// Filling the block with 0x80 + i makes each byte distinct. This shows the 64-byte block lands
// unchanged at offsets 7 to 70, after a zero byte, the 32-bit value and the 16-bit value, all
// big-endian, and before the kind 3, a 0x01 byte and the last 16-bit value.
TEST(PanelRecords, SystemAttributesRecordLaysOutItsSeventyFiveBytes)
{
    SystemAttributesBlock block;
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(0x80 + i);
    const Bytes r = panelrecord::systemAttributesRecord(block, 0x01020304, 0x0506, 3, 0x0708);
    ASSERT_EQ(r.size(), 75u);
    EXPECT_EQ(Bytes(r.begin(), r.begin() + 7), (Bytes {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06}));
    EXPECT_EQ(Bytes(r.begin() + 7, r.begin() + 71), Bytes(block.begin(), block.end()));
    EXPECT_EQ(Bytes(r.begin() + 71, r.end()), (Bytes {3, 0x01, 0x07, 0x08}));
}

// totalSize adds 6 bytes per message to a fixed 70 plus the image bytes, so 3 messages with 100
// image bytes need 188.
TEST(PanelRecords, PanelKindAndTotalSize)
{
    EXPECT_EQ(panelrecord::panelKindFor(UNITTYPE_QVRA), 2);
    EXPECT_EQ(panelrecord::panelKindFor(UNITTYPE_QVRB), 2);
    EXPECT_EQ(panelrecord::panelKindFor(UNITTYPE_QVRC), 3);
    EXPECT_EQ(panelrecord::panelKindFor(UNITTYPE_QVRD_GE), 3);
    EXPECT_EQ(panelrecord::totalSize(0, 0), 70u);
    EXPECT_EQ(panelrecord::totalSize(3, 100), 3u * 6 + 70 + 100);
}

// A record is 0x01, the big-endian number and then the image. The image's first byte, 12, limits
// the copy, so the record is 3 + 12 = 15 bytes even after a 13th byte is appended.
TEST(PanelRecords, MessageRecordCarriesTheImageUpToItsLengthByte)
{
    Bytes image(12, 0x41);
    image[0] = 12;
    const Bytes r = panelrecord::messageRecord(0x1234, image);
    ASSERT_EQ(r.size(), 15u);
    EXPECT_EQ(Bytes(r.begin(), r.begin() + 3), (Bytes {0x01, 0x12, 0x34}));
    image.push_back(0x99); // bytes past the length byte's count stay behind
    EXPECT_EQ(panelrecord::messageRecord(0x1234, image).size(), 15u);
    EXPECT_EQ(panelrecord::endRecord(), Bytes {0xFF});
}

// The block is a panel-form table with one entry, and the request appends five zero bytes after
// it.
TEST(PanelRecords, TimeOfDayRequestIsTheBlockAndFiveZeroBytes)
{
    const Bytes block {1, 1, 0, 0, 0, 0x01, 0x2C, 6, 1, 8, 0, 6, 30, 17, 30};
    Bytes expected = block;
    expected.insert(expected.end(), 5, 0);
    EXPECT_EQ(panelrecord::timeOfDayRequest(block), expected);
}

// Panel numbering 0 and 1 become 1 and 2, and every other value checked, up to 255, becomes 0.
TEST(PanelRecords, ChecksumKindFromThePanelsNumbering)
{
    const std::pair<uint8_t, uint8_t> cases[] = {{0, 1}, {1, 2}, {2, 0}, {3, 0}, {255, 0}};
    for (const auto& [panel, program] : cases)
        EXPECT_EQ(panelrecord::checksumKindFromPanel(panel), program) << int(panel);
}

// A 237-byte image passes the sending limit, while a 238-byte image is refused with a text that
// starts with its number; rfind at position 0 tests that prefix. With a limit of 255 the 238-byte
// image passes, but a 260-byte image is still refused.
TEST(PanelProjectImageTest, RefusesOnlyImagesThatCannotTravelWhole)
{
    PanelProjectImage image;
    image.messages.push_back({1, Bytes(237, 0)});
    image.messages[0].image[0] = 237;
    EXPECT_EQ(findUnsendableMessage(image, kMaxSendableImage), std::nullopt);
    image.messages.push_back({2, Bytes(238, 0)});
    image.messages[1].image[0] = 238;
    ASSERT_TRUE(findUnsendableMessage(image, kMaxSendableImage).has_value());
    EXPECT_EQ(findUnsendableMessage(image, kMaxSendableImage)->rfind("Message 2 ", 0), 0u);
    EXPECT_EQ(findUnsendableMessage(image, 255), std::nullopt); // fits a tape record
    image.messages.push_back({3, Bytes(260, 0)}); // too long for its length byte
    EXPECT_EQ(findUnsendableMessage(image, 255)->rfind("Message 3 ", 0), 0u);
}

// The reply carries checksum kind 0 and decodes to 1, matching checksumKindFromPanel's mapping of
// 0 to 1. The reply needs 7 header bytes plus 64 block bytes, 71 in all. At 70 bytes decoding
// fails and leaves the attributes as they were.
TEST(PanelReadBackTest, AttributesReplyConvertsTheChecksumKindAndNeedsTheWholeBlock)
{
    CSystemAttributes original;
    original.blinkOnInterval = 33;
    original.ciChecksum = 0;
    const Bytes reply
        = panelrecord::systemAttributesRecord(original.Serialize(), 70, 0, panelrecord::kPanelKindLater, 0);
    CSystemAttributes decoded;
    decoded.blinkOffInterval = 99; // reset to the defaults first
    std::string error;
    ASSERT_TRUE(decodeSystemAttributesReply(reply, decoded, error));
    EXPECT_EQ(decoded.blinkOnInterval, 33);
    EXPECT_EQ(decoded.blinkOffInterval, CSystemAttributes().blinkOffInterval);
    EXPECT_EQ(decoded.ciChecksum, 1);

    const CSystemAttributes before = decoded;
    EXPECT_FALSE(decodeSystemAttributesReply(Bytes(reply.begin(), reply.begin() + 70), decoded, error));
    EXPECT_EQ(error, "The panel's system attributes reply holds 70 bytes; at least 71 are needed.");
    EXPECT_EQ(decoded, before);
}

struct MemoryCase {
    const char* name;
    Bytes memory;
    size_t records; // or, when error is set, the failure
    const char* error;
};

class MessageMemory : public testing::TestWithParam<MemoryCase> { };

// Each record is a 2-byte big-endian number followed by an image whose first byte counts the
// image, itself included.
TEST_P(MessageMemory, SplitsIntoRecordsOrNamesTheDamage)
{
    const MemoryCase& c = GetParam();
    std::string error;
    const auto records = splitMessageMemory(c.memory, error);
    if (c.error == nullptr) {
        ASSERT_TRUE(records.has_value()) << error;
        EXPECT_EQ(records->size(), c.records);
    } else {
        EXPECT_FALSE(records.has_value());
        EXPECT_EQ(error, c.error);
    }
}

// In TwoRecords, number 1 carries 2 image bytes and number 2 carries 1. A single leftover byte,
// too short to be a number, is ignored, but a full number with nothing after it is cut short at
// its own offset, 3. A length of 0 also counts as cut short. Each offset names where the bad
// record starts.
INSTANTIATE_TEST_SUITE_P(Cases, MessageMemory,
    testing::Values(MemoryCase {"Empty", {}, 0, nullptr},
        MemoryCase {"TwoRecords", {0, 1, 2, 0xAA, 0, 2, 1}, 2, nullptr},
        MemoryCase {"TrailingByteIgnored", {0, 1, 1, 0x55}, 1, nullptr},
        MemoryCase {"ImageCutShort", {0, 1, 3, 0xAA}, 0,
            "The panel's message memory cannot be read at byte 0: the record is cut short."},
        MemoryCase {"NumberWithoutLength", {0, 1, 1, 0, 2}, 0,
            "The panel's message memory cannot be read at byte 3: the record is cut short."},
        MemoryCase {"LengthZero", {0, 1, 0}, 0,
            "The panel's message memory cannot be read at byte 0: the record is cut short."}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

// Message 9 goes first with only its length byte 1, followed by every record of a full project.
// Decoding must give one more message than was sent, and message 9 must equal an empty plain
// message.
TEST(PanelReadBackTest, MessagesDecodeWithLengthOneGivingAnEmptyMessage)
{
    const PanelProjectImage sent = [] {
        CQVRProApp app;
        fillProject(app);
        return buildPanelProjectImage(app);
    }();
    Bytes memory {0x00, 0x09, 0x01}; // message 9: its length byte alone
    for (const auto& r : sent.messages) {
        memory.push_back(static_cast<uint8_t>(r.number >> 8));
        memory.push_back(static_cast<uint8_t>(r.number));
        memory.insert(memory.end(), r.image.begin(), r.image.end());
    }
    CMessageList list;
    std::string error;
    ASSERT_TRUE(decodeMessageMemory(memory, UNITTYPE_QVRC, list, error)) << error;
    ASSERT_EQ(list.GetCount(), sent.messages.size() + 1);
    EXPECT_TRUE(*list.PeekByNumber(9) == plainMessage(9, ""));

    // The same number twice, and a number the database cannot hold, are named.
    Bytes twice {0x00, 0x09, 0x01, 0x00, 0x09, 0x01};
    EXPECT_FALSE(decodeMessageMemory(twice, UNITTYPE_QVRC, list, error));
    EXPECT_EQ(
        error, "The panel's message memory cannot be read at byte 3: the message number appears twice.");
    EXPECT_FALSE(decodeMessageMemory(Bytes {0xFF, 0xFF, 0x01}, UNITTYPE_QVRC, list, error));
    EXPECT_EQ(
        error, "The panel's message memory cannot be read at byte 0: the message number is out of range.");
}

// The reply's third byte is the flag and the next two bytes are a big-endian number. In both short
// cases the enabled state follows the number rather than the flag. The longer reply is read as a
// table with one entry, message 300 ending at 17:30.
TEST(PanelReadBackTest, TimeOfDayFlagFollowsTheDefaultNumber)
{
    CTodMessageList list;
    decodeTimeOfDayReply(Bytes {0, 0, 0, 0x01, 0x2C}, list); // flag clear, number 300
    EXPECT_TRUE(list.IsDefaultMessageEnabled());
    EXPECT_EQ(list.GetDefaultMessageNumber(), 300);
    decodeTimeOfDayReply(Bytes {0, 0, 1, 0, 0}, list); // flag set, number 0
    EXPECT_FALSE(list.IsDefaultMessageEnabled());
    decodeTimeOfDayReply(Bytes {1, 1, 0, 0, 0, 0x01, 0x2C, 6, 1, 8, 0, 6, 30, 17, 30}, list);
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.GetAt(0)->GetMessageNumber(), 300);
    EXPECT_EQ(list.GetAt(0)->GetEndHour(), 17);
}

// The panel's memory is built from the sent records, each number first, so nothing differs. Each
// change is then applied to a fresh copy and must produce exactly its own text.
TEST(TransferVerifyTest, NamesTheFirstDifference)
{
    PanelProjectImage sent;
    sent.messages = {{1, {2, 0x41}}, {5, {2, 0x42}}};
    sent.timeOfDayBlock = {0, 0, 0, 0, 0};
    PanelReadBack panel;
    panel.systemAttributesReply = sent.systemAttributesRecord();
    panel.messageMemory = {0, 1, 2, 0x41, 0, 5, 2, 0x42};
    panel.timeOfDayReply = sent.timeOfDayBlock;
    EXPECT_EQ(firstTransferDifference(sent, panel), std::nullopt);

    struct Change {
        std::function<void(PanelReadBack&)> apply;
        const char* text;
    };
    // Byte 7 + 18 is byte 18 of the block, past the 7-byte header. Memory byte 7 is byte 1 of
    // message 5's image, after message 1's 4 bytes and message 5's 2-byte number.
    const Change changes[] = {
        {[](PanelReadBack& p) { p.systemAttributesReply[7 + 18] = 9; },
            "The system attributes block differs at byte 18: sent 0x00, panel 0x09."},
        {[](PanelReadBack& p) { p.messageMemory.resize(4); }, "Message 5 is missing on the panel."},
        // The panel's own count tells a message the read lost from one the panel lacks.
        {[](PanelReadBack& p) {
             p.messageMemory.resize(4);
             p.statusId = StatusId {.totalMessages = 1};
         },
            "Message 5 is missing on the panel."},
        {[](PanelReadBack& p) {
             // Dropping message 1's 4 bytes while the panel reports 2 messages marks message 1 as
             // lost in the read rather than absent from the panel.
             p.messageMemory.erase(p.messageMemory.begin(), p.messageMemory.begin() + 4);
             p.statusId = StatusId {.totalMessages = 2};
         },
            "Message 1 could not be read back: the panel reports 2 messages, and 1 were read."},
        {[](PanelReadBack& p) {
             p.messageMemory.insert(p.messageMemory.end(), {0, 7, 1});
         },
            "Message 7 is on the panel but was not sent."},
        {[](PanelReadBack& p) { p.messageMemory[7] = 0x43; },
            "Message 5 differs at byte 1: sent 0x42, panel 0x43."},
        {[](PanelReadBack& p) { p.timeOfDayReply.push_back(0); },
            "The time-of-day block differs in length: sent 5 bytes, panel 6 bytes."},
    };
    for (const Change& change : changes) {
        PanelReadBack changed = panel;
        change.apply(changed);
        EXPECT_EQ(firstTransferDifference(sent, changed), std::optional<std::string>(change.text));
    }
}

} // namespace
