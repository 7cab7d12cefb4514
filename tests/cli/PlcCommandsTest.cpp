// qvrctl plc defaults, show and set, and the PLC defaults of `new --master`, as a script runs them.
#include "tests/support/RunProgram.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {

using namespace qvr::test;
using nlohmann::json;

// The 64-byte system attributes block of a project, through to-json.
std::vector<int> blockOf(const std::string& project)
{
    // to-json prints the project as JSON, with the 64-byte block as a hex string under
    // "system_attributes".
    const ProgramResult result = runQvrctl({"to-json", project});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string hex = json::parse(result.out)["system_attributes"];
    std::vector<int> block;
    // Reads two hex digits per byte, so "C005" gives {192, 5}; an odd last digit is dropped.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        block.push_back(std::stoi(hex.substr(i, 2), nullptr, 16));
    return block;
}

// The 21 block offsets that a PLC driver's defaults set, all of which are 0 after defaults; other
// offsets, such as 6 and 29, are left alone.
const int kDriverOwned[] = {4, 9, 10, 11, 12, 13, 27, 28, 30, 31, 32, 33, 53, 54, 55, 56, 57, 58, 59, 60, 61};

// Creates <name>.qvr in its own scratch folder with the given --master value; a failed creation is
// only an EXPECT, so the path is returned and later steps still run.
std::string newProject(const std::string& name, const std::string& master)
{
    const std::string path = (scratchDir("plc-" + name) / (name + ".qvr")).string();
    const ProgramResult created = runQvrctl({"new", path, "--master", master});
    EXPECT_EQ(created.exitCode, 0) << created.err;
    return path;
}

TEST(QvrctlPlc, NewMasterWithPlcTakesTheDriversDefaults)
{
    // Master "6:0" has a PLC driver, so new gives the driver's defaults rather than the plain
    // new-project values.
    const auto block = blockOf(newProject("ab", "6:0"));
    // ASSERT rather than EXPECT, since the checks below index up to offset 61.
    ASSERT_EQ(block.size(), 64u);
    for (const int offset : kDriverOwned)
        EXPECT_EQ(block[offset], 0) << "offset " << offset; // a new project has 1 at 27 and 32 at 54
    // Offsets outside the driver's set keep their new-project values.
    EXPECT_EQ(block[6], '[');
    EXPECT_EQ(block[29], 100);
}

