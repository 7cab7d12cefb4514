/*
 * Checks MessageImageBuilder byte for byte. Each table case starts from the text HI with one line
 * end, applies its options under a master type, builds against a network that holds group 3 unit
 * 17, and compares hex strings. The first byte counts the whole image, the header bytes follow,
 * and the text is padded with line ends to suit the display. Building must not touch the message's
 * attributes. Further tests cover a length past 255, the memory total over a list, and
 * encodeAttributesHeader on its own.
 */
#include "ImageTestSupport.h"
#include "message/MessageImage.h"
#include "message/MessageImageBuilder.h"
#include "project/Network.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qvr;
using namespace qvr::test;

namespace {

// Group 3 holds unit 17, an 8-line display of 30 characters.
CNetwork slaveNetwork()
{
    CNetwork network;
    network.AddGroup(CGroup(3, "PRESS SHOP", ""));
    CUnit unit(3, 17);
    unit.SetType(UNITTYPE_QVRG, 4);
    network.AddUnit(unit);
    return network;
}

// setUp changes the default message; image is the full expected output, length byte included.
struct EncodeCase {
    const char* name;
    ENUM_UNITTYPE_MAIN master;
    std::function<void(CMessage&)> setUp;
    Bytes image;
};

class EncodeTable : public ::testing::TestWithParam<EncodeCase> { };

TEST_P(EncodeTable, BuildsTheImageByteForByte)
{
    const CNetwork network = slaveNetwork();
    // The network lets the builder look up the addressed slave unit and pad for its display.
    MessageImageBuilder builder(GetParam().master, &network);
    CMessage message = messageWithText("HI\xFF");
    GetParam().setUp(message);
    // before is copied after setUp, so the comparison below checks only what build does.
    const CMessage before = message;
    EXPECT_EQ(hex(builder.build(message)), hex(GetParam().image));
    EXPECT_EQ(message.GetAttributes(), before.GetAttributes()) << "building never changes the record";
}

// Addresses the given group and unit for display on slaves.
void slaves(CMessage& m, uint16_t group, uint16_t unit)
{
    m.GetAttributes().SetDisplayOnSlaves(true);
    m.GetAttributes().SetTargetGroup(group);
    m.GetAttributes().SetTargetUnit(unit);
}

// The text HI with five line ends: the message's own plus four of padding on a master.
const Bytes kHiOnMaster {'H', 'I', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// head is taken by value and returned with tail appended.
Bytes join(Bytes head, const Bytes& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The plain case's length 0x0A is 3 header bytes plus 7 text bytes; every other case follows the
// same sum.
INSTANTIATE_TEST_SUITE_P(Options, EncodeTable,
    ::testing::Values(
        EncodeCase {"PlainOnMasterPadsToFiveLineEnds", UNITTYPE_QVRC, [](CMessage&) {}, join({0x0A, 0x01, 0x00}, kHiOnMaster)},
        EncodeCase {"NoClearDisplayCentred", UNITTYPE_QVRC,
            [](CMessage& m) {
                m.GetAttributes().SetClearDisplay(false);
                m.GetAttributes().SetCenter(true);
            },
            join({0x0A, 0x51, 0x00}, kHiOnMaster)},
        EncodeCase {"PrinterOnOneLineWithCrLf", UNITTYPE_QVRC,
            [](CMessage& m) {
                // Print options reach the header only with Send to Printer on; without it the
                // bytes match the plain case.
                m.GetAttributes().SetSendToPrinter(true);
                m.GetAttributes().SetPrintOnOneLine(true);
                m.GetAttributes().SetPrintCrLf(true);
            },
            join({0x0A, 0x2D, 0x00}, kHiOnMaster)},
        EncodeCase {"PrintOptionsNeedThePrinter", UNITTYPE_QVRC,
            [](CMessage& m) {
                m.GetAttributes().SetPrintOnOneLine(true);
                m.GetAttributes().SetPrintCrLf(true);
            },
            join({0x0A, 0x01, 0x00}, kHiOnMaster)},
        EncodeCase {"ScrollUpwardsLines1To4Rate5", UNITTYPE_QVRC,
            [](CMessage& m) {
                // Scrolling adds a scroll byte, plus a rate byte for a non-zero rate: 0x0C = 5
                // header + 7, against 0x0B = 4 + 7 when the rate is 0.
                auto& a = m.GetAttributes();
                a.SetScrollingEnabled(true);
                a.SetScrollLeft(false);
                a.SetTopLine(1);
                a.SetBottomLine(4);
                a.SetScrollRate(5);
            },
            join({0x0C, 0x01, 0x40, 0xBD, 0x05}, kHiOnMaster)},
        EncodeCase {"ScrollLeftLine2RepeatRate10", UNITTYPE_QVRC,
            [](CMessage& m) {
                auto& a = m.GetAttributes();
                a.SetScrollingEnabled(true);
                a.SetScrollLine(2);
                a.SetRepeatScrolling(true);
                a.SetScrollRate(10);
            },
            join({0x0C, 0x01, 0x40, 0xCA, 0x0A}, kHiOnMaster)},
        EncodeCase {"ScrollRate0HasNoRateByte", UNITTYPE_QVRC,
            [](CMessage& m) {
                auto& a = m.GetAttributes();
                a.SetScrollingEnabled(true);
                a.SetScrollLeft(false);
                a.SetTopLine(2);
                a.SetBottomLine(3);
                a.SetScrollRate(0);
            },
            join({0x0B, 0x01, 0x40, 0x19}, kHiOnMaster)},
        EncodeCase {"AlarmBlinkNotOnMasterLog", UNITTYPE_QVRC,
            [](CMessage& m) {
                // All four options fit in the second header byte, so the length stays 10.
                auto& a = m.GetAttributes();
                a.SetEnergizeAlarmRelay(true);
                a.SetBlink(true);
                a.SetSuppressOnMaster(true);
                a.SetLogMessage(true);
            },
            join({0x0A, 0x01, 0x9C}, kHiOnMaster)},
        EncodeCase {"DatasetKeysOnQvrd", UNITTYPE_QVRD,
            [](CMessage& m) {
                // On a QVRD, disabled keys add a dataset byte, giving 0x0B = 4 + 7; under a QVRC
                // the byte is dropped, and with scrolling on, the scroll byte replaces it.
                m.GetAttributes().SetDatasetKeyDisabled(1, true);
                m.GetAttributes().SetDatasetKeyDisabled(4, true);
            },
            join({0x0B, 0x01, 0x02, 0x09}, kHiOnMaster)},
        EncodeCase {"DatasetKeysOffUnlessQvrd", UNITTYPE_QVRC,
            [](CMessage& m) { m.GetAttributes().SetDatasetKeyDisabled(2, true); },
            join({0x0A, 0x01, 0x00}, kHiOnMaster)},
        EncodeCase {"ScrollingHidesDatasetKeys", UNITTYPE_QVRD,
            [](CMessage& m) {
                m.GetAttributes().SetDatasetKeyDisabled(2, true);
                m.GetAttributes().SetScrollingEnabled(true);
            },
            join({0x0C, 0x01, 0x40, 0x86, 0x01}, kHiOnMaster)},
        EncodeCase {"QvraDropsAlarmSlavesAndLog", UNITTYPE_QVRA,
            [](CMessage& m) {
                // A QVRA writes no alarm, log or slave address, so its image equals the plain one.
                m.GetAttributes().SetEnergizeAlarmRelay(true);
                m.GetAttributes().SetLogMessage(true);
                slaves(m, 3, 17);
            },
            join({0x0A, 0x01, 0x00}, kHiOnMaster)},
        EncodeCase {"QvrbNeverShowsOnMasterNorFrames", UNITTYPE_QVRB,
            [](CMessage& m) {
                // A QVRB writes the slave address but drops the log and frame rows; padding
                // follows the 8-line unit with 9 line ends, 0x10 = 5 + 2 + 9. Group 9 is not in
                // the network, so that case pads as on the master, 0x0C = 5 + 7.
                m.GetAttributes().SetLogMessage(true);
                m.GetAttributes().SetFrameRowsEnabled(true);
                slaves(m, 3, 17);
            },
            join({0x10, 0x01, 0x28, 0x11, 0x30, 'H', 'I'}, Bytes(9, 0xFF))},
        EncodeCase {"SlaveGroup3Unit17PadsForItsDisplay", UNITTYPE_QVRC, [](CMessage& m) { slaves(m, 3, 17); },
            join({0x10, 0x01, 0x20, 0x11, 0x30, 'H', 'I'}, Bytes(9, 0xFF))},
        EncodeCase {"UnknownSlaveUnitUsesTheGenericSlave", UNITTYPE_QVRC, [](CMessage& m) { slaves(m, 9, 1); },
            join({0x0C, 0x01, 0x20, 0x01, 0x90}, kHiOnMaster)},
        EncodeCase {"DataLogCommandThenFrameCode", UNITTYPE_QVRF,
            [](CMessage& m) {
                // On a QVRF with slaves, the data log command comes before the frame code: 0x19 =
                // 5 header + 3 + 6 + 2 + 9.
                slaves(m, 3, 17);
                m.SetDataLogCommand(2);
                m.GetAttributes().SetFrameRowsEnabled(true);
                m.GetAttributes().SetUpperRow(1);
                m.GetAttributes().SetLowerRow(4);
            },
            join({0x19, 0x01, 0x20, 0x11, 0x30, '#', '$', 'B', 0x1B, 'F', '0', '1', '0', '4', 'H', 'I'},
                Bytes(9, 0xFF))},
        EncodeCase {"FrameRowsOnlyForSlaves", UNITTYPE_QVRF,
            [](CMessage& m) { m.GetAttributes().SetFrameRowsEnabled(true); },
            join({0x0A, 0x01, 0x00}, kHiOnMaster)},
        EncodeCase {"EnoughLineEndsGetNoPadding", UNITTYPE_QVRC,
            [](CMessage& m) { m.SetText("A\xFF" "B\xFF" "C\xFF" "D\xFF" "E\xFF" "F\xFF"); },
            {0x0F, 0x01, 0x00, 'A', 0xFF, 'B', 0xFF, 'C', 0xFF, 'D', 0xFF, 'E', 0xFF, 'F', 0xFF}},
        EncodeCase {"ChainedWithoutRepeat", UNITTYPE_QVRC,
            [](CMessage& m) {
                // A chained message has no text and no line ends: the length, one header byte,
                // then each number as two bytes low first, 1 + 1 + 4 = 6.
                m.GetAttributes().SetChained(true);
                m.SetText("");
                m.SetChainList({1, 300});
            },
            {0x06, 0xC0, 0x01, 0x00, 0x2C, 0x01}},
        EncodeCase {"ChainedRepeatIgnoresOtherOptions", UNITTYPE_QVRC,
            [](CMessage& m) {
                // With repeat on, scrolling and slaves are not written: the 0x80 header and the
                // single number 5 make four bytes.
                m.GetAttributes().SetChained(true);
                m.GetAttributes().SetChainRepeat(true);
                m.GetAttributes().SetScrollingEnabled(true);
                slaves(m, 3, 17);
                m.SetChainList({5});
            },
            {0x04, 0x80, 0x05, 0x00}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(MessageImage, AnImageTooLongForItsLengthByteSaysZero)
{
    // No network is needed while no slave is addressed.
    MessageImageBuilder builder(UNITTYPE_QVRC, nullptr);
    const CMessage message = messageWithText(std::string(300, 'A') + "\xFF");
    const Bytes image = builder.build(message);
    // 1 length byte, 2 header bytes, 300 characters and 5 line ends make 308, more than one byte
    // holds.
    EXPECT_EQ(image.size(), 1u + 2u + 300u + 5u);
    EXPECT_EQ(image[0], 0) << "never a wrapped length";
    // imageLength still reports the true size, and the decoder refuses the image because the
    // length byte 0 does not match it.
    EXPECT_EQ(builder.imageLength(message), image.size());

    CMessage decoded;
    EXPECT_FALSE(decodeMessageImage(image, decoded, UNITTYPE_QVRC));
}

TEST(MessageImage, MemoryTotalIsTheSumOfTheImageLengths)
{
    CMessageList list;
    CMessage a = messageWithText("HI\xFF"); // 10 bytes
    a.SetNumber(1);
    CMessage b;
    b.SetNumber(2);
    b.GetAttributes().SetChained(true);
    b.SetText("");
    b.SetChainList({1, 1, 1}); // 8 bytes
    list.Add(a);
    list.Add(b);
    MessageImageBuilder builder(UNITTYPE_QVRC, nullptr);
    // The total is 10 + 8 = 18, where the chained message takes 1 + 1 + 6 bytes; an empty list
    // gives 0.
    EXPECT_EQ(builder.messageMemoryTotal(list), 18u);
    EXPECT_EQ(builder.messageMemoryTotal(CMessageList()), 0u);
}

TEST(MessageImage, DefaultOptionsAsHeaderBytes)
{
    // A new project's defaults: clear display on, nothing else.
    EXPECT_EQ(hex(encodeAttributesHeader(CMessageAttributes(), UNITTYPE_QVRC)), "01 00");
    CMessageAttributes scrolling;
    scrolling.SetScrollingEnabled(true);
    scrolling.SetDisplayOnSlaves(true);
    scrolling.SetTargetGroup(15);
    scrolling.SetTargetUnit(4095);
    // Scrolling and slaves share the second byte; 86 01 are the scroll and rate bytes for the
    // default scroll settings, as in ScrollingHidesDatasetKeys, and group 15 with unit 4095 fill
    // both address bytes.
    EXPECT_EQ(hex(encodeAttributesHeader(scrolling, UNITTYPE_QVRC)), "01 60 86 01 FF FF");
}

} // namespace
