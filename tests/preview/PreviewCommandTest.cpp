// qvrctl preview as scripts use it: the picture it writes, its options and its failures.
#include "PreviewTestSupport.h"

#include "message/PngImage.h"
#include "message/PreviewSetup.h"
#include "message/PreviewSheet.h"
#include "project/ProjectFlows.h"
#include "project/QVRProApp.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

using namespace qvr;
using namespace qvr::test;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string err;
};

// Runs qvrctl with stdin from /dev/null (no terminal to answer questions).
RunResult runQvrctl(const std::vector<std::string>& args, const std::filesystem::path& dir)
{
    const std::string program = (binDir() / "qvrctl").string();
    const std::string errPath = (dir / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv {const_cast<char*>(program.c_str())};
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    RunResult result;
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream err(errPath);
    std::stringstream text;
    text << err.rdbuf();
    result.err = text.str();
    return result;
}

class PreviewCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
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
        return *app.GetMessages().Add(m);
    }

    // What the core renders for the same message, unit and ticks.
    PixelBuffer expected(uint16_t number, std::optional<SlaveAddress> unit, int ticks, int frames, bool whole)
    {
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
    const RunResult r = runQvrctl({"preview", project, "7", "--png", png, "--time", noon}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const PixelBuffer picture = written();
    EXPECT_EQ(picture.width(), 480);
    EXPECT_EQ(picture.height(), 128);
    EXPECT_EQ(picture, expected(7, {}, 0, 1, false));
    EXPECT_EQ(picture, fieldAfter(textMessage("AB12" + kLineEnd + "12:34:56" + kLineEnd)));
}

TEST_F(PreviewCommand, OptionsChooseUnitTicksSheetAndWholeDisplay)
{
    RunResult r = runQvrctl(
        {"preview", project, "7", "--png", png, "--time", noon, "--group", "1", "--unit", "2"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(written(), expected(7, SlaveAddress {1, 2}, 0, 1, false));

    r = runQvrctl({"preview", project, "8", "--png", png, "--ticks", "2", "--sheet", "3", "--yes"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(written(), expected(8, {}, 2, 3, false));

    r = runQvrctl({"preview", project, "7", "--png", png, "--time", noon, "--whole", "--group", "1", "--unit",
                      "3", "--yes"},
        dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const PixelBuffer whole = written();
    EXPECT_EQ(whole.width(), 40 * 24);
    EXPECT_EQ(whole.height(), 4 * 32);
    EXPECT_EQ(whole, expected(7, SlaveAddress {1, 3}, 0, 1, true));
}

TEST_F(PreviewCommand, AnExistingPictureIsReplacedOnlyWhenConfirmed)
{
    {
        std::ofstream(png) << "keep";
    }
    RunResult r = runQvrctl({"preview", project, "7", "--png", png}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(png + " already exists.  Do you want to overwrite?"), std::string::npos) << r.err;
    std::ifstream kept(png);
    std::string content;
    kept >> content;
    EXPECT_EQ(content, "keep");

    r = runQvrctl({"preview", project, "7", "--png", png, "--yes"}, dir);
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
    for (const std::string& arg : GetParam().args)
        args.push_back(arg == "@png" ? png : arg);
    const RunResult r = runQvrctl(args, dir);
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.err;
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(png));
}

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
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewCommand, AMissingProjectFileFails)
{
    const RunResult r = runQvrctl({"preview", (dir / "none.qvr").string(), "7", "--png", png}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(r.err.empty());
    EXPECT_FALSE(std::filesystem::exists(png));
}

} // namespace