TEST(QvrctlPlc, ShowSetAndDefaults)
{
    // Master "8:0" is shown below as the drvheron driver with the Modicon ModbusPlus page.
    const std::string project = newProject("mbp", "8:0");
    const ProgramResult shown = runQvrctl({"plc", "show", project, "--json"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const json document = json::parse(shown.out);
    EXPECT_EQ(document["driver"], "drvheron");
    EXPECT_EQ(document["plc_name"], "Modicon ModbusPlus");
    EXPECT_EQ(document["fields"]["LED Control"], 0);
    EXPECT_EQ(document["fields"]["Read PLC Outputs"], true); // stored inverted: 0 is ticked

    // Several name=value pairs are set in one call; names are the field labels as shown, range
    // text included.
    const ProgramResult set = runQvrctl({"plc", "set", project, "Starting Input Register (1-65535)=4660",
        "Starting Output Register (1-65535)=1", "Read PLC Outputs=false", "MB+ Address Byte 1 (0-255)=7"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    auto block = blockOf(project);
    EXPECT_EQ(block[13], 7);
    EXPECT_EQ(block[28] & 0xC0, 0x80); // Read PLC Outputs cleared, Set PLC Inputs still ticked
    EXPECT_EQ(block[54] & 0x60, 0x20); // LED Control "QVR", stored as its index + 1
    // 4660 is 0x1234: the high byte 0x12 is stored at 55 and the low byte 0x34 at 56.
    EXPECT_EQ(block[55], 0x12);
    EXPECT_EQ(block[56], 0x34);
    // Starting Output Register 1 lands at offset 59 as a single 1.
    EXPECT_EQ(block[59], 1);

    // defaults returns every driver-owned offset to 0, undoing the set above.
    const ProgramResult defaults = runQvrctl({"plc", "defaults", project});
    ASSERT_EQ(defaults.exitCode, 0) << defaults.err;
    block = blockOf(project);
    for (const int offset : kDriverOwned)
        EXPECT_EQ(block[offset], 0) << "offset " << offset;
}

// A Modbus Plus block with both global data boxes ticked and offsets 5 and 7 stored: the dialog
// opens with both offsets at 0, so show gives 0 and any set stores 0 at offsets 27 and 61.
TEST(QvrctlPlc, TickedGlobalDataShowsAndStoresOffsetZero)
{
    // The block is installed through to-json and from-json, since plc set would not store these
    // offsets.
    const std::string project = newProject("mbp-offsets", "8:0");
    const std::string stored = std::string("00000000C0000000000000000000000000000000000000000000000500000000")
        + "0000000000000000000000000000000000000000000000000100000100070000";
    // 128 hex digits make the 64 bytes of the block.
    ASSERT_EQ(stored.size(), 128u);
    json document = json::parse(runQvrctl({"to-json", project}).out);
    document["system_attributes"] = stored;
    const std::string jsonPath = project + ".json";
    std::ofstream(jsonPath) << document.dump();
    // The project already exists, so --yes answers the overwrite question that would otherwise
    // refuse the write.
    ASSERT_EQ(runQvrctl({"from-json", jsonPath, project, "--yes"}).exitCode, 0);
    ASSERT_EQ(blockOf(project)[27], 5);
    ASSERT_EQ(blockOf(project)[61], 7);

    const ProgramResult shown = runQvrctl({"plc", "show", project, "--json"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const json fields = json::parse(shown.out)["fields"];
    EXPECT_EQ(fields["Output Table Offset"], 0);
    EXPECT_EQ(fields["Input Table Offset"], 0);

    // Any set, even of an unrelated field, writes the block the dialog would save, with both
    // offsets at 0.
    ASSERT_EQ(runQvrctl({"plc", "set", project, "MB+ Address Byte 1 (0-255)=9"}).exitCode, 0);
    const auto block = blockOf(project);
    EXPECT_EQ(block[13], 9);
    EXPECT_EQ(block[27], 0);
    EXPECT_EQ(block[61], 0);
    EXPECT_EQ(block[4], 0xC0); // both boxes still ticked
}

TEST(QvrctlPlc, RefusalsLeaveTheProjectUnchanged)
{
    // Master "10:0" gives the GE Genius Remote I/O page named in the messages below.
    const std::string project = newProject("genius", "10:0");
    const auto before = blockOf(project);
    // Each row is one refused set call and a part of the message expected on stderr.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } refused[] = {
        {{"# of Data Sets to Map to QVR=4", "Starting Data Set Number=3"},
            "\"Starting Data Set Number\" 4 cannot be stored by the GE Genius Remote I/O interface"},
        {{"Serial Bus Address=30"}, "\"Serial Bus Address\": choose the index of an item (0=1, 1=2,"},
        {{"Input Register Offset (0-65535)=65536"},
            "\"Input Register Offset (0-65535)\": Please enter an integer between 0 and 65535."},
        {{"Starting Data Set=1"}, "\"Starting Data Set\" is disabled now"},
        {{"Drop Number=1"}, "\"Drop Number\" is not a field of the GE Genius Remote I/O page"},
    };
    for (const auto& r : refused) {
        std::vector<std::string> args = {"plc", "set", project};
        args.insert(args.end(), r.args.begin(), r.args.end());
        const ProgramResult result = runQvrctl(args);
        // A value the page refuses exits 1, not 2.
        EXPECT_EQ(result.exitCode, 1) << r.message;
        EXPECT_NE(result.err.find(r.message), std::string::npos) << result.err;
    }
    // A field given without '=' is a command-line error and exits 2.
    EXPECT_EQ(runQvrctl({"plc", "set", project, "Baud Rate"}).exitCode, 2);
    // None of the refused calls above changed a byte of the block.
    EXPECT_EQ(blockOf(project), before);

    // Master "2:0" has no PLC interface, so show and defaults both exit 1.
    const std::string plain = newProject("plain", "2:0");
    const ProgramResult none = runQvrctl({"plc", "show", plain});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("The QVR Master QVRC has no PLC interface."), std::string::npos) << none.err;
    EXPECT_EQ(runQvrctl({"plc", "defaults", plain}).exitCode, 1);
}

TEST(QvrctlPlc, AllenBradleyModeChangeIsAQuestion)
{
    const std::string project = newProject("abmode", "7:0");
    const auto before = blockOf(project);
    // Changing mode needs a yes; with stdin on /dev/null nothing answers, so the call is refused
    // with exit 1.
    const ProgramResult unanswered = runQvrctl({"plc", "set", project, "mode=Data Highway"});
    EXPECT_EQ(unanswered.exitCode, 1);
    EXPECT_NE(unanswered.err.find("You have chosen different AB PLC."), std::string::npos) << unanswered.err;
    EXPECT_EQ(blockOf(project), before);

    // With --yes before the command, the mode change goes ahead; "017" is read as octal, 1*8+7 =
    // 15, which is what offset 27 and show give.
    const ProgramResult yes = runQvrctl({"--yes", "plc", "set", project, "mode=Data Highway",
        "Protocol=Data Highway +", "DH Baud Rate=1", "Default PLC Station Number=017"});
    ASSERT_EQ(yes.exitCode, 0) << yes.err;
    const auto block = blockOf(project);
    EXPECT_EQ(block[27], 15);
    // The masks check only the top two bits of each byte, leaving the rest of those bytes
    // unchecked.
    EXPECT_EQ(block[28] & 0xC0, 0x80);
    EXPECT_EQ(block[30] & 0xC0, 0xC0);
    const json shown = json::parse(runQvrctl({"plc", "show", project, "--json"}).out);
    EXPECT_EQ(shown["fields"]["mode"], "Data Highway");
    EXPECT_EQ(shown["fields"]["Default PLC Station Number"], 15);
}

} // namespace
