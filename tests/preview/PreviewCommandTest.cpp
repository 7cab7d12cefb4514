// qvrctl preview as scripts use it: the picture it writes, its options and its failures.
#include "PreviewTestSupport.h"

#include "document/ProjectFlows.h"
#include "document/QVRProApp.h"
#include "message/PngImage.h"
#include "message/PreviewSetup.h"
#include "message/PreviewSheet.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace qvr;
using namespace qvr::test;

namespace {

// Saves a project before each case. Message 7 holds text and an 8-character time field, and
// message 8 scrolls. Group 1 has unit 2 of type UNITTYPE_QVRN, unit 3 with a 4 by 40 display and
// unit 4 with a 16 by 80 one. png is a file named "@png" in the scratch folder, which does not yet
// exist.
class PreviewCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // qvrctl runs as a separate program from the build's bin folder.
        ASSERT_TRUE(std::filesystem::exists(binDir() / "qvrctl")) << "build qvrctl first";
        dir = scratchDir("preview_command");
        app.SetFolder(dir.string());
        app.SetFileName("plant.qvr");
        add(7, "AB12" + kLineEnd + std::string(8, '\x81') + kLineEnd);
        CMessage& scrolling = add(8, "ABC" + kLineEnd);
        scrolling.GetAttributes().SetScrollingEnabled(true);
        CGroup group(1, "PRESS", "");
        app.GetNetwork().AddGroup(group);
        CUnit numeric(1, 2);
        numeric.SetType(UNITTYPE_QVRN, 1);
        app.GetNetwork().AddUnit(numeric);
        CUnit wide(1, 3);
        wide.SetType(UNITTYPE_QVRG, 3); // 4 x 40
        app.GetNetwork().AddUnit(wide);
        CUnit huge(1, 4);
        huge.SetType(UNITTYPE_QVRG, 6); // 16 x 80
        app.GetNetwork().AddUnit(huge);
        ASSERT_TRUE(SaveProject(app));
        project = (dir / "plant.qvr").string();
        png = (dir / "@png").string();
    }

    CMessage& add(uint16_t number, std::string text)
    {
        CMessage m = app.MakeNewMessage(number);
        m.SetText(std::move(text));
        // The returned reference is the stored message, so SetUp can turn on scrolling for message
        // 8 before SaveProject.
        return *app.GetMessages().Add(m);
    }

    // What the core renders for the same message, unit and ticks.
    PixelBuffer expected(uint16_t number, std::optional<SlaveAddress> unit, int ticks, int frames, bool whole)
    {
        // Builds what the command should produce: the simulation for this message and unit,
        // stepped ticks times before renderSheet draws frames of either the field or the whole
        // display.
        const CMessage& m = *app.GetMessages().PeekByNumber(number);
        DisplaySimulation simulation = makePreviewSimulation(m, app.GetMessages(), app.GetNetwork(), unit);
        for (int i = 0; i < ticks; ++i)
            simulation.step();
        return renderSheet(simulation, kNoon, frames, whole);
    }

    PixelBuffer written()
    {
        PixelBuffer picture;
        std::string error;
        EXPECT_TRUE(readPngFile(png, picture, error)) << error;
        return picture;
    }

    CQVRProApp app;
    std::filesystem::path dir;
    std::string project;
    std::string png;
    const std::string noon = "2024-03-05 12:34:56";
};

TEST_F(PreviewCommand, WritesTheFieldOfTheMessage)
{
    // With no unit the picture is the 480 by 128 field, and the time field shows the clock given
    // by --time.
    const ProgramResult r = runQvrctl({"preview", project, "7", "--png", png, "--time", noon});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const PixelBuffer picture = written();
    EXPECT_EQ(picture.width(), 480);
    EXPECT_EQ(picture.height(), 128);
    EXPECT_EQ(picture, expected(7, {}, 0, 1, false));
    EXPECT_EQ(picture, fieldAfter(textMessage("AB12" + kLineEnd + "12:34:56" + kLineEnd)));
}

