// The driver loader and the master change, with stand-in drivers built by the tests and with
// the real plug-ins of the build.
#include "document/PlcDriverLoader.h"
#include "document/ProjectPlc.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace qvr;
using qvr::test::ScriptedPrompt;

namespace {

fs::path testDrivers(const char* folder)
{
    // Each test picks a folder of test libraries below QVR_TEST_DRIVER_DIR.
    return fs::path(QVR_TEST_DRIVER_DIR) / folder;
}

PANELDETAILS master(uint16_t mfg, uint16_t model, ENUM_UNITTYPE_MAIN mainType = UNITTYPE_QVRC_AB)
{
    // Only the main type and the two PLC codes are filled; every other field keeps its default.
    PANELDETAILS details;
    details.mainType = mainType;
    details.plcMfgCode = mfg;
    details.plcModelCode = model;
    return details;
}

TEST(PlcDriverLoader, FirstMatchingLibraryInNameOrderWins)
{
    // More than one library in twins can answer these codes, and the one first in file-name order
    // sets plcByte4. That gives 0xA1 for codes 1 and 5, and 0xC3 for codes 3 and 2.
    const PlcDriverLoader loader({testDrivers("twins")});
    ScriptedPrompt prompt;
    CSystemAttributes attributes;
    EXPECT_TRUE(loader.ApplyPlcDefaults(master(1, 5), attributes, prompt));
    EXPECT_EQ(attributes.plcByte4, 0xA1);
    EXPECT_TRUE(loader.ApplyPlcDefaults(master(3, 2), attributes, prompt));
    EXPECT_EQ(attributes.plcByte4, 0xC3);
    // A QVRD main type reaches the driver as a flag, seen here as plcByte27 = 1. No prompt is
    // raised on the way.
    EXPECT_EQ(
        loader.EditPlcAttributes(master(1, 5, UNITTYPE_QVRD_AB), attributes, prompt), PlcEditResult::Changed);
    EXPECT_EQ(attributes.plcByte13, 0xA1);
    EXPECT_EQ(attributes.plcByte27, 1); // the QVRD flag of a QVRD master
    EXPECT_TRUE(prompt.events.empty());
}

TEST(PlcDriverLoader, LibraryLackingAFunctionIsSkipped)
{
    // A library without every required function is passed over, and the next one that has them
    // answers, writing 0xB2.
    const PlcDriverLoader loader({testDrivers("partial")});
    ScriptedPrompt prompt;
    CSystemAttributes attributes;
    EXPECT_EQ(loader.EditPlcAttributes(master(1, 5), attributes, prompt), PlcEditResult::Changed);
    EXPECT_EQ(attributes.plcByte13, 0xB2);
}

// Libraries in the driver folder that cannot be used are skipped and named with the reason; a file
// cut short is refused before the loader maps it (it would end the program with SIGBUS).
TEST(PlcDriverLoader, UnusableLibrariesAreNamedWithTheReason)
{
    const fs::path dir = test::scratchDir("plc-unusable");
    const fs::path whole = testDrivers("twins") / "aaa.so";
    std::ifstream in(whole, std::ios::binary);
    // Reads the whole of a working library so it can be cut into damaged copies below.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* file;
        std::string bytes;
        const char* reason;
    };
    // Empty bytes mean the partial folder's library is copied instead; it opens but lacks the
    // dialog entry. The a- to d- prefixes fix the order in which the loader reports the files.
    const Case cases[] = {
        {"a-cut-headers.so", bytes.substr(0, 40), "it is too short to be a shared library"},
        {"b-cut-segments.so", bytes.substr(0, bytes.size() / 2), "it is cut short or damaged"},
        {"c-text.so", std::string(200, 'x'), "it is not an ELF shared library"},
        {"d-no-dialog.so", {}, "it is not a PLC driver: it lacks DisplaySystemAttribDialog"},
    };
    for (const Case& c : cases) {
        if (c.bytes.empty())
            fs::copy_file(
                testDrivers("partial") / "aaa.so", dir / c.file, fs::copy_options::overwrite_existing);
        else
            std::ofstream(dir / c.file, std::ios::binary) << c.bytes;
    }
    const PlcDriverLoader loader({dir});
    ScriptedPrompt prompt;
    CSystemAttributes attributes;
    // With no usable library, defaults cannot be applied. Each file is listed once, in name order,
    // with its path and reason, and starts_with leaves room for detail after the reason.
    EXPECT_FALSE(loader.ApplyPlcDefaults(master(1, 5), attributes, prompt));
    ASSERT_EQ(loader.unusable().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string expected = (dir / cases[i].file).string() + ": " + cases[i].reason;
        EXPECT_TRUE(loader.unusable()[i].starts_with(expected)) << loader.unusable()[i];
    }
    // A library the loader itself refuses: its own words.
    std::ofstream(dir / "e-elf-of-nothing.so", std::ios::binary)
        << bytes.substr(0, 64) + std::string(bytes.size() - 64, '\0');
    // The e- file has the real library's length but is zero after its first 64 bytes. Its reason
    // is the one the system loader gives, so only the count is checked. HasDriver reads the folder
    // again, which is how the new file becomes one more unusable entry.
    EXPECT_FALSE(loader.HasDriver(master(1, 5)));
    EXPECT_EQ(loader.unusable().size(), std::size(cases) + 1);

