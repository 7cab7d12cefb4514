// The dialogs' rules on the value models, and editing through PlcEditor as qvrctl does.
#include "drivers/common/PlcDrivers.h"

#include <gtest/gtest.h>

using namespace qvr::plc;
using kestrel::Mode;

namespace {

// Searches plcDrivers() in order for the entry of the given kind; the throw makes a test with an
// unknown kind fail with an exception instead of reading past the list.
const PlcDriverInfo& driver(PlcDriverKind kind)
{
    for (const auto& d : plcDrivers()) {
        if (d.kind == kind)
            return d;
    }
    throw std::logic_error("no driver");
}

// Precondition for this helper and the next: the key must name a field of the page, because the
// index returned by find is dereferenced without a check.
int valueOf(const PlcPage& page, const std::string& key)
{
    return page.value(*page.find(key));
}
bool enabled(const PlcPage& page, const std::string& key, bool isQVRD)
{
    return page.isEnabled(*page.find(key), isQVRD);
}

// editor.set returns nothing when the text is accepted and the refusal message otherwise, so
// EXPECT_FALSE means accepted and EXPECT_TRUE means refused.
TEST(PlcRules, DependentEnablingQvrdAndLedRules)
{
    PlcEditor editor(driver(PlcDriverKind::Heron), Block {}.data(), true);
    PlcPage& page = editor.page();
    EXPECT_FALSE(enabled(page, "Starting Data Set", true));
    // Mapping two data sets enables Starting Data Set. Putting the count back to 0 disables it
    // again and resets the 3 chosen below to 0.
    EXPECT_FALSE(editor.set("Number of Data Sets to Map to PLC", "2"));
    EXPECT_TRUE(enabled(page, "Starting Data Set", true));
    EXPECT_FALSE(editor.set("Starting Data Set", "3"));
    EXPECT_FALSE(editor.set("Number of Data Sets to Map to PLC", "0"));
    EXPECT_EQ(valueOf(page, "Starting Data Set"), 0);

    // LED rule: "# of LEDs controlled by PLC" only with "PLC", reset otherwise.
    EXPECT_FALSE(enabled(page, "# of LEDs controlled by PLC", true));
    // Item 2 of LED Control enables the LED count, and item 1 disables it again. The 3 just chosen
    // is cleared back to 0.
    EXPECT_FALSE(editor.set("LED Control", "2"));
    EXPECT_FALSE(editor.set("# of LEDs controlled by PLC", "3"));
    EXPECT_FALSE(editor.set("LED Control", "1"));
    EXPECT_EQ(valueOf(page, "# of LEDs controlled by PLC"), 0);

    // Without the QVRD flag the box is disabled but its stored values are packed unchanged.
    PlcAttributeSet stored;
    stored.byte28 = 0x1B; // 3 function keys, 3 LEDs
    // The Plover page is opened straight from the attribute set with the QVRD flag off, so both
    // boxes are disabled. encode must still write byte28 back as it came in, so disabling a box
    // does not reset its stored value.
    auto plain = makePlcPage(PlcDriverKind::Plover);
    plain->open(stored, false);
    EXPECT_FALSE(enabled(*plain, "# of Function keys to map to PLC", false));
    EXPECT_FALSE(enabled(*plain, "# of LEDs controlled by PLC", false));
    PlcAttributeSet out;
    plain->encode(out);
    EXPECT_EQ(out.byte28, 0x1B);
}

TEST(PlcRules, HeronGlobalDataOffsets)
{
    PlcAttributeSet stored;
    stored.byte4 = 0x80; // Receive Global Data ticked
    stored.byte27 = 9; // output table offset 9
    // The lambda writes the attribute set into a fresh zeroed Block, and the editor gets that
    // temporary's data pointer. The temporary ends with this statement, so the constructor is the
    // only place the bytes can be read.
    PlcEditor editor(
        driver(PlcDriverKind::Heron),
        [&] {
            Block block {};
            stored.toBlock(block.data());
            return block;
        }()
            .data(),
        false);
    PlcPage& page = editor.page();
    // Opening with the box ticked shows offset 0 whatever the block held; ticking a box starts
    // its offset at 0.
    EXPECT_EQ(valueOf(page, "Output Table Offset"), 0);
    EXPECT_TRUE(enabled(page, "Output Table Offset", false));
    EXPECT_FALSE(enabled(page, "Input Table Offset", false));
    // Input Table Offset is refused while Send Global Data is clear. After the tick it takes 4.
    // Clearing and re-ticking Receive Global Data then puts only the output offset back to 0.
    EXPECT_TRUE(editor.set("Input Table Offset", "4")); // disabled: refused
    EXPECT_FALSE(editor.set("Send Global Data", "true"));
    EXPECT_FALSE(editor.set("Input Table Offset", "4"));
    EXPECT_FALSE(editor.set("Receive Global Data", "false"));
    EXPECT_FALSE(editor.set("Receive Global Data", "true"));
    EXPECT_EQ(valueOf(page, "Output Table Offset"), 0);
    EXPECT_EQ(valueOf(page, "Input Table Offset"), 4);
}

TEST(PlcRules, RemoteIoRacksAndDataSetGroups)
{
    PlcEditor editor(driver(PlcDriverKind::Kestrel), Block {}.data(), true);
    PlcPage& page = editor.page();
    // find returns the field's index, kept here so items() and value() can be asked again after
    // the list is refilled.
    const size_t rack = *page.find("PLC Type: PLC I/O Rack #");
    EXPECT_EQ(page.items(rack).size(), 32u);
    EXPECT_EQ(page.items(rack).back(), "37");
    // Index 20 fits the long list. After PLC 2 shrinks the list to seven entries, the value lands
    // on 6, the last index.
    EXPECT_FALSE(editor.set("PLC Type: PLC I/O Rack #", "20"));
    EXPECT_FALSE(editor.set("PLC Type", "PLC 2"));
    EXPECT_EQ(page.items(rack), (std::vector<std::string> {"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(page.value(rack), 6);

    // Rack size refills the partial rack list, keeping a choice that is still there.
    EXPECT_FALSE(editor.set("Start 1/4 of Partial Rack", "1"));
    EXPECT_FALSE(editor.set("Rack Size", "1"));
    EXPECT_EQ(valueOf(page, "Start 1/4 of Partial Rack"), 1);
    // Rack size 1 kept the earlier choice 1. Rack size 3 leaves a single partial-rack start, so
    // that choice no longer exists and falls to 0.
    EXPECT_FALSE(editor.set("Rack Size", "3"));
    EXPECT_EQ(page.items(*page.find("Start 1/4 of Partial Rack")).size(), 1u);
    EXPECT_EQ(valueOf(page, "Start 1/4 of Partial Rack"), 0);

    // Ticking a data-set group shows at least one data set; clearing it resets its lists.
    EXPECT_TRUE(editor.set("Map Data Sets to QVR: PLC I/O Rack #", "2"));
    EXPECT_FALSE(editor.set("Map Data Sets to QVR", "1"));
    EXPECT_EQ(valueOf(page, "Map Data Sets to QVR: Number of Data Sets"), 1);
    EXPECT_FALSE(editor.set("Map Data Sets to QVR: PLC I/O Rack #", "2"));
    EXPECT_FALSE(editor.set("Map Data Sets to QVR: Active Rack", "1"));
    EXPECT_FALSE(editor.set("Map Data Sets to QVR", "0"));
    EXPECT_EQ(valueOf(page, "Map Data Sets to QVR: PLC I/O Rack #"), 0);
    EXPECT_EQ(valueOf(page, "Map Data Sets to QVR: Active Rack"), 0);
}

TEST(PlcRules, RefusalsNameTheField)
{
    // A four-bit rack field cannot hold the PLC 3/5 racks above 17 (octal).
    PlcEditor kestrel(driver(PlcDriverKind::Kestrel), Block {}.data(), true);
    // set accepts 16. The refusal only comes from commitPage, and its message quotes the field
    // name.
    EXPECT_FALSE(kestrel.set("LEDs: PLC I/O Rack #", "16"));
    const auto rack = kestrel.commitPage();
    ASSERT_TRUE(rack);
    EXPECT_NE(rack->find("\"LEDs: PLC I/O Rack #\""), std::string::npos) << *rack;

    // The Genius driver cannot store a fourth QVR starting data set.
    PlcEditor wren(driver(PlcDriverKind::Wren), Block {}.data(), false);
    // Index 3 of the starting data set appears as 4 in the message, one above the stored index.
    EXPECT_FALSE(wren.set("# of Data Sets to Map to QVR", "4"));
    EXPECT_FALSE(wren.set("Starting Data Set Number", "3"));
    const auto start = wren.commitPage();
    ASSERT_TRUE(start);
    EXPECT_EQ(*start,
        "\"Starting Data Set Number\" 4 cannot be stored by the GE Genius Remote I/O interface: choose 1, 2 "
        "or 3.");

    PlcEditor heron(driver(PlcDriverKind::Heron), Block {}.data(), false);
    // Each row holds a key, the text given to set and the exact message expected back. There is
    // one refusal of each kind: disabled field, index out of range, integer out of range, bad tick
    // text and unknown field.
    const struct {
        std::string key, text, message;
    } refused[] = {
        {"LED Control", "3", "\"LED Control\" is disabled now: change the field that enables it first"},
        {"Number of Data Sets to Map to QVR", "5",
            "\"Number of Data Sets to Map to QVR\": choose the index of an item (0=0, 1=1, 2=2, 3=3, 4=4)"},
        {"MB+ Address Byte 3 (0-255)", "256",
            "\"MB+ Address Byte 3 (0-255)\": Please enter an integer between 0 and 255."},
        {"Set PLC Inputs", "maybe", "\"Set PLC Inputs\": tick (1) or clear (0)"},
        {"Colour", "1", "\"Colour\" is not a field of the drvheron Attributes page (see qvrctl plc show)"},
    };
    // value_or turns an accepted set into the text "accepted". That text matches no expected
    // message, so an acceptance fails the comparison.
    for (const auto& r : refused)
        EXPECT_EQ(heron.set(r.key, r.text).value_or("accepted"), r.message);
    // Registers start at 1: an opened default block refuses OK until one is given.
    const auto registers = heron.commitPage();
    // commitPage on the untouched default block still refuses, because the starting input register
    // holds 0 and its range starts at 1.
    ASSERT_TRUE(registers);
    EXPECT_EQ(
        *registers, "\"Starting Input Register (1-65535)\": Please enter an integer between 1 and 65535.");
}

TEST(PlcRules, OctalStationNumbers)
{
    Block block {};
    block[28] = 0x40; // Data Highway
    PlcEditor editor(driver(PlcDriverKind::Kestrel), block.data(), false);
    ASSERT_EQ(editor.mode(), Mode::DataHighway);
    // The leading zero is allowed: "017" is read as octal 15, and shownText gives it back as "17"
    // without the zero.
    EXPECT_FALSE(editor.set("Default PLC Station Number", "017"));
    EXPECT_EQ(valueOf(editor.page(), "Default PLC Station Number"), 15);
    EXPECT_EQ(shownText(editor.page(), *editor.page().find("Default PLC Station Number")), "17");
    // 8 is not an octal digit, so "018" is refused, just as parseOctal("18") returns -1 below.
    EXPECT_TRUE(editor.set("Default PLC Station Number", "018"));
    EXPECT_TRUE(editor.set("Default PLC Station Number", "0400")); // 256 does not fit its byte
    // parseOctal returns -1 for any non-octal character and for an empty string, so -1 is its
    // failure value.
    EXPECT_EQ(parseOctal("17"), 15);
    EXPECT_EQ(parseOctal("18"), -1);
    EXPECT_EQ(parseOctal("1A"), -1);
    EXPECT_EQ(parseOctal(""), -1);
}

TEST(PlcRules, DataHighwayAddressesFollowThePlcType)
{
    Block block {};
    block[28] = 0x80; // Data Highway +
    PlcEditor editor(driver(PlcDriverKind::Kestrel), block.data(), false);
    PlcPage& page = editor.page();
    EXPECT_TRUE(enabled(page, "DH Baud Rate", false));
    EXPECT_FALSE(enabled(page, "DH Read: PLC3/5 File Number (0-999)", false));
    // While the PLC type is not PLC 2, Enable DH Read enables only the PLC3/5 file number.
    // Switching to PLC 2 clears the file number to 0 and enables the word address instead.
    EXPECT_FALSE(editor.set("Enable DH Read", "1"));
    EXPECT_TRUE(enabled(page, "DH Read: PLC3/5 File Number (0-999)", false));
    EXPECT_FALSE(enabled(page, "DH Read: PLC2 Word Address (0-65535)", false));
    EXPECT_FALSE(editor.set("DH Read: PLC3/5 File Number (0-999)", "12"));
    EXPECT_FALSE(editor.set("PLC Type", "PLC 2"));
    EXPECT_EQ(valueOf(page, "DH Read: PLC3/5 File Number (0-999)"), 0);
    EXPECT_TRUE(enabled(page, "DH Read: PLC2 Word Address (0-65535)", false));
    EXPECT_FALSE(editor.set("DH Baud Rate", "1"));
    // Moving from Data Highway + to plain Data Highway resets the baud rate to 0 and disables it.
    EXPECT_FALSE(editor.set("Protocol", "Data Highway"));
    EXPECT_EQ(valueOf(page, "DH Baud Rate"), 0);
    EXPECT_FALSE(enabled(page, "DH Baud Rate", false));
}

TEST(PlcRules, ModeChangeWritesTheNewModesMarkers)
{
    Block block {};
    PlcEditor editor(driver(PlcDriverKind::Kestrel), block.data(), false);
    // modeNames is indexed by the Mode value, so each name written matches the mode read back. The
    // block is reused, so each mode overwrites the markers of the one before.
    for (const Mode mode : {Mode::BlockTransfer, Mode::DataHighway, Mode::RemoteIo}) {
        EXPECT_FALSE(editor.set(kModeKey, kestrel::modeNames()[static_cast<size_t>(mode)]));
        EXPECT_FALSE(editor.commitPage());
        // writeBack runs only after commitPage accepted the page. readMode then reads the mode
        // from the bytes just written.
        editor.writeBack(block.data());
        EXPECT_EQ(kestrel::readMode(PlcAttributeSet::fromBlock(block.data())), mode);
    }
    // A name that is not in modeNames is refused.
    EXPECT_TRUE(editor.set(kModeKey, "Token Ring"));
}

} // namespace
