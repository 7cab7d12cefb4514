// A damaged legacy file pair imports what can be read, names every skipped or damaged line, and
// exits 1 (a partial failure); an intact pair, or one without its .TOD, is a success.
#include "tests/support/RunProgram.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

using namespace qvr::test;

// Re-adds the '\n' that getline drops, so writing the lines back gives the same bytes; a '\r'
// before it stays in the line.
std::vector<std::string> linesOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line + "\n");
    return lines;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// One way of damaging the exported pair, with the exit code, message count and stderr lines the
// import should give.
struct DamageCase {
    const char* name;
    // Changes the lines of the exported .MES (line 6 "#0001", 7 its record, ... 13 the record of
    // message 4, 14 the end line) and the .TOD's bytes.
    std::function<void(std::vector<std::string>&, std::string&)> damage;
    // 0 when everything was read, 1 when anything was skipped.
    int exitCode;
    size_t messages; // in the saved project
    std::vector<std::string> said; // on stderr, each after "<file>: " unless it starts with '*'
};

// Parameterised fixture with no state of its own; each instance reads its DamageCase through
// GetParam.
class Q7t31Import : public testing::TestWithParam<DamageCase> { };

TEST_P(Q7t31Import, NamesEveryDamagedLineAndExitsOneWhenAnythingWasSkipped)
{
    const DamageCase& c = GetParam();
    const auto dir = scratchDir(std::string("cli-q7t31-") + c.name);
    // Four messages and one time-of-day entry make the project, so that the export has a .TOD and
    // the damage cases below can be made from its lines.
    std::ofstream(dir / "in.json")
        << R"({"messages": [{"number": 1, "text": "ONE"}, {"number": 2, "text": "TWO"},
        {"number": 3, "text": "THREE"}, {"number": 4, "text": "FOUR"}], "time_of_day": {"entries": [
        {"number": 1, "start_month": 6, "start_day": 1, "end_month": 6, "end_day": 30}]}})";
    ASSERT_EQ(runQvrctl({"from-json", (dir / "in.json").string(), (dir / "p.qvr").string()}).exitCode, 0);
    // export-q7t31 writes P.TOD beside P.MES; both are read back below.
    ASSERT_EQ(runQvrctl({"export-q7t31", (dir / "p.qvr").string(), (dir / "P.MES").string()}).exitCode, 0);
    std::vector<std::string> lines = linesOf(dir / "P.MES");
    // ASSERT, because the damage functions index lines up to 13.
    ASSERT_EQ(lines.size(), 14u);
    std::string tod;
    {
        std::ifstream in(dir / "P.TOD", std::ios::binary);
        tod.assign(std::istreambuf_iterator<char>(in), {});
    }
    c.damage(lines, tod);
    {
        std::ofstream mes(dir / "P.MES", std::ios::binary | std::ios::trunc);
        for (const auto& line : lines)
            mes << line;
    }
    // The word "missing" in tod means the .TOD is deleted rather than written.
    if (tod == "missing")
        std::filesystem::remove(dir / "P.TOD");
    else
        std::ofstream(dir / "P.TOD", std::ios::binary | std::ios::trunc) << tod;

    const auto r = runQvrctl({"import-q7t31", (dir / "P.MES").string(), (dir / "back.qvr").string()});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    for (const std::string& line : c.said) {
        // A '*' line is matched as it stands; otherwise its letter picks the file and substr(2)
        // drops the letter and space, so "T holds 3 bytes..." becomes "<dir>/P.TOD: holds 3
        // bytes...".
        const std::string expected = line[0] == '*'
            ? line.substr(1)
            : (dir / (line[0] == 'T' ? "P.TOD" : "P.MES")).string() + ": " + line.substr(2);
        EXPECT_TRUE(contains(r.err, expected + "\n")) << expected << "\n---\n" << r.err;
    }
    // The success line appears only for a full read that also found its .TOD.
    EXPECT_EQ(contains(r.err, "Q7T31 File has been read successfully"), c.exitCode == 0 && tod != "missing");
    // back.qvr is saved even when the import exits 1, so the project is read back in every case.
    const auto json = runQvrctl({"to-json", (dir / "back.qvr").string()});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(nlohmann::json::parse(json.out)["messages"].size(), c.messages);
}

// The damage of the Intact case: both files are left as exported.
auto none = [](std::vector<std::string>&, std::string&) {};

INSTANTIATE_TEST_SUITE_P(Cli, Q7t31Import,
    testing::Values(DamageCase {"Intact", none, 0, 4, {}},
        DamageCase {"WithoutTod", [](auto&, std::string& tod) { tod = "missing"; }, 0, 4,
            {"*Unable to open Q7T31 based *.TOD file.  Please check the directory."}},
        DamageCase {"CutAtALine", [](auto& lines, auto&) { lines.resize(9); }, 1, 2,
            {"M line 10: the file ends without its end line; it may be cut short",
                "M line 2: the file announces 4 messages, 2 were read"}},
        DamageCase {"CutInARecord",
            [](auto& lines, auto&) {
                // Keeping 9 of 14 lines drops the end line and messages 3 and 4.
                lines.resize(9);
                lines[8] = lines[8].substr(0, 14);
            },
            1, 2,
            {"M line 9 (message 2): a hex pair cannot be read; the message keeps only the bytes before it",
                "M line 8 (message 2): the message's image holds 3 of its 11 bytes"}},
        DamageCase {"DamagedHexPair", [](auto& lines, auto&) { lines[6][12] = 'G'; }, 1, 4,
            {"M line 7 (message 1): a hex pair cannot be read; the message keeps only the bytes before it",
                "M line 6 (message 1): the message's image holds 2 of its 11 bytes",
                "*ERR_Q7T31_04:  Problem in reading Q7T31 *.MES file.  Check for the validity of *.MES file "
                "in "
                "Q7T31 software."}},
        DamageCase {"DamagedHeader", [](auto& lines, auto&) { lines[9] = "#00G3\r\n"; }, 1, 3,
            {"M line 10: the message header \"#00G3\" is not a number; its records are skipped"}},
        DamageCase {"EmptyTod", [](auto&, std::string& tod) { tod.clear(); }, 1, 4,
            {"T holds 0 bytes, too few for a time-of-day file"}},
        DamageCase {"ShortTod", [](auto&, std::string& tod) { tod.resize(3); }, 1, 4,
            {"T holds 3 bytes, too few for a time-of-day file"}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

} // namespace
