// qvrctl transfer and read against a qvrpanel-sim process on 127.0.0.1 and on a pty.
#include "document/ProjectFlows.h"
#include "document/QVRProApp.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestMessages.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace qvr;
using namespace qvr::test;

namespace {

// Saves a small project (three messages, one for a slave; a time-of-day entry; checksum
// kind CRC) as `name` in `folder`; returns its path.
std::string saveProject(const std::filesystem::path& folder, const std::string& name, int firstNumber = 1,
    uint8_t checksumKind = 1)
{
    CQVRProApp app;
    app.GetMessages().Add(message(static_cast<uint16_t>(firstNumber), "FIRST\xFF"));
    app.GetMessages().Add(message(static_cast<uint16_t>(firstNumber + 1), "SECOND\xFFLINE\xFF"));
    // The third message is shown on slaves at group 2, unit 9; the read-back test expects that
    // unit in the network it rebuilds.
    CMessage slave = message(static_cast<uint16_t>(firstNumber + 2), "SLAVE\xFF");
    slave.GetAttributes().SetDisplayOnSlaves(true);
    slave.GetAttributes().SetTargetGroup(2);
    slave.GetAttributes().SetTargetUnit(9);
    app.GetMessages().Add(slave);
    // 1 is CRC and 2 is XOR; the checksum test varies this to see which kind a read back stores.
    app.GetSystemAttributes().ciChecksum = checksumKind;
    CTodMessage entry({1, 6, 8, 0});
    // The time-of-day entry points at the first message, so it stays valid whatever firstNumber
    // is.
    entry.SetMessageNumber(static_cast<uint16_t>(firstNumber));
    entry.SetEnd({30, 6, 17, 30});
    app.GetTodMessages().Add(entry);
    app.SetFolder(folder.string() + "/");
    app.SetFileName(name);
    EXPECT_TRUE(SaveProject(app));
    return (folder / name).string();
}

// Splits the path into the folder, with a trailing slash as the other calls here use, and the file
// name; the scripted prompt stands in for any question while loading.
bool loadProject(const std::string& path, CQVRProApp& app)
{
    const auto p = std::filesystem::path(path);
    app.SetFolder(p.parent_path().string() + "/");
    app.SetFileName(p.filename().string());
    ScriptedPrompt prompt;
    return LoadProject(app, false, prompt);
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class TransferCli : public testing::Test {
protected:
    void SetUp() override { folder = scratchDir("transfercli"); }

    // The simulator's TCP endpoint, panel address 1:1, CRC and fast pacing; run puts these before
    // each command.
    std::vector<std::string> linkArgs(const SimProcess& sim) const
    {
        return {
            "--link", sim.tcpLink(), "--address", "1:1", "--checksum", "crc", "--ethernet-pacing", "fast"};
    }
    ProgramResult run(const SimProcess& sim, std::vector<std::string> command) const
    {
        auto args = linkArgs(sim);
        args.insert(args.end(), command.begin(), command.end());
        return runQvrctl(args);
    }

    std::filesystem::path folder;
};

TEST_F(TransferCli, TransferWithVerifyThenReadGivesTheProjectBack)
{
    SimProcess sim;
    ASSERT_TRUE(sim.ready());
    const std::string input = saveProject(folder, "plant.qvr");
    const ProgramResult transfer = run(sim, {"transfer", input, "--verify"});
    EXPECT_EQ(transfer.exitCode, 0) << transfer.err;
    EXPECT_TRUE(contains(transfer.err, "Getting Panel Information...\n")) << transfer.err;
    EXPECT_TRUE(contains(transfer.err, "Sending Message ...3 of 3\n"));
    EXPECT_TRUE(contains(transfer.err, "5.  Warm boot the panel\n"));
    EXPECT_TRUE(contains(transfer.err, "Project transferred to panel successfully\n"));
    EXPECT_TRUE(contains(transfer.err, "Verification: the panel holds the project as it was sent."));
    EXPECT_TRUE(transfer.out.empty());

    // The read is given Back.QVR, and the load below opens back.qvr; the test expects that name to
    // find the saved file.
    const ProgramResult read = run(sim, {"read", (folder / "Back.QVR").string()});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_TRUE(contains(read.err, "Project read successfully from panel"));
    CQVRProApp original, back;
    ASSERT_TRUE(loadProject(input, original));
    ASSERT_TRUE(loadProject((folder / "back.qvr").string(), back));
    EXPECT_EQ(back.GetMasterMainType(), UNITTYPE_QVRC);
    EXPECT_EQ(back.GetTodMessages(), original.GetTodMessages());
    // CRC sent comes back stored as XOR (2), so the checksum kind is not compared with the
    // original.
    EXPECT_EQ(back.GetSystemAttributes().ciChecksum, 2); // CRC comes back as XOR
    ASSERT_EQ(back.GetMessages().GetCount(), 3u);
    // Messages are matched by number rather than by position, and a failure names the message
    // number.
    for (const CMessage& m : original.GetMessages().Messages())
        EXPECT_TRUE(*back.GetMessages().PeekByNumber(m.GetNumber()) == m) << m.GetNumber();
    // The slave message's target group 2 and unit 9 come back as a unit in the network.
    EXPECT_NE(back.GetNetwork().FindUnit(2, 9), nullptr);
}

TEST_F(TransferCli, BackupSavesWhatThePanelHeldBeforeTheTransfer)
{
    SimProcess sim;
    ASSERT_TRUE(sim.ready());
    // The first transfer leaves messages 100-102 on the panel; the backup taken by the second
    // transfer must hold 100 and not 1, so it was read before the new project was sent. The name
    // given has no extension and the file is found as backup.qvr.
    ASSERT_EQ(run(sim, {"transfer", saveProject(folder, "old.qvr", 100)}).exitCode, 0);
    const ProgramResult r
        = run(sim, {"transfer", saveProject(folder, "new.qvr", 1), "--backup", (folder / "backup").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    CQVRProApp backup;
    ASSERT_TRUE(loadProject((folder / "backup.qvr").string(), backup));
    EXPECT_NE(backup.GetMessages().PeekByNumber(100), nullptr);
    EXPECT_EQ(backup.GetMessages().PeekByNumber(1), nullptr);
}

TEST_F(TransferCli, RefusedStepEndsWithItsMessageAndExitOne)
{
    // The refusal must end the run with exit 1 at the clearing error; the missing
    // system-attributes line shows that no later step was sent.
    SimProcess sim({"--refuse", "0x0B:6"});
    ASSERT_TRUE(sim.ready());
    const ProgramResult r = run(sim, {"transfer", saveProject(folder, "plant.qvr")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(contains(r.err, "Error C04_3:  Panel is out of memory;")) << r.err;
    EXPECT_TRUE(contains(r.err, "Error in clearing Memory in the panel.\n"));
    EXPECT_FALSE(contains(r.err, "Sending system attributes"));
}

// Without --yes the empty-project warning ends the run with exit 1 before the panel is contacted
// (no panel information line); with --yes the same file is sent and the run exits 0.
TEST_F(TransferCli, EmptyProjectWithoutYesIsNotSent)
{
    SimProcess sim;
    ASSERT_TRUE(sim.ready());
    CQVRProApp app;
    app.SetFolder(folder.string() + "/");
    app.SetFileName("empty.qvr");
    ASSERT_TRUE(SaveProject(app));
    const ProgramResult r = run(sim, {"transfer", (folder / "empty.qvr").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(contains(r.err, "You have not defined any messages in the database."));
    EXPECT_FALSE(contains(r.err, "Getting Panel Information"));
    EXPECT_EQ(run(sim, {"--yes", "transfer", (folder / "empty.qvr").string()}).exitCode, 0);
}

TEST_F(TransferCli, OverAPseudoTerminal)
{
    // With --pty the simulator also offers a pseudo terminal, reached through a serial: link;
    // pacing is left out here.
    SimProcess sim({"--pty"});
    ASSERT_TRUE(sim.ready());
    ASSERT_FALSE(sim.ptyPath().empty());
    const ProgramResult r = runQvrctl({"--link", "serial:" + sim.ptyPath(), "--address", "1:1", "--checksum",
        "crc", "transfer", saveProject(folder, "plant.qvr"), "--verify"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(contains(r.err, "Verification: the panel holds the project as it was sent."));
}

TEST_F(TransferCli, TapeTransferStreamsTheQ7t31File)
{
    // The simulator writes what it receives in tape mode to this file; it is stopped before the
    // file is read, so the capture is read after the simulator has ended.
    const auto capture = folder / "tape-in.bin";
    SimProcess sim({"--tape-in", capture.string()});
    ASSERT_TRUE(sim.ready());
    const ProgramResult r = run(sim, {"--tape", "--yes", "transfer", saveProject(folder, "plant.qvr")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(
        contains(r.err, "Caution:  Time of Day Messages are not sent to the QVR Master in Tape Mode"));
    sim.stop();
    std::ifstream in(capture, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.rfind("*0301\r\n", 0), 0u) << bytes.substr(0, 20);
    EXPECT_TRUE(contains(bytes, "\r\n#0003\r\n"));
}

struct LostMessageCase {
    const char* name;
    // Counted across the simulator's whole life, so the preload's 9 replies come before those of
    // the command under test.
    uint64_t corruptReply; // counted from the start of the panel: replies 1-9 preload 3 messages
    std::vector<std::string> command; // "OUT" stands for the output file
    // Text expected in stderr.
    const char* error;
    // Whether out.qvr exists afterwards; when it does it holds the 2 messages that could be read.
    bool saved;
};

class TransferCliLostMessage : public TransferCli, public testing::WithParamInterface<LostMessageCase> { };

// A damaged reply to "read next message" is retried and the retry moves past message 1: no read,
// backup or verification takes that as success, and the panel keeps what it held.
TEST_P(TransferCliLostMessage, IsAFailureAndThePanelKeepsItsProject)
{
    const LostMessageCase& c = GetParam();
    // The first transfer takes replies 1-9, so reply 11 is the second reply of the next command,
    // which the case comments place on message 1 of its read.
    SimProcess sim({"--corrupt-checksum", std::to_string(c.corruptReply)});
    ASSERT_TRUE(sim.ready());
    const std::string held = saveProject(folder, "held.qvr");
    ASSERT_EQ(run(sim, {"transfer", held}).exitCode, 0);
    // Placeholders become paths: OUT the output file, NEW a fresh project numbered from 100, HELD
    // the project already on the panel; anything else is passed as it is.
    std::vector<std::string> command;
    for (const std::string& arg : c.command)
        command.push_back(arg == "OUT" ? (folder / "out.qvr").string()
                : arg == "NEW"         ? saveProject(folder, "new.qvr", 100)
                : arg == "HELD"        ? held
                                       : arg);
    const ProgramResult r = run(sim, command);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(contains(r.err, c.error)) << r.err;
    EXPECT_FALSE(contains(r.err, "read successfully")) << r.err;
    // Only the Verify case prints the transfer success line, since there the transfer itself
    // finished before the read-back failed; in the Backup case nothing was sent.
    EXPECT_EQ(contains(r.err, "transferred to panel successfully"),
        c.command.back() == "--verify" && !c.saved && c.command[1] == "HELD")
        << r.err;
    EXPECT_EQ(std::filesystem::exists(folder / "out.qvr"), c.saved);
    // With --partial the read saves the 2 messages it did get.
    if (c.saved) {
        CQVRProApp partial;
        ASSERT_TRUE(loadProject((folder / "out.qvr").string(), partial));
        EXPECT_EQ(partial.GetMessages().GetCount(), 2u);
    }
    // For the transfer cases a fresh read checks the panel still has 3 messages: untouched after
    // the failed backup, and the same held project after the failed verification.
    if (c.command[0] != "read") {
        const ProgramResult again = run(sim, {"read", (folder / "again.qvr").string()});
        ASSERT_EQ(again.exitCode, 0) << again.err;
        CQVRProApp onPanel;
        ASSERT_TRUE(loadProject((folder / "again.qvr").string(), onPanel));
        EXPECT_EQ(onPanel.GetMessages().GetCount(), 3u);
    }
}

// Shared by both read cases: 3 messages reported, 2 read.
const char* const kLostOne = "The panel holds 3 messages, but only 2 could be read: 1 message was lost to a "
                             "damaged reply.\n";

INSTANTIATE_TEST_SUITE_P(Cli, TransferCliLostMessage,
    testing::Values(LostMessageCase {"Read", 11, {"read", "OUT"}, kLostOne, false},
        LostMessageCase {"ReadPartial", 11, {"read", "OUT", "--partial"}, kLostOne, true},
        LostMessageCase {"Backup", 11, {"transfer", "NEW", "--backup", "OUT", "--verify"},
            "No backup was taken, so nothing was transferred: the panel still holds its project.", false},
        // The transfer itself (replies 10-18) succeeds; the verification's read loses message 1.
        LostMessageCase {"Verify", 20, {"transfer", "HELD", "--verify"},
            "Verification failed: Message 1 could not be read back: the panel reports 3 messages, and 2 "
            "were read.",
            false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The text is lowercased first, so part must be given in lowercase and matches are counted
// whatever their case; the search resumes one character on, so overlapping matches count too.
size_t occurrences(std::string text, const std::string& part)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The checksum kind a read back stores is the panel's, translated; when it differs from the kind
// the link talked, the read says so in one line with the option that sends it back, and that
// option works.
TEST_F(TransferCli, ReadSaysWhichChecksumSendsTheProjectBack)
{
    // panel is both the simulator's checksum kind and the kind the link uses; note, when not
    // empty, is followed in stderr by the output path and a newline.
    struct Case {
        const char* panel;
        uint8_t projectKind; // in the attributes block sent: 1 CRC, 2 XOR
        const char* note; // "" for none
    };
    // In the third case no note is expected, so the kind the read stores must match XOR, the kind
    // the link talked.
    const Case cases[] = {
        {"xor", 2,
            "The project read stores the checksum kind none, but this panel answered with XOR. To send it "
            "back to this panel: qvrctl --checksum xor transfer "},
        {"crc", 1,
            "The project read stores the checksum kind XOR, but this panel answered with CRC. To send it "
            "back to this panel: qvrctl --checksum crc transfer "},
        {"xor", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        SimProcess sim({"--checksum", c.panel});
        ASSERT_TRUE(sim.ready());
        const std::vector<std::string> link {
            "--link", sim.tcpLink(), "--address", "1:1", "--checksum", c.panel};
        auto with = [&](std::vector<std::string> command) {
            command.insert(command.begin(), link.begin(), link.end());
            return runQvrctl(command, {{"QVRCTL_TICK_MS", "2"}});
        };
        ASSERT_EQ(with({"transfer", saveProject(folder, "plant.qvr", 1, c.projectKind)}).exitCode, 0);
        const auto back = (folder / "back.qvr").string();
        // The note must end with the path given to read, so it can be copied as the full command.
        const ProgramResult read = with({"--yes", "read", back});
        ASSERT_EQ(read.exitCode, 0) << read.err;
        if (*c.note != 0)
            EXPECT_TRUE(contains(read.err, std::string(c.note) + back + "\n")) << read.err;
        else
            EXPECT_FALSE(contains(read.err, "checksum kind")) << read.err;
        // The project read goes back over the same link without changes and must succeed, which
        // shows the option named in the note works.
        EXPECT_EQ(with({"transfer", back}).exitCode, 0);
    }

    // Sent with the kind the read stored, the transfer fails - and says so once.
    SimProcess sim({"--checksum", "xor"});
    ASSERT_TRUE(sim.ready());
    // Sending with kind none to an XOR panel fails with exit 1, and the panel-information error
    // must appear exactly once, whatever its case.
    const ProgramResult wrong = runQvrctl({"--link", sim.tcpLink(), "--address", "1:1", "--checksum", "none",
                                              "transfer", saveProject(folder, "plant.qvr")},
        {{"QVRCTL_TICK_MS", "2"}});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_EQ(occurrences(wrong.err, "error in getting panel information"), 1u) << wrong.err;
}

TEST_F(TransferCli, UsageErrors)
{
    const std::string input = saveProject(folder, "plant.qvr");
    // Usage errors exit 2: tape mode with --verify, and transfer or read without a file.
    EXPECT_EQ(runQvrctl({"--tape", "transfer", input, "--verify"}).exitCode, 2);
    EXPECT_EQ(runQvrctl({"transfer"}).exitCode, 2);
    EXPECT_EQ(runQvrctl({"read"}).exitCode, 2);
}

} // namespace

// Two transfers to one panel from this computer: the second is refused as in use and the first
// goes on; without the lock both reported success and the panel held only the second project.
TEST_F(TransferCli, ASecondTransferToTheSamePanelIsRefusedAsInUse)
{
    // The 400 ms delay on replies keeps the first transfer running for about 4 s, so it is still
    // busy when the second starts a second later.
    SimProcess sim({"--delay-ms", "400"});
    ASSERT_TRUE(sim.ready());
    const std::string first = saveProject(folder, "first.qvr", 1);
    const std::string second = saveProject(folder, "second.qvr", 100);
    // Each link argument is single-quoted so the shell passes it as one word.
    std::string link;
    for (const auto& arg : linkArgs(sim))
        link += " '" + arg + "'";
    // The second starts while the first waits for its replies (about 4 s in all).
    const std::string script = "\"$0\"" + link + " transfer \"$1\" 2>/dev/null & sleep 1; \"$0\"" + link
        + " transfer \"$2\"; echo \"second exit $?\" >&2; wait $!; echo \"first exit $?\" >&2";
    // The shell gets qvrctl as $0 and the two projects as $1 and $2; the first runs in the
    // background with its stderr discarded, the second runs in the foreground, and wait $!
    // collects the first's exit code, both echoed to stderr.
    const ProgramResult r
        = runProgram("/bin/sh", {"-c", script, (binDir() / "qvrctl").string(), first, second});
    // The refusal names the process that holds the panel.
    EXPECT_TRUE(contains(r.err, "is in use by another operation on this computer (process ")) << r.err;
    EXPECT_TRUE(contains(r.err, "second exit 1")) << r.err;
    EXPECT_TRUE(contains(r.err, "first exit 0")) << r.err;
}