    CQVRProApp app;
    // NoPlcDriverText puts each skipped library on its own line, starting with "Skipped" and the
    // path.
    const std::string text = NoPlcDriverText(app, loader);
    EXPECT_NE(text.find("\nSkipped " + (dir / "d-no-dialog.so").string() + ": it is not a PLC driver"),
        std::string::npos)
        << text;
}

TEST(PlcDriverLoader, NothingMatchesOrNothingToLoad)
{
    // No driver for the codes, a file that is no library, a master without PLC interface.
    const fs::path folder = qvr::test::scratchDir("plc-loader-none");
    // Only ccc.so can answer, and only for codes 3 and 2. broken.so is plain text.
    fs::copy_file(testDrivers("twins") / "ccc.so", folder / "ccc.so");
    {
        std::ofstream(folder / "broken.so") << "not a library";
    }
    const PlcDriverLoader loader({folder});
    ScriptedPrompt prompt;
    CSystemAttributes attributes;
    const CSystemAttributes before = attributes;
    EXPECT_FALSE(loader.ApplyPlcDefaults(master(1, 5), attributes, prompt));
    EXPECT_EQ(loader.EditPlcAttributes(master(1, 5), attributes, prompt), PlcEditResult::NoDriver);
    EXPECT_FALSE(loader.HasDriver(master(1, 5)));
    EXPECT_TRUE(loader.HasDriver(master(3, 2)));
    // Failing to apply or edit leaves the attributes equal to their starting value.
    EXPECT_EQ(attributes, before);

    // Code 255 loads nothing at all: even a folder of matching drivers is not looked at.
    const PlcDriverLoader twins({testDrivers("twins")});
    // PLC_MFG_NONE means there is no PLC interface. Applying still counts as done, editing reports
    // NoPlcInterface, and HasDriver answers no.
    EXPECT_TRUE(twins.ApplyPlcDefaults(master(PLC_MFG_NONE, 5), attributes, prompt));
    EXPECT_EQ(
        twins.EditPlcAttributes(master(PLC_MFG_NONE, 5), attributes, prompt), PlcEditResult::NoPlcInterface);
    EXPECT_FALSE(twins.HasDriver(master(PLC_MFG_NONE, 5)));
    EXPECT_EQ(attributes, before);
    EXPECT_TRUE(prompt.events.empty());
}

TEST(PlcDriverLoader, CancelLeavesTheAttributesUnchanged)
{
    // The library in the cancel folder answers its dialog with cancel, so the edit reports
    // Cancelled and nothing is written.
    const PlcDriverLoader loader({testDrivers("cancel")});
    ScriptedPrompt prompt;
    CSystemAttributes attributes;
    const CSystemAttributes before = attributes;
    EXPECT_EQ(loader.EditPlcAttributes(master(1, 5), attributes, prompt), PlcEditResult::Cancelled);
    EXPECT_EQ(attributes, before);
}

