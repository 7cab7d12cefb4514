/*
 * Checks the message interchange text format end to end. writeMesFile turns a project header,
 * network, system attributes and message list into CR LF lines, and readMesFile parses such text
 * into MesContent. The read returns a result with an ok flag and a list of error strings. linesOf
 * splits the written text and expects every line to end in CR LF, Project bundles the four writer
 * inputs, and richProject fills a list with scrolling, slave-targeted, data-logged and chained
 * messages. The cases cover the empty layout of each master family, the cut into 32-byte records,
 * round trips, the checksum-kind mapping on read, rejected headers and reading past bad records.
 */
#include "interchange/Q7t31MesFile.h"
#include "interchange/Q7t31Record.h"
#include "interchange/Q7t31Texts.h"
#include "message/MessageImageBuilder.h"
#include "project/Network.h"
#include "project/ProjectHeader.h"
#include "project/SystemAttributesLayout.h"
#include "tests/support/TestMessages.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace qvr::q7t31;
using qvr::test::message;

namespace {

// Returns the lines without their CR LF. Empty text gives no lines, and a last piece with no CR LF
// fails the expectation and is left out.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find("\r\n", pos);
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        // The break matters: with end at npos, end + 2 wraps to 1, and the loop would start over
        // near the front.
        if (end == std::string::npos)
            break;
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

// Default-constructed members make an empty project, and the default master writes the "*0301"
// start line, as the first case shows.
struct Project {
    CProjectHeader header;
    CNetwork network;
    CSystemAttributes attributes;
    CMessageList messages;

    std::string write() const { return writeMesFile(header, network, attributes, messages); }
};

// A project whose messages use most of what an image can carry.
Project richProject(ENUM_UNITTYPE_MAIN master)
{
    Project p;
    p.header.SetMasterModel(master, 0);
    // The literal is split after each escape byte 0x1B because a hex escape swallows every hex
    // digit after it. Unsplit, the 0x1B, C and 2 would merge into one oversized escape instead of
    // three characters.
    p.messages.Add(message(0,
        "\x1b"
        "C2HELLO\xFF"
        "\x1b"
        "1WORLD\xFF"));
    // Sixty characters plus the final 0xFF make a long text. Scrolling, rate 7, repeat and blink
    // set several attribute fields at once.
    CMessage scrolling = message(42, std::string(60, 'S') + "\xFF");
    scrolling.GetAttributes().SetScrollingEnabled(true);
    scrolling.GetAttributes().SetScrollRate(7);
    scrolling.GetAttributes().SetRepeatScrolling(true);
    scrolling.GetAttributes().SetBlink(true);
    p.messages.Add(scrolling);
    // This text carries bytes above 0x7F. The message also sets the slave display, group and unit
    // targets and a data log command, so those fields go through the image too.
    CMessage slaves = message(1000, "\x81\x81\x81\x81\x81 \x85\x86\xFF");
    slaves.GetAttributes().SetDisplayOnSlaves(true);
    slaves.GetAttributes().SetTargetGroup(3);
    slaves.GetAttributes().SetTargetUnit(4095);
    slaves.SetDataLogCommand(4);
    p.messages.Add(slaves);
    // The chained message has no text, only a chain of the three other numbers. 65534 is the
    // highest number a message may take, as the renumber case in the message list tests shows.
    CMessage chained;
    chained.SetNumber(65534);
    chained.GetAttributes().SetChained(true);
    chained.GetAttributes().SetChainRepeat(true);
    chained.SetChainList({0, 42, 1000});
    p.messages.Add(chained);
    return p;
}

} // namespace

TEST(Q7t31MesFile, EmptyProjectOfEachFamily)
{
    Project family2;
    const auto lines2 = linesOf(family2.write());
    // Family two writes six lines: the start line, the ':' line, the "#FFFF" header of the system
    // attribute block, two attribute records at addresses 0x0000 and 0x0020 each with count 0x20,
    // and the end line.
    ASSERT_EQ(lines2.size(), 6u);
    EXPECT_EQ(lines2[0], "*0301");
    EXPECT_EQ(lines2[1], ":0000004600000000");
    EXPECT_EQ(lines2[2], "#FFFF");
    EXPECT_EQ(lines2[3].substr(0, 7), ";200000");
    EXPECT_EQ(lines2[4].substr(0, 7), ";200020");
    // Record length: ';' plus two count digits plus four address digits is 7, the 32 bytes take 64
    // hex digits, and the checksum takes 4, for 75 characters.
    EXPECT_EQ(lines2[3].size(), 7u + 64 + 4);
    // The end line ends in 0000 here, in 0001 after one message record and in 0002 after two. In
    // these cases it counts message records only, not the attribute block's.
    EXPECT_EQ(lines2[5], ";000000");

    Project family1;
    // A QVRA master switches to the other family: 20 bytes of 0x7F before "*0203", a shorter ':'
    // line, and "#FFFF" in front of each attribute record. That is why this family has one line
    // fewer.
    family1.header.SetMasterModel(UNITTYPE_QVRA, 0);
    const auto lines1 = linesOf(family1.write());
    ASSERT_EQ(lines1.size(), 5u);
    EXPECT_EQ(lines1[0], std::string(20, '\x7F') + "*0203");
    EXPECT_EQ(lines1[1], ":004600000000");
    EXPECT_EQ(lines1[2].substr(0, 12), "#FFFF;200000");
    EXPECT_EQ(lines1[3].substr(0, 12), "#FFFF;200020");
    EXPECT_EQ(lines1[4], ";000000");
}