TEST_F(PreviewCommand, OptionsChooseUnitTicksSheetAndWholeDisplay)
{
    ProgramResult r
        = runQvrctl({"preview", project, "7", "--png", png, "--time", noon, "--group", "1", "--unit", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(written(), expected(7, SlaveAddress {1, 2}, 0, 1, false));

    // The picture from the first run now exists, so --yes is needed. --ticks 2 steps twice before
    // a 3-frame sheet of message 8.
    r = runQvrctl({"preview", project, "8", "--png", png, "--ticks", "2", "--sheet", "3", "--yes"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(written(), expected(8, {}, 2, 3, false));

    // --whole with unit 3 renders its full 4 by 40 display: 40 × 24 = 960 by 4 × 32 = 128.
    r = runQvrctl({"preview", project, "7", "--png", png, "--time", noon, "--whole", "--group", "1", "--unit",
        "3", "--yes"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const PixelBuffer whole = written();
    EXPECT_EQ(whole.width(), 40 * 24);
    EXPECT_EQ(whole.height(), 4 * 32);
    EXPECT_EQ(whole, expected(7, SlaveAddress {1, 3}, 0, 1, true));
}

TEST_F(PreviewCommand, AnExistingPictureIsReplacedOnlyWhenConfirmed)
{
    {
        // The stream is scoped so that it is flushed and closed before qvrctl runs.
        std::ofstream(png) << "keep";
    }
    // Without --yes the existing file stays: the question goes to stderr and the exit code is 1.
    ProgramResult r = runQvrctl({"preview", project, "7", "--png", png});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(png + " already exists.  Do you want to overwrite?"), std::string::npos) << r.err;
    std::ifstream kept(png);
    std::string content;
    kept >> content;
    EXPECT_EQ(content, "keep");

    r = runQvrctl({"preview", project, "7", "--png", png, "--yes"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(written().width(), 480);
}

struct FailureCase {
    const char* name;
    std::vector<std::string> args; // after "preview FILE"; "@png" stands for the picture's path
    int exitCode;
    std::string message;
};

class PreviewCommandFailures : public PreviewCommand, public ::testing::WithParamInterface<FailureCase> { };

TEST_P(PreviewCommandFailures, SayWhyAndWriteNothing)
{
    std::vector<std::string> args = {"preview", project};
    // "@png" tokens become the real path, so each case aims at the same scratch file, which must
    // still be absent afterwards.
    for (const std::string& arg : GetParam().args)
        args.push_back(arg == "@png" ? png : arg);
    const ProgramResult r = runQvrctl(args);
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.err;
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(png));
}

// Exit code 2 marks a bad or missing option. Exit code 1 marks a valid command that fails on the
// project, its network or the picture's size, as with unit 4's whole 16 by 80 display over 256
// frames.
INSTANTIATE_TEST_SUITE_P(Cases, PreviewCommandFailures,
    ::testing::Values(
        FailureCase {"NoSuchMessage", {"9", "--png", "@png"}, 1, "Message 9 is not in the project."},
        FailureCase {"NoSuchGroup", {"7", "--png", "@png", "--group", "5", "--unit", "0"}, 1,
            "Group number 5 is not defined in the network."},
        FailureCase {"NoSuchUnit", {"7", "--png", "@png", "--group", "1", "--unit", "7"}, 1,
            "Unit number 7 is not defined in group 1."},
        FailureCase {"BadTime", {"7", "--png", "@png", "--time", "2024-02-30 10:00:00"}, 2, "--time"},
        FailureCase {"GroupWithoutUnit", {"7", "--png", "@png", "--group", "1"}, 2, "--unit"},
        FailureCase {"NegativeTicks", {"7", "--png", "@png", "--ticks", "-1"}, 2, "--ticks"},
        FailureCase {"NoPngOption", {"7"}, 2, "--png"},
        FailureCase {"SheetTooLarge",
            {"7", "--png", "@png", "--whole", "--group", "1", "--unit", "4", "--sheet", "256"}, 1,
            "too large"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(PreviewCommand, AMissingProjectFileFails)
{
    // A project file that does not exist gives exit code 1, some error text, and no picture.
    const ProgramResult r = runQvrctl({"preview", (dir / "none.qvr").string(), "7", "--png", png});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(r.err.empty());
    EXPECT_FALSE(std::filesystem::exists(png));
}

} // namespace
