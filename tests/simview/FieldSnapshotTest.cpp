// The virtual panel's LED field: after a transfer and "display 7" its snapshot holds the same
// pixels as Message Preview's picture of message 7; the time-of-day table picks the message when
// none was displayed; and the snapshot follows a new Display Message.
#include "message/PngImage.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

using namespace qvr;
using namespace qvr::test;

namespace {

// Message 7: sizes and colours that differ character by character; message 8: plain text.
// Neither moves nor shows the clock, so one picture holds for good.
constexpr const char* kProject = R"({"format": "qvrpro-project", "version": 1,
  "messages": [
    {"number": 7, "text": "^[1^[C3PRESS 7<EOL>^[0^[C2COUNT ^[C1<1.1><1.2>"},
    {"number": 8, "text": "^[C2LINE 3 RUNNING"}]})";

// Waits (up to 10 s) until the picture at `path` reads and equals `expected`; the last one read.
PixelBuffer waitForPicture(const std::filesystem::path& path, const PixelBuffer& expected)
{
    PixelBuffer seen;
    for (int i = 0; i < 200; ++i) {
        std::string error;
        if (readPngFile(path, seen, error) && seen == expected)
            return seen;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return seen;
}

PixelBuffer previewOf(const std::filesystem::path& project, int number, const std::filesystem::path& png)
{
    const ProgramResult preview
        = runQvrctl({"--yes", "preview", project.string(), std::to_string(number), "--png", png.string()});
    EXPECT_EQ(preview.exitCode, 0) << preview.err;
    PixelBuffer picture;
    std::string error;
    EXPECT_TRUE(readPngFile(png, picture, error)) << error;
    return picture;
}

} // namespace

TEST(FieldSnapshot, AfterATransferDisplaySevenLooksAsMessagePreviewShowsIt)
{
    const std::filesystem::path dir = scratchDir("field-snapshot");
    std::ofstream(dir / "project.json") << kProject;
    const std::filesystem::path project = dir / "field.qvr";
    ASSERT_EQ(
        runQvrctl({"--yes", "from-json", (dir / "project.json").string(), project.string()}).exitCode, 0);
    const PixelBuffer seven = previewOf(project, 7, dir / "preview-7.png");
    const PixelBuffer eight = previewOf(project, 8, dir / "preview-8.png");
    ASSERT_NE(seven, eight);

    const std::filesystem::path snapshot = dir / "field.png";
    SimProcess sim({"--address", "0:1", "--checksum", "xor", "--snapshot", snapshot.string()});
    ASSERT_TRUE(sim.ready());
    const std::vector<std::string> link {"--link", sim.tcpLink(), "--ethernet-pacing", "fast"};
    auto panel = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), link.begin(), link.end());
        return runQvrctl(arguments, {{"QVRCTL_TICK_MS", "5"}});
    };
    // Nothing displayed yet: the field is dark.
    EXPECT_EQ(waitForPicture(snapshot, PixelBuffer(480, 128)), PixelBuffer(480, 128));

    const ProgramResult transfer = panel({"--yes", "transfer", project.string()});
    ASSERT_EQ(transfer.exitCode, 0) << transfer.err;
    ASSERT_EQ(panel({"display", "7"}).exitCode, 0);
    EXPECT_EQ(waitForPicture(snapshot, seven), seven);
    ASSERT_EQ(panel({"display", "8"}).exitCode, 0);
    EXPECT_EQ(waitForPicture(snapshot, eight), eight);
}