TEST(Q7t31MesFile, ImagesAreCutIntoRecordsOf32Bytes)
{
    Project p;
    qvr::MessageImageBuilder builder(p.header, p.network);
    // Find texts whose images are exactly 32 and 33 bytes long.
    for (const size_t want : {size_t {32}, size_t {33}}) {
        p.messages.RemoveAll();
        for (size_t n = 1; n < 60; ++n) {
            const CMessage m = message(5, std::string(n, 'X') + "\xFF");
            if (builder.imageLength(m) == want) {
                p.messages.Add(m);
                break;
            }
        }
        ASSERT_EQ(p.messages.GetCount(), 1u) << want;
        const auto lines = linesOf(p.write());
        // The first five entries are the start, the ':' line, "#FFFF" and the two attribute
        // records. The message header comes next, with the number 5 as four hex digits.
        EXPECT_EQ(lines[5], "#0005");
        // A 32-byte image fills one record at address 0. One byte more spills into a second record
        // at 0x0020 with count 01.
        if (want == 32) {
            EXPECT_EQ(lines[6].substr(0, 7), ";200000");
            EXPECT_EQ(lines[7], ";000001");
        } else {
            EXPECT_EQ(lines[6].substr(0, 7), ";200000");
            EXPECT_EQ(lines[7].substr(0, 7), ";010020");
            EXPECT_EQ(lines[8], ";000002");
        }
    }
}

TEST(Q7t31MesFile, RoundTripOfBothFamiliesTranslatesOnlyTheChecksumKind)
{
    for (const ENUM_UNITTYPE_MAIN master : {UNITTYPE_QVRB, UNITTYPE_QVRC}) {
        // For each master the project goes through a write and then a read, and everything is
        // expected back unchanged except the checksum-kind byte.
        Project p = richProject(master);
        auto block = p.attributes.Serialize();
        block[qvr::sysattr::kCiChecksum] = 1; // CRC as held
        // A nonzero byte elsewhere in the block shows that the other attribute bytes pass through
        // untouched.
        block[qvr::sysattr::kPlcBytes53] = 0x5A;
        p.attributes.Deserialize(block);

        MesContent back;
        const MesReadResult result = readMesFile(p.write(), back);
        ASSERT_TRUE(result.ok) << master;
        // result.messages holds the error strings, so an empty list means a read without errors.
        EXPECT_TRUE(result.messages.empty());
        EXPECT_EQ(back.masterMainType, master);
        auto expected = block;
        expected[qvr::sysattr::kCiChecksum] = 2; // read back as XOR
        EXPECT_EQ(back.systemAttributes.Serialize(), expected);
        ASSERT_EQ(back.messages.GetCount(), p.messages.GetCount());
        for (const CMessage& m : p.messages.Messages()) {
            const CMessage* read = back.messages.PeekByNumber(m.GetNumber());
            ASSERT_NE(read, nullptr) << m.GetNumber();
            // The read message is compared with the original after the master's rules are applied,
            // because that is the form the reader is expected to return.
            CMessage coerced = m;
            coerced.GetAttributes().ApplyMasterRules(master);
            EXPECT_TRUE(*read == coerced) << "message " << m.GetNumber() << " under master " << master;
        }
    }
}

TEST(Q7t31MesFile, ChecksumKindTranslationOnRead)
{
    // Each pair is the held byte and what a write then a read gives back: 0 to 1, 1 to 2, 2 to 0,
    // and the other values tried, 7 and 255, to 0.
    const std::pair<uint8_t, uint8_t> cases[] = {{0, 1}, {1, 2}, {2, 0}, {7, 0}, {255, 0}};
    for (const auto& [file, program] : cases) {
        Project p;
        auto block = p.attributes.Serialize();
        block[qvr::sysattr::kCiChecksum] = file;
        p.attributes.Deserialize(block);
        MesContent back;
        ASSERT_TRUE(readMesFile(p.write(), back).ok);
        EXPECT_EQ(back.systemAttributes.Serialize()[qvr::sysattr::kCiChecksum], program) << int(file);
    }
}

