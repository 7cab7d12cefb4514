/*
 * Checks decodeMessageImage, which reads a message's byte image back into a CMessage under a given
 * master unit type. The first byte is the image's total length, the header bytes follow as their
 * bits announce, and the text comes last. A refused image must leave the message exactly as it
 * was, while an accepted one sets the text, attributes, chain list and data log command and keeps
 * the caller's number. announcedHeaderLength and decodeAttributesHeader, the header-only steps,
 * are checked on their own, and images are printed with hex on failure.
 */
#include "ImageTestSupport.h"
#include "message/MessageImage.h"

#include <gtest/gtest.h>

using namespace qvr;
using namespace qvr::test;

namespace {

// Starts from message number 42 so tests can see that the number survives; EXPECT rather than
// ASSERT lets a failed decode still return the message for the other checks.
CMessage decode(const Bytes& image, ENUM_UNITTYPE_MAIN master = UNITTYPE_QVRC)
{
    CMessage message;
    message.SetNumber(42);
    EXPECT_TRUE(decodeMessageImage(image, message, master)) << hex(image);
    return message;
}

TEST(ImageDecode, RefusesImagesThatAreNotWhatTheyClaim)
{
    // Each image here must be refused: the empty one, a length byte that does not match the size,
    // or a header that announces bytes the image lacks.
    const std::vector<Bytes> refused {
        {}, {0x05, 0x01, 0x00, 'A'}, // length byte says one more
        {0x03, 0x01, 0x00, 'A'}, // and one fewer
        {0x03, 0x01, 0x40}, // scrolling announced, no scroll byte
        {0x04, 0x01, 0x40, 0x80}, // rate announced, no rate byte
        {0x03, 0x01, 0x02}, // dataset byte missing
        {0x04, 0x01, 0x20, 0x11}, // half an address
    };
    for (const Bytes& image : refused) {
        // A text and an attribute that differ from the defaults make any partial write by a
        // refused decode show in the comparison below.
        CMessage message = messageWithText("KEEP\xFF");
        message.GetAttributes().SetCenter(true);
        const CMessage before = message;
        EXPECT_FALSE(decodeMessageImage(image, message, UNITTYPE_QVRC)) << hex(image);
        EXPECT_EQ(message, before) << hex(image);
    }
}

TEST(ImageDecode, LengthByteAloneIsAnEmptyPlainMessage)
{
    // A single byte with length 1 has no header and no text; it decodes as a single line end with
    // default attributes.
    const CMessage message = decode({0x01});
    EXPECT_EQ(message.GetText(), "\xFF");
    EXPECT_EQ(message.GetAttributes(), CMessageAttributes());
    EXPECT_EQ(message.GetNumber(), 42) << "the number is the caller's";
}

TEST(ImageDecode, OptionsNotCarriedAreOffAndNumbersKeepTheirDefaults)
{
    // Byte A without its "byte B follows" bit: one header byte, and Clear Display from bit 6.
    CMessage message = decode({0x04, 0x50, 'A', 0xFF});
    // Four bytes with length 4: header 0x50, the text A and one line end; the scroll direction,
    // rate and rows it does not carry keep their defaults.
    const CMessageAttributes& a = message.GetAttributes();
    EXPECT_TRUE(a.GetCenter());
    EXPECT_FALSE(a.GetClearDisplay());
    EXPECT_TRUE(a.GetScrollLeft());
    EXPECT_EQ(a.GetScrollRate(), 1);
    EXPECT_EQ(a.GetUpperRow(), 1);
    EXPECT_EQ(a.GetLowerRow(), 4);
    EXPECT_EQ(message.GetText(), "A\xFF");
}

TEST(ImageDecode, ScrollLinesFromTheLineBits)
{
    // Upwards with no line bit and no rate byte: lines 1 and 1, the panel's own rate.
    CMessage up = decode({0x05, 0x01, 0x40, 0x01, 0xFF});
    // Five bytes and no rate byte after the scroll byte, so the rate reads 0.
    EXPECT_FALSE(up.GetAttributes().GetScrollLeft());
    EXPECT_EQ(up.GetAttributes().GetTopLine(), 1);
    EXPECT_EQ(up.GetAttributes().GetBottomLine(), 1);
    EXPECT_EQ(up.GetAttributes().GetScrollRate(), 0);

    // Upwards over lines 2..3, given as the lowest and highest bit.
    CMessage span = decode({0x06, 0x01, 0x40, 0x99, 0x07, 0xFF});
    // Six bytes; the last header byte gives the rate 7.
    EXPECT_EQ(span.GetAttributes().GetTopLine(), 2);
    EXPECT_EQ(span.GetAttributes().GetBottomLine(), 3);
    EXPECT_EQ(span.GetAttributes().GetScrollRate(), 7);

    // Left: the highest line bit wins.
    CMessage left = decode({0x06, 0x01, 0x40, 0xE2 | 0x04, 0x0A, 0xFF});
    EXPECT_TRUE(left.GetAttributes().GetScrollLeft());
    EXPECT_TRUE(left.GetAttributes().GetRepeatScrolling());
    EXPECT_EQ(left.GetAttributes().GetScrollLine(), 4);
}

TEST(ImageDecode, DataLogCommandAndTrailingLineEndsLeaveTheText)
{
    CMessage message = decode({0x0B, 0x01, 0x00, '#', '$', 'C', 'A', 'B', 0xFF, 0xFF, 0xFF});
    // Eleven bytes: "#$C" becomes data log command 3 and leaves the text, and the three trailing
    // line ends become one; the encoder likewise writes command 2 as "#$B".
    EXPECT_EQ(message.GetDataLogCommand(), 3);
    EXPECT_EQ(message.GetText(), "AB\xFF");

    // "#$J" is no command, and text without a line end gets one.
    CMessage other = decode({0x06, 0x01, 0x00, '#', '$', 'J'});
    EXPECT_EQ(other.GetDataLogCommand(), 0);
    EXPECT_EQ(other.GetText(), "#$J\xFF");
}

// One frame-code case: the master type, whether the image addresses slaves, the two row digits
// written into the code, and what the decoder should make of them.
struct FrameCase {
    const char* name;
    ENUM_UNITTYPE_MAIN master;
    bool slaves;
    char upper;
    char lower;
    bool frameOn;
    uint16_t upperRow;
    uint16_t lowerRow;
    bool codeStaysInText;
};

class FrameTable : public ::testing::TestWithParam<FrameCase> { };

TEST_P(FrameTable, FrameCodeOnlyForSlavesOfAFrameMaster)
{
    const FrameCase& c = GetParam();
    // The six-byte frame code; only the two row digits vary.
    const Bytes code {0x1B, 'F', '0', static_cast<uint8_t>(c.upper), '0', static_cast<uint8_t>(c.lower)};
    // A length placeholder, then the header with 0x20 set only when slaves are addressed, followed
    // by two address bytes.
    Bytes image {0x00, 0x01, static_cast<uint8_t>(c.slaves ? 0x20 : 0x00)};
    if (c.slaves)
        image.insert(image.end(), {0x01, 0x10});
    image.insert(image.end(), code.begin(), code.end());
    image.insert(image.end(), {'X', 0xFF, 0xFF});
    // The length byte is the final size: 3 header, 2 address, 6 code and 3 text bytes make 14 with
    // slaves, and 12 without.
    image[0] = static_cast<uint8_t>(image.size());

    const CMessage message = decode(image, c.master);
    CMessageAttributes a = message.GetAttributes();
    EXPECT_EQ(a.GetFrameRowsEnabled(c.master), c.frameOn);
    EXPECT_EQ(a.GetUpperRow(), c.upperRow);
    EXPECT_EQ(a.GetLowerRow(), c.lowerRow);
    const std::string codeText(code.begin(), code.end());
    // The two line ends after X reduce to one; the code stays in the text only where it is not
    // read as frame rows.
    EXPECT_EQ(message.GetText(), (c.codeStaysInText ? codeText : "") + "X\xFF");
}

// On a QVRF with slaves the code sets the rows, and digits outside 1 to 8 read as 1; without
// slaves, or on a QVRB or QVRA, frame rows stay off and the code text is kept, though a QVRB still
// takes rows 2 and 6.
INSTANTIATE_TEST_SUITE_P(Masters, FrameTable,
    ::testing::Values(FrameCase {"Rows2To6", UNITTYPE_QVRF, true, '2', '6', true, 2, 6, false},
        FrameCase {"DigitsOutside1To8ReadAs1", UNITTYPE_QVRF, true, '9', '0', true, 1, 1, false},
        FrameCase {"NotForSlavesIsText", UNITTYPE_QVRF, false, '2', '6', false, 1, 4, true},
        FrameCase {"QvrbKeepsTheCodeAsText", UNITTYPE_QVRB, true, '2', '6', false, 2, 6, true},
        FrameCase {"QvraHasNoSlaves", UNITTYPE_QVRA, true, '2', '6', false, 1, 4, true}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(ImageDecode, ChainedNumbersLowByteFirst)
{
    // Seven bytes: 0x01 0x00 is 1 and 0x2C 0x01 is 300, low byte first; the lone last byte is
    // dropped and the text stays empty.
    const CMessage message = decode({0x07, 0xC0, 0x01, 0x00, 0x2C, 0x01, 0x09});
    EXPECT_TRUE(message.GetAttributes().GetChained());
    EXPECT_FALSE(message.GetAttributes().GetChainRepeat());
    EXPECT_FALSE(message.GetAttributes().GetClearDisplay());
    EXPECT_EQ(message.GetChainList(), (std::vector<uint16_t> {1, 300})) << "an odd last byte is no number";
    EXPECT_EQ(message.GetText(), "");
}

TEST(ImageDecode, MasterRulesApplyToWhatIsRead)
{
    // Alarm, slaves and log under a QVRA; dataset keys under a QVRC.
    const CMessage qvra = decode({0x07, 0x01, 0xA4, 0x11, 0x30, 'A', 0xFF}, UNITTYPE_QVRA);
    CMessageAttributes expected;
    expected.SetTargetGroup(3); // read before the rules turned "on slaves" off
    expected.SetTargetUnit(17);
    EXPECT_EQ(qvra.GetAttributes(), expected) << "the stored values are forced, not only the getters";

    // Under a QVRC the dataset byte is read, but no key ends up disabled, checked as a QVRD would
    // see it.
    const CMessage qvrc = decode({0x06, 0x01, 0x02, 0x0F, 'A', 0xFF}, UNITTYPE_QVRC);
    CMessageAttributes c = qvrc.GetAttributes();
    for (int dataset = 1; dataset <= 4; ++dataset)
        EXPECT_FALSE(c.GetDatasetKeyDisabled(dataset, UNITTYPE_QVRD));
}

TEST(ImageDecode, HeaderLengthAsItsBitsAnnounce)
{
    // 0x80 alone is one header byte, and 0x01 means a second byte even before it is present; flags
    // in that byte add the bytes they announce: 0x40 a scroll byte, 0x80 in the scroll byte a rate
    // byte, 0x20 two address bytes, 0x02 a dataset byte. So 0x22 gives 2 + 2 + 1 = 5, and 0x60
    // with 0x80 gives 2 + 1 + 1 + 2 = 6.
    EXPECT_EQ(announcedHeaderLength(Bytes {0x80}), 1u);
    EXPECT_EQ(announcedHeaderLength(Bytes {0x01}), 2u);
    EXPECT_EQ(announcedHeaderLength(Bytes {0x01, 0x00}), 2u);
    EXPECT_EQ(announcedHeaderLength(Bytes {0x01, 0x02}), 3u);
    EXPECT_EQ(announcedHeaderLength(Bytes {0x01, 0x40}), 3u);
    EXPECT_EQ(announcedHeaderLength(Bytes {0x01, 0x40, 0x80}), 4u);
    EXPECT_EQ(announcedHeaderLength(Bytes {0x01, 0x60, 0x80}), 6u);
    EXPECT_EQ(announcedHeaderLength(Bytes {0x01, 0x22}), 5u);
}

TEST(ImageDecode, AttributesHeaderKeepsTheFrameRows)
{
    CMessageAttributes defaults;
    defaults.SetFrameRowsEnabled(true);
    defaults.SetUpperRow(2);
    defaults.SetLowerRow(7);
    // A header that carries no frame rows leaves the rows already in the attributes untouched.
    EXPECT_TRUE(decodeAttributesHeader(Bytes {0x03, 0x11, 0x10}, defaults, UNITTYPE_QVRF));
    EXPECT_TRUE(defaults.GetCenter());
    EXPECT_TRUE(defaults.GetBlink());
    EXPECT_TRUE(defaults.GetFrameRowsEnabled(UNITTYPE_QVRF));
    EXPECT_EQ(defaults.GetUpperRow(), 2);
    EXPECT_EQ(defaults.GetLowerRow(), 7);

    const CMessageAttributes before = defaults;
    // Refused: a length of 4 over three bytes, and a fourth byte the header does not announce;
    // after both the attributes are unchanged.
    EXPECT_FALSE(decodeAttributesHeader(Bytes {0x04, 0x01, 0x00}, defaults, UNITTYPE_QVRF));
    EXPECT_FALSE(decodeAttributesHeader(Bytes {0x04, 0x01, 0x00, 0x00}, defaults, UNITTYPE_QVRF))
        << "a byte the header does not announce";
    EXPECT_EQ(defaults, before);
}

} // namespace
