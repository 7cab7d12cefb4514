// The rules of the project-information dialog: names, masters, Continue, simulation mode.
#include "document/ProjectInfoRules.h"
#include "document/ProjectFlows.h"
#include "project/GeneralPageRules.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace qvr;

// Each test points the application at a scratch folder named "projinfo" and records the dialog's
// messages in a ScriptedPrompt instead of showing them.
class ProjectInfoRulesTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = test::scratchDir("projinfo");
        app.SetFolder(folder.string());
    }
    // Writes the single byte "x", so the file exists but cannot be read as a project; broken.qvr
    // below relies on this.
    void touch(const std::string& name) { std::ofstream(folder / name) << "x"; }

    std::filesystem::path folder;
    CQVRProApp app;
    test::ScriptedPrompt prompt;
};

TEST_F(ProjectInfoRulesTest, NameListHoldsProjectsThenLegacyFilesSorted)
{
    for (const char* name : {"b.qvr", "OLD.MES", "a.QVR", "notes.txt", "c.mes"})
        touch(name);
    // A directory whose name ends in .qvr must not be listed, and neither is notes.txt.
    std::filesystem::create_directory(folder / "dir.qvr");
    // Project files come first, matched whatever the case of the extension, then the .MES files;
    // OLD.MES precedes c.mes, as it does in plain byte order.
    EXPECT_EQ(projectNameChoices(app.GetFolder()),
        (std::vector<std::string> {"a.QVR", "b.qvr", "OLD.MES", "c.mes"}));
}

TEST_F(ProjectInfoRulesTest, NewNameStartsANewProjectInTheFolder)
{
    app.GetHeader().SetDescription("old notes");
    // Surrounding spaces are trimmed and the name is lower-cased, so "  Plant.QVR " becomes
    // "plant.qvr"; the old description is cleared because a fresh project is started.
    EXPECT_EQ(acceptProjectName(app, "  Plant.QVR ", prompt), AcceptNameOutcome::Created);
    EXPECT_EQ(app.GetFileName(), "plant.qvr");
    EXPECT_EQ(app.GetFolder(), folder.string() + "/");
    EXPECT_EQ(app.GetHeader().GetDescription(), "");
    EXPECT_TRUE(prompt.events.empty());
}

TEST_F(ProjectInfoRulesTest, ExistingNameIsLoadedWhateverItsLetterCase)
{
    app.SetFileName("Line4.qvr");
    app.GetHeader().SetDescription("saved notes");
    ASSERT_TRUE(SaveProject(app));
    // Resetting before the lookup proves that the description is read back from the saved file.
    app.NewProject();
    // "LINE4", typed without an extension, finds Line4.qvr, and the stored spelling is kept as the
    // file name.
    EXPECT_EQ(acceptProjectName(app, "LINE4", prompt), AcceptNameOutcome::Loaded);
    EXPECT_EQ(app.GetFileName(), "Line4.qvr");
    EXPECT_EQ(app.GetHeader().GetDescription(), "saved notes");

    // An accented capital that older versions left in the file name (Latin-1 bytes, as the
    // window passes names) still finds its project.
    app.SetFileName("caf\xC9.qvr");
    ASSERT_TRUE(SaveProject(app));
    app.NewProject();
    // The byte after "CAF" is the same in both spellings, so only the ASCII letters differ in
    // case.
    EXPECT_EQ(acceptProjectName(app, "CAF\xC9", prompt), AcceptNameOutcome::Loaded);
    EXPECT_EQ(app.GetFileName(), "caf\xC9.qvr");
}

TEST_F(ProjectInfoRulesTest, RefusedNamesKeepThePreviousProject)
{
    struct Case {
        const char* typed;
        AcceptNameOutcome outcome;
        const char* shown;
    };
    touch("broken.qvr");
    const Case cases[] = {
        {"a.b", AcceptNameOutcome::InvalidName, "Invalid File Name"},
        {"abcdefghijklmnopqrstuvwxyz", AcceptNameOutcome::InvalidName, "Invalid File Name"},
        {"", AcceptNameOutcome::InvalidName, "Invalid File Name"},
        {"broken", AcceptNameOutcome::LoadFailed, "Error : Error in Reading project header info"},
        {"legacy.MES", AcceptNameOutcome::ConvertQ7t31, nullptr},
    };
    // Each case resets the file name and clears the prompt, so every refusal is checked on its
    // own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        app.SetFileName("keep.qvr");
        prompt.events.clear();
        EXPECT_EQ(acceptProjectName(app, c.typed, prompt), c.outcome);
        EXPECT_EQ(app.GetFileName(), "keep.qvr");
        // A null shown text means no message at all, as with legacy.MES, which only reports that a
        // conversion is needed.
        EXPECT_EQ(prompt.texts(), c.shown ? std::vector<std::string> {c.shown} : std::vector<std::string> {});
    }
}

