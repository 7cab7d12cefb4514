// qvrctl's file commands, run as a script runs them: exit codes, outputs and the messages.
#include "tests/support/RunProgram.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {

using namespace qvr::test;
using nlohmann::json;

// Reads the whole file as bytes, with no newline translation, so binary project files compare
// exactly.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path& path, const std::string& text)
{
    // Binary mode writes the text byte for byte, including the raw bytes of a broken header.
    std::ofstream(path, std::ios::binary) << text;
}

// The saving time in the header (bytes 20-26) differs between two saves.
std::string withoutSaveTime(std::string file)
{
    // Files of 27 bytes or fewer come back unchanged; longer ones get the seven save-time bytes
    // zeroed, so two saves of the same project compare equal.
    if (file.size() > 27)
        file.replace(20, 7, 7, '\0');
    return file;
}

TEST(QvrctlGeneral, HelpVersionAndUsageErrors)
{
    // Help and version exit 0. No command, an unknown command, a command missing its argument and
    // an unknown option are all usage errors with exit 2.
    EXPECT_EQ(runQvrctl({"--help"}).exitCode, 0);
    const auto version = runQvrctl({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("qvrctl ", 0), 0u) << version.out;
    EXPECT_EQ(runQvrctl({}).exitCode, 2);
    EXPECT_EQ(runQvrctl({"no-such-command"}).exitCode, 2);
    EXPECT_EQ(runQvrctl({"to-json"}).exitCode, 2);
    EXPECT_EQ(runQvrctl({"catalog", "--bogus"}).exitCode, 2);
    // The simulator program answers --version the same way, with its own name first.
    const auto simVersion = runProgram("qvrpanel-sim", {"--version"});
    EXPECT_EQ(simVersion.exitCode, 0);
    EXPECT_EQ(simVersion.out.rfind("qvrpanel-sim ", 0), 0u) << simVersion.out;
}

TEST(QvrctlNew, AnAccentedNameIsLowerCasedWholeAndAnOldNameStillOpens)
{
    const auto dir = scratchDir("cli-new-accents");
    // The accented capital is lowered along with the ASCII letters, so only the fully lower-cased
    // file exists afterwards.
    const auto made = runQvrctl({"new", (dir / "CAF\xC3\x89").string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "caf\xC3\xA9.qvr"));
    EXPECT_FALSE(std::filesystem::exists(dir / "caf\xC3\x89.qvr"));
    // A project an older version saved under its half-lowered name is opened by its path as it is.
    std::filesystem::copy_file(dir / "caf\xC3\xA9.qvr", dir / "caf\xC3\x89.qvr");
    // The copy stands for a file saved under the half-lowered name; to-json opens it by the path
    // as given, without lowering it.
    EXPECT_EQ(runQvrctl({"to-json", (dir / "caf\xC3\x89.qvr").string()}).exitCode, 0);
}

TEST(QvrctlToJson, WritesToStdoutForADashOrToAFileAfterTheQuestion)
{
    const auto dir = scratchDir("cli-to-json-out");
    ASSERT_EQ(runQvrctl({"new", (dir / "p").string()}).exitCode, 0);
    const std::string project = (dir / "p.qvr").string();
    const auto plain = runQvrctl({"to-json", project});
    // A dash as the output means standard output, giving the same text as giving no output at all.
    const auto dash = runQvrctl({"to-json", project, "-"});
    ASSERT_EQ(dash.exitCode, 0) << dash.err;
    EXPECT_EQ(dash.out, plain.out);

    const auto written = runQvrctl({"to-json", project, (dir / "p.json").string()});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    // Writing to a file prints nothing and puts the same JSON in the file.
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(readFile(dir / "p.json"), plain.out);
    writeFile(dir / "p.json", "keep");
    // An existing output file is refused with exit 1 and left as it was, unless --yes answers the
    // overwrite question.
    EXPECT_EQ(runQvrctl({"to-json", project, (dir / "p.json").string()}).exitCode, 1);
    EXPECT_EQ(readFile(dir / "p.json"), "keep");
    EXPECT_EQ(runQvrctl({"to-json", project, (dir / "p.json").string(), "--yes"}).exitCode, 0);
    EXPECT_EQ(readFile(dir / "p.json"), plain.out);
}

TEST(QvrctlNew, CreatesANewProjectUnderTheFileNameRule)
{
    const auto dir = scratchDir("cli-new");
    const auto result
        = runQvrctl({"new", (dir / " Plant.QVR ").string(), "--master", "3:0", "--memory", "64"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(std::filesystem::exists(dir / "plant.qvr"));
    const auto toJson = runQvrctl({"to-json", (dir / "plant.qvr").string()});
    ASSERT_EQ(toJson.exitCode, 0) << toJson.err;
    const json doc = json::parse(toJson.out);
    EXPECT_EQ(doc["header"]["master_main"], 3);
    EXPECT_EQ(doc["header"]["memory_option"], 4);
    // A new project holds one network group named DEFAULT GROUP and no messages.
    EXPECT_EQ(doc["network"][0]["name"], "DEFAULT GROUP");
    EXPECT_EQ(doc["messages"], json::array());
}

TEST(QvrctlNew, RefusalsAndTheOverwriteQuestion)
{
    const auto dir = scratchDir("cli-new-refusals");
    // A dot in the name is refused with exit 1, and the message names the offending character and
    // lists every forbidden one.
    const auto invalid = runQvrctl({"new", (dir / "a.b").string()});
    EXPECT_EQ(invalid.exitCode, 1);
    EXPECT_EQ(invalid.err,
        "ERR_MISC_01:  Invalid File Name.\nThe project name \"a.b\" contains \".\": a project name may not "
        "contain \" * . / : < > ? @ \\ |.\n");
    // A --master of 26:5 and a --memory of 20 are both refused as usage errors, with exit 2.
    EXPECT_EQ(runQvrctl({"new", (dir / "x").string(), "--master", "26:5"}).exitCode, 2);
    EXPECT_EQ(runQvrctl({"new", (dir / "x").string(), "--memory", "20"}).exitCode, 2);

    writeFile(dir / "plant.qvr", "old");
    // Without --yes, the overwrite question goes to stderr, the answer is taken as no, exit is 1
    // and the old file keeps its bytes.
    const auto declined = runQvrctl({"new", (dir / "plant").string()});
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_NE(declined.err.find((dir / "plant.qvr").string() + " already exists.  Do you want to overwrite?"),
        std::string::npos);
    EXPECT_EQ(readFile(dir / "plant.qvr"), "old");
    // --yes is accepted after the command too.
    EXPECT_EQ(runQvrctl({"new", (dir / "plant").string(), "--yes"}).exitCode, 0);
    EXPECT_NE(readFile(dir / "plant.qvr"), "old");
}

TEST(QvrctlToJson, UnreadableProjectFailsWithTheSystemsMessage)
{
    const auto dir = scratchDir("cli-to-json");
    // A missing file gives exit 1, nothing on standard output, and a two-line error naming the
    // path.
    const auto missing = runQvrctl({"to-json", (dir / "none.qvr").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(
        missing.err, "Error : Error in Reading file\n" + (dir / "none.qvr").string() + ": no such file\n");
    EXPECT_TRUE(missing.out.empty());
    // A two-byte file fails while reading the header and is called not a project file.
    writeFile(dir / "bad.qvr", std::string("\x01\x1A", 2));
    EXPECT_EQ(runQvrctl({"to-json", (dir / "bad.qvr").string()}).err,
        "Error : Error in Reading project header info\n" + (dir / "bad.qvr").string()
            + ": is not a project file\n");
}

// Fills every top-level section, with an accented description, a chain that repeats a number, a
// time-of-day entry and a slave-targeted message with frame rows, so a round trip touches each
// part of the file.
const char* const kRichDocument = R"({
  "header": {"description": "Caf\u00e9 line", "master_main": 5, "memory_option": 3, "master_group": 1, "master_unit": 77},
  "default_attributes": {"scrolling": true, "scroll_left": false, "top_line": 2, "bottom_line": 4, "scroll_rate": 9},
  "network": [{"number": 0, "name": "HALL", "notes": "", "units": [{"number": 0}, {"number": 3, "name": "GATE", "main": 20, "sub": 1}]},
              {"number": 7, "name": "LINE 7", "units": [{"number": 12, "notes": "west"}]}],
  "time_of_day": {"default_enabled": true, "default_number": 2, "entries": [{"number": 2, "start_month": 6, "start_day": 1, "start_hour": 8, "end_month": 6, "end_day": 30, "end_hour": 17, "end_minute": 30}]},
  "messages": [{"number": 1, "text": "^[C2HELLO<EOL>WORLD", "data_log": 3},
               {"number": 2, "attributes": {"chained": true}, "chain": [1, 1]},
               {"number": 9, "text": "SLAVE", "attributes": {"display_on_slaves": true, "target_group": 7, "target_unit": 12, "frame_rows": true, "upper_row": 2, "lower_row": 3}}]
})";

TEST(QvrctlJson, FromJsonToJsonRoundTripGivesTheSameProject)
{
    const auto dir = scratchDir("cli-json-round-trip");
    writeFile(dir / "in.json", kRichDocument);
    // The output name "first" has no extension, and the project is found afterwards as first.qvr.
    const auto first = runQvrctl({"from-json", (dir / "in.json").string(), (dir / "first").string()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const auto json1 = runQvrctl({"to-json", (dir / "first.qvr").string()});
    ASSERT_EQ(json1.exitCode, 0) << json1.err;
    writeFile(dir / "again.json", json1.out);
    ASSERT_EQ(
        runQvrctl({"from-json", (dir / "again.json").string(), (dir / "second.qvr").string()}).exitCode, 0);
    // A project rebuilt from its own JSON must be byte-identical except for the save time, and
    // must print the same JSON again.
    EXPECT_EQ(withoutSaveTime(readFile(dir / "second.qvr")), withoutSaveTime(readFile(dir / "first.qvr")));
    EXPECT_EQ(runQvrctl({"to-json", (dir / "second.qvr").string()}).out, json1.out);

    const json doc = json::parse(json1.out);
    EXPECT_EQ(doc["header"]["description"], "Caf\u00e9 line");
    EXPECT_EQ(doc["messages"][0]["text"], "^[C2HELLO<EOL>WORLD");
    EXPECT_EQ(doc["network"][1]["units"][0]["number"], 0); // unit 0 added to group 7
    EXPECT_EQ(doc["network"][0]["units"][1]["name"], "GATE");
}

TEST(QvrctlJson, FromJsonRefusesWhatTheFileCannotHold)
{
    const auto dir = scratchDir("cli-json-refusals");
    // Seventeen empty entries are one over the 16 the file holds; the refusal names the JSON path
    // and creates no output file.
    writeFile(dir / "in.json",
        R"({"time_of_day": {"entries": [{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}]}})");
    const auto refused = runQvrctl({"from-json", (dir / "in.json").string(), (dir / "out.qvr").string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("time_of_day.entries: more than 16 time-of-day entries"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.qvr"));
    // A missing input JSON also fails with exit 1.
    EXPECT_EQ(runQvrctl({"from-json", (dir / "none.json").string(), (dir / "out.qvr").string()}).exitCode, 1);
}

std::string projectWithMessages(const std::filesystem::path& dir)
{
    // Message 2 has five lines: one more than the master's display holds.
    writeFile(dir / "in.json", R"({"messages": [{"number": 1, "text": "FITS"},
        {"number": 2, "text": "1<EOL>2<EOL>3<EOL>4<EOL>5"}]})");
    const std::string project = (dir / "check.qvr").string();
    // The exit code is not checked here; the tests using this project check the output of check
    // instead.
    runQvrctl({"from-json", (dir / "in.json").string(), project});
    return project;
}

TEST(QvrctlCheck, TextListsTheFailingMessages)
{
    const auto result = runQvrctl({"check", projectWithMessages(scratchDir("cli-check-text"))});
    EXPECT_EQ(result.exitCode, 1);
    // The text form prints one line per failing message, starting with its number and error code,
    // and passing messages print nothing.
    EXPECT_EQ(result.out.rfind("#2: ERR_MSG_", 0), 0u) << result.out;
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '#'), 1);
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << "one line per failing message";
}

TEST(QvrctlCheck, JsonShape)
{
    const auto result = runQvrctl({"check", projectWithMessages(scratchDir("cli-check-json")), "--json"});
    EXPECT_EQ(result.exitCode, 1);
    const json doc = json::parse(result.out);
    // The JSON form lists every message, passing or not: failed counts only message 2, each report
    // has four entries, and ok is true exactly when error is empty.
    EXPECT_EQ(doc["failed"], 1);
    ASSERT_EQ(doc["messages"].size(), 2u);
    for (const json& m : doc["messages"]) {
        EXPECT_TRUE(m["number"].is_number_integer());
        EXPECT_EQ(m["report"].size(), 4u);
        EXPECT_EQ(m["ok"].get<bool>(), m["error"].get<std::string>().empty());
    }
    EXPECT_TRUE(doc["messages"][0]["ok"].get<bool>());
    // The second report entry of the failing message contains a '!'.
    EXPECT_NE(doc["messages"][1]["report"][1].get<std::string>().find('!'), std::string::npos);
}

TEST(QvrctlCheck, FailureInJsonModeIsStillOneDocument)
{
    const auto missing = scratchDir("cli-check-missing") / "none.qvr";
    const auto result = runQvrctl({"check", missing.string(), "--json"});
    EXPECT_EQ(result.exitCode, 1);
    // Even when the file can't be read, --json prints a single parsable document with ok false and
    // the error lines as an array.
    const json doc = json::parse(result.out);
    EXPECT_EQ(doc,
        json({{"ok", false},
            {"errors", {"Error : Error in Reading file", missing.string() + ": no such file"}}}));
}

TEST(QvrctlCatalog, JsonShape)
{
    const auto result = runQvrctl({"catalog", "--json"});
    ASSERT_EQ(result.exitCode, 0);
    const json doc = json::parse(result.out);
    // The version has three parts, and each model carries every listed key; the first model is
    // used as the sample.
    EXPECT_EQ(doc["version"].size(), 3u);
    EXPECT_EQ(doc["generic_slave"], json({{"main", 26}, {"sub", 5}}));
    ASSERT_FALSE(doc["models"].empty());
    for (const char* key : {"main", "sub", "main_name", "sub_name", "description", "master", "slave", "lines",
             "chars", "characters", "plc_mfg", "plc_model", "plc_name", "colour", "numeric_only", "qvra",
             "qvrb", "qvrd", "qvrf"})
        EXPECT_TRUE(doc["models"][0].contains(key)) << key;
    const auto generic = std::find_if(doc["models"].begin(), doc["models"].end(),
        [](const json& m) { return m["main"] == 26 && m["sub"] == 5; });
    // The generic slave 26:5 named at the top level must also appear among the models as a slave.
    ASSERT_NE(generic, doc["models"].end());
    EXPECT_EQ((*generic)["sub_name"], "Generic QVR (Tricolor) Slave");
    EXPECT_EQ((*generic)["slave"], true);
    EXPECT_EQ(runQvrctl({"catalog"}).exitCode, 0);
}

} // namespace

TEST(QvrctlJson, FromJsonRefusesUnknownKeysAndWarnsAboutKeptValues)
{
    const auto dir = scratchDir("cli-json-keys");
    writeFile(dir / "typo.json", R"({"messages": [{"number": 1, "txt": "HELLO"}]})");
    const auto refused = runQvrctl({"from-json", (dir / "typo.json").string(), (dir / "out.qvr").string()});
    EXPECT_EQ(refused.exitCode, 1);
    // A misspelled key fails the whole conversion with exit 1, names the file and JSON path, and
    // writes no project.
    EXPECT_NE(refused.err.find("typo.json: messages[0].txt: unknown key"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.qvr"));

    writeFile(dir / "lines.json",
        R"({"messages": [{"number": 1, "attributes": {"scrolling": true, "scroll_left": false, "top_line": 4}}]})");
    const auto kept = runQvrctl({"from-json", (dir / "lines.json").string(), (dir / "out.qvr").string()});
    EXPECT_EQ(kept.exitCode, 0) << kept.err;
    // A value that can't be used is replaced and warned about rather than refused: exit is 0, the
    // project is written, and the warning names both the given and the kept value.
    EXPECT_NE(kept.err.find("lines.json: warning: messages[0].attributes.top_line: 4 given, 1 kept"),
        std::string::npos)
        << kept.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "out.qvr"));
}

// A project whose JSON is far bigger than a pipe holds, so a writer meets a closed reader.
std::filesystem::path bigProject(const std::filesystem::path& dir)
{
    // Builds 400 messages numbered 0 to 399 without text, with a comma before every entry except
    // the first.
    std::string document = R"({"messages": [)";
    for (int n = 0; n < 400; ++n)
        document += (n ? ",{\"number\": " : "{\"number\": ") + std::to_string(n) + "}";
    writeFile(dir / "big.json", document + "]}");
    runQvrctl({"from-json", (dir / "big.json").string(), (dir / "big.qvr").string()});
    return dir / "big.qvr";
}

TEST(QvrctlOutput, AFailedWriteIsAnErrorWithItsCause)
{
    const auto dir = scratchDir("cli-output");
    const std::string project = bigProject(dir).string();
    const std::string qvrctl = (binDir() / "qvrctl").string();
    struct Case {
        const char* name;
        std::string script;
        const char* cause;
    };
    // Each script makes writing fail in a different way: a full device, a file size limit, and a
    // pipe whose reader stops after 10 bytes.
    const std::vector<Case> cases {
        {"to-json, full device", "exec \"$0\" to-json \"$1\" >/dev/full", "No space left on device"},
        {"check --json, full device", "exec \"$0\" check \"$1\" --json >/dev/full",
            "No space left on device"},
        {"catalog --json, full device", "exec \"$0\" catalog --json >/dev/full", "No space left on device"},
        {"to-json, file size limit", "ulimit -f 16; exec \"$0\" to-json \"$1\" >\"$2\"", "File too large"},
        {"to-json, closed pipe", "{ \"$0\" to-json \"$1\"; echo \"exit $?\" >&2; } | head -c 10 >/dev/null",
            "Broken pipe"},
    };
    for (const Case& c : cases) {
        // The shell gets qvrctl as $0, the project as $1 and an output file as $2.
        const auto result
            = runProgram("/bin/sh", {"-c", c.script, qvrctl, project, (dir / "out.json").string()});
        // In a pipeline the shell's exit is that of head, so qvrctl's own exit code is echoed to
        // stderr; "exit 1" there shows it reported the broken pipe and ended normally rather than
        // being killed by the signal.
        const bool piped = c.script.find('|') != std::string::npos;
        EXPECT_EQ(piped ? 0 : result.exitCode, piped ? 0 : 1) << c.name;
        if (piped) {
            EXPECT_NE(result.err.find("exit 1"), std::string::npos) << c.name << ": " << result.err;
        }
        // Every failure must print the same prefix followed by the system's text for the cause.
        EXPECT_NE(
            result.err.find(std::string("qvrctl: cannot write the output: ") + c.cause), std::string::npos)
            << c.name << ": " << result.err;
    }
}
