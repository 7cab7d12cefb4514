// What a transfer prints while it runs: on a terminal one bar redrawn in place with the step
// lines above it and nothing left at the end; in a log the step lines and a line every tenth at
// most; --quiet and --verbose; each retry said on a terminal.
#include "document/ProjectFlows.h"
#include "document/QVRProApp.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestMessages.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace qvr;
using namespace qvr::test;

namespace {

constexpr int kMessages = 60;

std::string saveProject(const std::filesystem::path& folder)
{
    CQVRProApp app;
    for (int n = 1; n <= kMessages; ++n)
        app.GetMessages().Add(message(static_cast<uint16_t>(n), "MESSAGE " + std::to_string(n) + "\xFF"));
    app.GetSystemAttributes().ciChecksum = 1; // CRC
    app.SetFolder(folder.string() + "/");
    app.SetFileName("progress.qvr");
    EXPECT_TRUE(SaveProject(app));
    return (folder / "progress.qvr").string();
}

std::vector<std::string> linkArgs(const SimProcess& sim)
{
    return {"--link", sim.tcpLink(), "--address", "1:1", "--checksum", "crc", "--ethernet-pacing", "fast"};
}

// The lines as a terminal shows them: what stands after the last erase of each line.
std::vector<std::string> visibleLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at <= bytes.size()) {
        const size_t nl = std::min(bytes.find('\n', at), bytes.size());
        std::string line = bytes.substr(at, nl - at);
        if (const size_t erase = line.rfind("\r\033[K"); erase != std::string::npos)
            line = line.substr(erase + 4);
        lines.push_back(line);
        at = nl + 1;
    }
    return lines;
}

bool hasLine(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

size_t linesStartingWith(const std::string& text, const std::string& start)
{
    size_t count = 0;
    for (const std::string& line : visibleLines(text))
        count += line.rfind(start, 0) == 0 ? 1 : 0;
    return count;
}

TEST(ProgressOutput, OnATerminalTheBarStaysOnItsLineAndIsClearedAtTheEnd)
{
    SimProcess sim;
    ASSERT_TRUE(sim.ready());
    auto args = linkArgs(sim);
    args.insert(args.end(), {"transfer", saveProject(scratchDir("progress-tty"))});
    const ProgramResult r = runProgramOnTerminal("qvrctl", args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("] 100% "), std::string::npos) << r.err;
    const auto lines = visibleLines(r.err);
    EXPECT_TRUE(hasLine(lines, "5.  Warm boot the panel")) << r.err;
    EXPECT_TRUE(hasLine(lines, "Project transferred to panel successfully")) << r.err;
    // No step line or message shares its line with the bar, and the bar is gone at the end.
    for (const std::string& line : lines)
        EXPECT_FALSE(line.find("% ") != std::string::npos && line.find('[') == 0 && line != lines.back())
            << "a bar left on: " << line;
    EXPECT_TRUE(lines.back().empty()) << "left at the end: " << lines.back();
    EXPECT_GE(r.err.size(), 4u);
    EXPECT_EQ(r.err.substr(r.err.size() - 4), "\r\033[K");
}

TEST(ProgressOutput, InALogTheStepLinesAndALineEveryTenthAtMost)
{
    SimProcess sim;
    ASSERT_TRUE(sim.ready());
    auto args = linkArgs(sim);
    args.insert(args.end(), {"transfer", saveProject(scratchDir("progress-log"))});
    const ProgramResult r = runQvrctl(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find('\r'), std::string::npos);
    const size_t counting = linesStartingWith(r.err, "Sending Message ...");
    EXPECT_GE(counting, 5u) << r.err;
    EXPECT_LE(counting, 11u) << r.err;
    EXPECT_TRUE(hasLine(visibleLines(r.err), "5.  Warm boot the panel")) << r.err;
}

TEST(ProgressOutput, QuietPrintsErrorsOnlyAndVerboseEveryExchange)
{
    SimProcess sim;
    ASSERT_TRUE(sim.ready());
    auto quiet = linkArgs(sim);
    quiet.insert(quiet.end(), {"--quiet", "transfer", saveProject(scratchDir("progress-quiet"))});
    const ProgramResult q = runProgramOnTerminal("qvrctl", quiet);
    EXPECT_EQ(q.exitCode, 0);
    EXPECT_EQ(q.err, "");

    auto verbose = linkArgs(sim);
    verbose.insert(verbose.end(), {"status", "--verbose"});
    const ProgramResult v = runQvrctl(verbose);
    ASSERT_EQ(v.exitCode, 0) << v.err;
    const auto lines = visibleLines(v.err);
    EXPECT_TRUE(hasLine(lines, "sent 0x12 to 1:1 (7 bytes)")) << v.err;
    EXPECT_EQ(linesStartingWith(v.err, "received 0x12 from 1:1 ("), 1u) << v.err;
}

TEST(ProgressOutput, OnATerminalEachRetryIsSaidAsItHappens)
{
    SimProcess sim({"--drop", "1"});
    ASSERT_TRUE(sim.ready());
    auto args = linkArgs(sim);
    args.push_back("status");
    const ProgramResult r = runProgramOnTerminal("qvrctl", args, {{"QVRCTL_TICK_MS", "2"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(hasLine(visibleLines(r.err), "no reply, try 2 of 3")) << r.err;
    // In a log the retry is not news: the result is.
    SimProcess again({"--drop", "1"});
    ASSERT_TRUE(again.ready());
    auto logged = linkArgs(again);
    logged.push_back("status");
    EXPECT_EQ(runQvrctl(logged, {{"QVRCTL_TICK_MS", "2"}}).err, "");
}

} // namespace