TEST(PlcDriverLoader, NeverLoadsFromTheCurrentDirectory)
{
    const fs::path previous = fs::current_path();
    // The current directory becomes the planted folder. "." and "" are relative, so they are
    // ignored and no driver is found.
    ASSERT_EQ(chdir(testDrivers("planted").c_str()), 0);
    ScriptedPrompt prompt;
    CSystemAttributes attributes;
    // Relative folders would be read against the current directory: they are ignored.
    EXPECT_FALSE(PlcDriverLoader({".", ""}).ApplyPlcDefaults(master(1, 5), attributes, prompt));
    // The program's own folder holds the real Allen-Bradley driver, which wins.
    attributes.plcByte4 = 0x55;
    // The 0x55 set just before shows that the driver from the program's folder wrote its default 0
    // over it.
    EXPECT_TRUE(PlcDriverLoader().ApplyPlcDefaults(master(1, 5), attributes, prompt));
    EXPECT_EQ(attributes.plcByte4, 0);
    // Restores the current directory for the tests that follow.
    ASSERT_EQ(chdir(previous.c_str()), 0);
}

TEST(PlcDriverLoader, ProgramFolderIsBesideTheProgram)
{
    // The configured path is passed through lexically_normal before comparing, so the loader's
    // folder must be in normal form.
    EXPECT_EQ(PlcDriverLoader::programDriverFolder(), fs::path(QVR_DRIVER_DIR).lexically_normal());
}

TEST(PlcDriverLoader, RealDriversApplyTheirDefaultsForEveryPlcMaster)
{
    const PlcDriverLoader loader;
    const CPanel panel;
    int masters = 0;
    for (const auto main :
        {UNITTYPE_QVRC_AB, UNITTYPE_QVRD_AB, UNITTYPE_QVRD_MBP, UNITTYPE_QVRC_S908, UNITTYPE_QVRD_GE}) {
        PANELDETAILS details;
        ASSERT_TRUE(panel.GetPanelDetails(main, 0, details));
        CSystemAttributes attributes;
        // The driver-owned offsets are set to 0x5A first, so a zero afterwards proves the driver
        // wrote it. The second list also takes in offsets that were already zero.
        SystemAttributesBlock dirty = attributes.Serialize();
        for (const size_t offset : {4, 9, 13, 27, 28, 30, 31, 32, 33, 53, 54, 61})
            dirty[offset] = 0x5A;
        attributes.Deserialize(dirty);
        ScriptedPrompt prompt;
        EXPECT_TRUE(loader.HasDriver(details)) << details.mainName;
        EXPECT_TRUE(loader.ApplyPlcDefaults(details, attributes, prompt)) << details.mainName;
        const SystemAttributesBlock out = attributes.Serialize();
        for (const size_t offset :
            {4, 9, 10, 11, 12, 13, 27, 28, 30, 31, 32, 33, 53, 54, 55, 56, 57, 58, 59, 60, 61})
            EXPECT_EQ(out[offset], 0) << details.mainName << " offset " << offset;
        // Byte 6 is a program byte, outside the driver offsets, and keeps its default '['.
        EXPECT_EQ(out[6], '[') << "a program byte";
        // Without a QApplication in the host the dialog is not shown: nothing changes.
        const CSystemAttributes before = attributes;
        // With no QApplication the dialog cannot be shown, so the edit reports Cancelled.
        EXPECT_EQ(loader.EditPlcAttributes(details, attributes, prompt), PlcEditResult::Cancelled);
        EXPECT_EQ(attributes, before);
        ++masters;
    }
    // All five main types reached the end of the loop.
    EXPECT_EQ(masters, 5);
}

// Each test gets a fresh project, a fresh prompt and a loader reading twins.
struct MasterChangeFixture : testing::Test {
    CQVRProApp app;
    ScriptedPrompt prompt;
    PlcDriverLoader loader {{testDrivers("twins")}};
};

