// qvrctl's command line as a new user meets it: unknown commands, option errors, help pages.
#include "tests/support/RunProgram.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace qvr::test;

// Text up to the first newline, or the whole text when it has none.
std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// One wrong command line, its exit code and the exact first line it should put on stderr.
struct UsageCase {
    std::vector<std::string> arguments;
    int exitCode;
    std::string firstStderrLine;
};

// Every usage error exits 2, puts a message with the "qvrctl: " prefix first on stderr, is
// followed by the usage line and writes nothing to stdout.
TEST(QvrctlUsage, ErrorsExitTwoWithThePrefixAndTheUsageLine)
{
    // Empty arguments and a lone global option both count as a missing command.
    const std::vector<UsageCase> cases = {
        {{"frobnicate"}, 2, "qvrctl: 'frobnicate' is not a qvrctl command"},
        {{}, 2, "qvrctl: a command is required"},
        {{"--yes"}, 2, "qvrctl: a command is required"},
        {{"clock"}, 2, "qvrctl: a command is required: clock get, clock set"},
        {{"clock", "frob"}, 2, "qvrctl: 'frob' is not a clock command"},
        {{"display", "abc"}, 2, "qvrctl: You must specify a valid Message Number: \"abc\" (0-65534)"},
        {{"display", "65535"}, 2, "qvrctl: You must specify a valid Message Number: \"65535\" (0-65534)"},
        {{"datasets", "set", "-1", "2", "3", "4"}, 2, "qvrctl: A: \"-1\" is not a dataset value 0-65535"},
        {{"datasets", "set", "1", "2", "3", "70000"}, 2,
            "qvrctl: D: \"70000\" is not a dataset value 0-65535"},
        {{"datasets", "set", "1", "2"}, 2, "qvrctl: C is required"},
        {{"catalog", "--bogus"}, 2, "qvrctl: --bogus is not an option of qvrctl catalog"},
        {{"to-json", "a.qvr", "b", "c"}, 2, "qvrctl: too many arguments for qvrctl to-json: c"},
        {{"to-json"}, 2, "qvrctl: FILE is required"},
        {{"preview", "x.qvr", "abc", "--png", "x.png"}, 2, "qvrctl: N: Value abc not in range 0 to 65534"},
        {{"send-message", "x.qvr", "x", "--to", "slave"}, 2, "qvrctl: N: \"x\" is not a valid value"},
        {{"--link", "bogus:1", "status"}, 2,
            "qvrctl: --link must be tcp:HOST:PORT or serial:DEVICE[,baud=N][,parity=P][,stop=S]"},
        {{"new", "x.qvr", "--memory", "65K"}, 2,
            "qvrctl: --memory takes 8K, 16K, 24K, 32K, 64K or 128K (or the index 0-5)"},
        {{"help", "frob"}, 2, "qvrctl: 'frob' is not a qvrctl command"},
    };
    for (const UsageCase& c : cases) {
        // The arguments joined with spaces label each case's failures through SCOPED_TRACE.
        std::ostringstream name;
        for (const auto& a : c.arguments)
            name << a << ' ';
        SCOPED_TRACE(name.str());
        const ProgramResult r = runQvrctl(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_EQ(firstLine(r.err), c.firstStderrLine);
        // The leading newline requires the usage line to start a line of its own after the
        // message.
        EXPECT_TRUE(contains(r.err, "\nUsage: qvrctl")) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST(QvrctlUsage, AnUnknownCommandListsTheCommands)
{
    // An unknown command is followed by the list of commands.
    const ProgramResult r = runQvrctl({"frobnicate"});
    EXPECT_TRUE(contains(r.err, "The commands are: new, to-json,")) << r.err;
    EXPECT_TRUE(contains(r.err, " transfer, read,")) << r.err;
}

TEST(QvrctlUsage, HelpCommandPrintsTheHelpOfTheCommandNamed)
{
    // help followed by a command's words gives the same page as --help after them, and exits 0.
    const ProgramResult viaHelp = runQvrctl({"help", "clock", "set"});
    const ProgramResult viaOption = runQvrctl({"clock", "set", "--help"});
    ASSERT_EQ(viaHelp.exitCode, 0) << viaHelp.err;
    EXPECT_EQ(viaOption.exitCode, 0);
    EXPECT_EQ(viaHelp.out, viaOption.out);
    EXPECT_TRUE(contains(viaHelp.out, "Usage: qvrctl clock set [OPTIONS] [TIME...]\n")) << viaHelp.out;
    EXPECT_TRUE(contains(viaHelp.out, "Example:\n  qvrctl clock set")) << viaHelp.out;

    const ProgramResult top = runQvrctl({"help"});
    ASSERT_EQ(top.exitCode, 0);
    // help with no command gives the same page as --help alone.
    EXPECT_EQ(top.out, runQvrctl({"--help"}).out);
    EXPECT_TRUE(contains(top.out, "Panel commands:\n")) << top.out;
}

// The pages are what manual pages and completion are made from: no CLI11 artefacts such as
// type names or repeat counts, and an example for every command.
TEST(QvrctlUsage, EveryCommandsHelpReadsAsProseWithAnExample)
{
    const ProgramResult top = runQvrctl({"--help"});
    std::istringstream lines(top.out);
    std::string line;
    std::vector<std::vector<std::string>> commands;
    bool inCommands = false;
    // A line ending in ':' starts a section; only sections whose header mentions "commands" or
    // "help" are scanned, and in them a line indented by two spaces gives its first word, so "
    // to-json  ..." yields "to-json".
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == ':')
            inCommands = contains(line, "commands") || contains(line, "help");
        else if (inCommands && line.rfind("  ", 0) == 0)
            commands.push_back({line.substr(2, line.find(' ', 2) - 2)});
    }
    // More than 15 names are required, so a changed help layout that the scan no longer reads
    // fails here rather than checking nothing.
    ASSERT_GT(commands.size(), 15u) << top.out;
    // Subcommands are added by hand, since the scan takes only the first word of each line.
    commands.push_back({"clock", "get"});
    commands.push_back({"datasets", "set"});
    // words is a copy, so pushing "--help" leaves commands as it was.
    for (auto words : commands) {
        SCOPED_TRACE(words.front());
        words.push_back("--help");
        const ProgramResult page = runQvrctl(words);
        EXPECT_EQ(page.exitCode, 0);
        EXPECT_TRUE(contains(page.out, "\nExample:\n  qvrctl ")) << "give CliContext::addCommand an example";
        // Text that generated option help would show, such as type names and "REQUIRED", must not
        // appear on any page.
        for (const char* artefact : {"(0x)", "x)", " TEXT", " UINT", " INT ", "REQUIRED", "Positionals"})
            EXPECT_FALSE(contains(page.out, artefact)) << artefact << " in\n" << page.out;
    }
}

TEST(QvrctlUsage, CommandOptionsAreAcceptedBeforeTheCommand)
{
    // --json is accepted before the command name; the output is JSON, starting with '{'.
    const ProgramResult r = runQvrctl({"--json", "catalog"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.front(), '{');
    // Global options are accepted after the command name too, and both before and after in one
    // call.
    EXPECT_EQ(runQvrctl({"catalog", "--yes"}).exitCode, 0);
    EXPECT_EQ(runQvrctl({"--quiet", "catalog", "--verbose"}).exitCode, 0);
}

} // namespace