TEST(Q7t31MesFile, RejectsBadStartAndAttributeLines)
{
    // A minimal family-two attribute section: "#FFFF", then two records with count 00 at addresses
    // 0x0000 and 0x0020, then the end line.
    const std::string attrs2 = "#FFFF\r\n;0000000000\r\n;0000200000\r\n;000000\r\n";
    struct Case {
        std::string text;
        std::vector<std::string> messages;
    };
    // Empty and blank input fail with no error text at all, and text before '*' is a bad start.
    // Under a family-two start, each of these is an attribute error: "#FFFF" sharing a line with a
    // record, no block at all, or a message header where records belong. A family-one record
    // without its "#FFFF" prefix is one too.
    const Case cases[] = {
        {"", {}},
        {"   \r\n", {}},
        {"x*0301\r\n:0\r\n" + attrs2, {kErrStartCharacter}},
        {"*0301\r\n:0\r\n#FFFF;200000\r\n", {kErrSystemAttributes}},
        {"*0301\r\n:0\r\n", {kErrSystemAttributes}},
        {"*0301\r\n:0\r\n#FFFF\r\n#0001\r\n", {kErrSystemAttributes}},
        {std::string(20, '\x7F') + "*0203\r\n:0\r\n;200000\r\n", {kErrSystemAttributes}},
    };
    for (const auto& c : cases) {
        MesContent out;
        const auto result = readMesFile(c.text, out);
        EXPECT_FALSE(result.ok) << c.text;
        EXPECT_EQ(result.messages, c.messages) << c.text;
    }
    // Trimmed lines: "#FFFF" with blanks after it, a start line with blanks around it.
    MesContent out;
    // Each attribute record here holds only two bytes instead of 32, and the read still succeeds.
    EXPECT_TRUE(
        readMesFile("  *0301 \r\n:0\r\n#FFFF   \r\n;020000AAAA0000\r\n;020020BBBB0000\r\n;000000\r\n", out)
            .ok);
    EXPECT_EQ(out.systemAttributes.Serialize()[33], 0); // missing bytes read as zero
}

TEST(Q7t31MesFile, MessagesFromRecordsWithTheAddressZeroRuleAndWithoutEndLine)
{
    Project p;
    p.messages.Add(message(7, "ABC\xFF"));
    qvr::MessageImageBuilder builder(p.header, p.network);
    const auto image = builder.build(*p.messages.GetAt(0));
    // An attribute section of zero-count records, as in the rejection cases, is accepted, so only
    // the message records matter here.
    std::string text = "*0301\r\n:0\r\n#FFFF\r\n;0000000000\r\n;0000200000\r\n#0007\r\n";
    // A stale record at address 0 is discarded by the next one at address 0.
    text += formatDataRecord(0, std::vector<uint8_t> {1, 2, 3}) + "\r\n";
    // Message 7 ends up with only the image bytes, since this record's address 0 throws away the
    // three stale bytes.
    text += formatDataRecord(0, image) + "\r\n";
    // "#000A" is message 10 in hex. The text ends right after its record, yet the message is still
    // stored.
    text += "#000A\r\n" + formatDataRecord(0, image) + "\r\n"; // no end line: still kept
    MesContent out;
    const auto result = readMesFile(text, out);
    ASSERT_TRUE(result.ok);
    ASSERT_EQ(out.messages.GetCount(), 2u);
    // Reading decodes each image back to the text the builder started from.
    EXPECT_EQ(out.messages.PeekByNumber(7)->GetText(), "ABC\xFF");
    EXPECT_EQ(out.messages.PeekByNumber(10)->GetText(), "ABC\xFF");
}

TEST(Q7t31MesFile, BadHexPairIsReportedAndReadingGoesOn)
{
    // Message 1's record claims three bytes, but its third pair is "ZZ". Message 2's record holds
    // the single byte 05 and is followed by an end line.
    const std::string text
        = "*0301\r\n:0\r\n#FFFF\r\n;0000000000\r\n;0000200000\r\n#0001\r\n;0300000102ZZ0000\r\n"
          "#0002\r\n;0100000500\r\n;000002\r\n";
    MesContent out;
    const auto result = readMesFile(text, out);
    ASSERT_TRUE(result.ok);
    // The error is reported once, ok stays true, and reading carries on, so both messages are
    // stored.
    EXPECT_EQ(result.messages, std::vector<std::string> {kErrHexPair});
    EXPECT_EQ(out.messages.GetCount(), 2u);
}