TEST_F(ProjectInfoRulesTest, ContinueNeedsANameAndStoresTheMemoryOption)
{
    // The fixture's application has no file name yet, so Continue is refused with a warning.
    EXPECT_FALSE(continueProjectInfo(app, 4, prompt));
    EXPECT_EQ(
        prompt.texts("warn"), std::vector<std::string> {"You must enter a valid project name to continue"});
    app.SetFileName("plant.qvr");
    EXPECT_TRUE(continueProjectInfo(app, 4, prompt));
    EXPECT_EQ(app.GetHeader().GetMemoryOption(), 4);
}

TEST_F(ProjectInfoRulesTest, SimulationModeCreatesAFreshEmptyFile)
{
    const auto name = startSimulationMode(app, prompt);
    ASSERT_TRUE(name);
    // rfind with position 0 tests for a prefix: the generated name must start with "tmp".
    EXPECT_EQ(name->rfind("tmp", 0), 0u);
    EXPECT_EQ(app.GetFileName(), *name);
    EXPECT_EQ(std::filesystem::file_size(folder / *name), 0u);

    // A folder that does not exist makes file creation fail, which must produce the error text and
    // no name.
    app.SetFolder((folder / "missing").string());
    EXPECT_FALSE(startSimulationMode(app, prompt));
    EXPECT_EQ(prompt.texts("error"),
        std::vector<std::string> {"Unable to create a temporary file to use in this mode"});
}

TEST(GeneralPageRulesTest, DelimitersMustBeTwoDifferentCharacters)
{
    struct Case {
        const char* on;
        const char* off;
        const char* message; // nullptr: accepted, stored as the first characters after trimming
    };
    const Case cases[] = {
        {"{", "}", nullptr},
        {" < ", ">", nullptr},
        {" ", " ", "Please specify a valid character for Blink OFF Delimiter"},
        {"", "]", "Please specify a valid character for Blink ON Delimiter"},
        {"#", " # ", "You must specify different characters for ON and OFF delimiters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.on) + "|" + c.off);
        CSystemAttributes attributes;
        // The form starts from a default record, so only the two delimiter fields differ from it.
        GeneralPageForm form = generalPageFromAttributes(attributes);
        form.blinkOnDelimiter = c.on;
        form.blinkOffDelimiter = c.off;
        const GeneralPageCheck check = validateGeneralPage(form);
        EXPECT_EQ(check.ok, c.message == nullptr);
        EXPECT_EQ(check.message, c.message ? c.message : "");
        EXPECT_EQ(storeGeneralPage(form, attributes), c.message == nullptr);
        if (c.message == nullptr) {
            EXPECT_EQ(attributes.blinkOnDelimiter,
                static_cast<uint8_t>(std::string(c.on).find_first_not_of(' ') == 0 ? c.on[0] : c.on[1]));
            EXPECT_EQ(attributes.blinkOffDelimiter, static_cast<uint8_t>(c.off[0]));
        } else {
            // On a refusal, storeGeneralPage must leave the record equal to a default one.
            EXPECT_EQ(attributes, CSystemAttributes());
        }
    }
}

TEST(GeneralPageRulesTest, EveryFieldReachesItsByte)
{
    CSystemAttributes attributes;
    GeneralPageForm form = generalPageFromAttributes(attributes);
    form.blinkOnInterval = 7;
    form.chainInterval = 250;
    form.maxDataLogEntries = 3060;
    form.relayOnTime = {23, 59, 58};
    form.clearFifoMessage = 300;
    form.dataLogging = true;
    ASSERT_TRUE(storeGeneralPage(form, attributes));
    const SystemAttributesBlock block = attributes.Serialize();
    EXPECT_EQ(block[0], 7);
    EXPECT_EQ(block[29], 250);
    EXPECT_EQ(block[39], 1);
    // The three relayOnTime values occupy bytes 42 to 44, in the order given.
    EXPECT_EQ(
        (std::array<uint8_t, 3> {block[42], block[43], block[44]}), (std::array<uint8_t, 3> {23, 59, 58}));
    // High byte first: 300 is 1 * 256 + 44, and 3060 is 11 * 256 + 244.
    EXPECT_EQ(block[49] * 256 + block[50], 300);
    EXPECT_EQ(block[51] * 256 + block[52], 3060);
}

} // namespace