TEST_F(MasterChangeFixture, NewProjectTakesTheDefaultsWithoutAsking)
{
    // true marks a new project, so the defaults are applied without a question. The master's PLC
    // name and interface then follow the new main type.
    EXPECT_EQ(ChangeMaster(app, UNITTYPE_QVRC_AB, 0, true, loader, prompt),
        MasterChangeResult::AppliedWithDefaults);
    EXPECT_EQ(app.GetHeader().GetMasterMainType(), UNITTYPE_QVRC_AB);
    EXPECT_EQ(app.GetSystemAttributes().plcByte4, 0xA1);
    EXPECT_TRUE(prompt.events.empty());
    EXPECT_EQ(MasterPlcName(app), "Allen-Bradley");
    EXPECT_TRUE(MasterHasPlcInterface(app));
}

TEST_F(MasterChangeFixture, AnotherPlcFamilyAsksFirst)
{
    ASSERT_EQ(ChangeMaster(app, UNITTYPE_QVRC_AB, 0, true, loader, prompt),
        MasterChangeResult::AppliedWithDefaults);
    // One scripted No refuses the change. The master and plcByte4 stay as they were, and exactly
    // one yes/no question was shown.
    prompt.answers = {PromptAnswer::No};
    EXPECT_EQ(ChangeMaster(app, UNITTYPE_QVRD_MBP, 0, false, loader, prompt), MasterChangeResult::Refused);
    EXPECT_EQ(app.GetHeader().GetMasterMainType(), UNITTYPE_QVRC_AB);
    EXPECT_EQ(app.GetSystemAttributes().plcByte4, 0xA1);
    ASSERT_EQ(prompt.texts("yesno").size(), 1u);
    EXPECT_EQ(prompt.texts("yesno")[0],
        "You have chosen a different QVR Master.\nThis QVR Master supports Modicon ModbusPlus\nThis will "
        "cause a "
        "change in PLC related system attributes.\nHowever, Message database would not get affected.\n\nDo "
        "you "
        "want to continue?");

    // The same change asked again is applied, taking the other family's defaults, 0xC3.
    EXPECT_EQ(ChangeMaster(app, UNITTYPE_QVRD_MBP, 0, false, loader, prompt),
        MasterChangeResult::AppliedWithDefaults);
    EXPECT_EQ(app.GetHeader().GetMasterMainType(), UNITTYPE_QVRD_MBP);
    EXPECT_EQ(app.GetSystemAttributes().plcByte4, 0xC3);
}

TEST_F(MasterChangeFixture, SamePlcFamilyOrSameMainTypeKeepsThePlcBytes)
{
    app.GetHeader().SetMasterModel(UNITTYPE_QVRC_AB, 0);
    app.GetSystemAttributes().plcByte4 = 0x77;
    // Moving within the same family, and then to the same main type again, keeps plcByte4 and asks
    // nothing.
    EXPECT_EQ(ChangeMaster(app, UNITTYPE_QVRD_AB, 0, false, loader, prompt), MasterChangeResult::Applied);
    EXPECT_EQ(ChangeMaster(app, UNITTYPE_QVRD_AB, 0, false, loader, prompt), MasterChangeResult::Applied);
    EXPECT_EQ(app.GetHeader().GetMasterMainType(), UNITTYPE_QVRD_AB);
    EXPECT_EQ(app.GetSystemAttributes().plcByte4, 0x77);
    EXPECT_TRUE(prompt.events.empty());

    // A family whose driver is missing still takes the master; the caller hears of the driver.
    PlcDriverLoader empty {{qvr::test::scratchDir("plc-no-drivers")}};
    // With a loader on an empty folder the master still changes and plcByte4 is untouched.
    // DefaultsMissing tells the caller that no driver supplied defaults.
    EXPECT_EQ(
        ChangeMaster(app, UNITTYPE_QVRD_GE, 0, false, empty, prompt), MasterChangeResult::DefaultsMissing);
    EXPECT_EQ(app.GetHeader().GetMasterMainType(), UNITTYPE_QVRD_GE);
    EXPECT_EQ(app.GetSystemAttributes().plcByte4, 0x77);
}

} // namespace
