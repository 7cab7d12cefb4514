// Texts that the panel cannot show are refused by from-json, naming the message, the position and
// the character, with nothing written; check reports stored texts holding such bytes.
#include "tests/support/RunProgram.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace qvr::test;

struct FromJsonCase {
    const char* name;
    const char* message; // one element of "messages", UTF-8
    int exitCode;
    const char* error; // expected on stderr after "<input>: "
};

class FromJsonText : public testing::TestWithParam<FromJsonCase> { };

TEST_P(FromJsonText, RefusesWhatWouldNotComeBackAsWritten)
{
    const FromJsonCase& c = GetParam();
    const auto dir = scratchDir(std::string("cli-text-") + c.name);
    const auto input = dir / "in.json";
    std::ofstream(input) << R"({"messages": [{"number": 1, "text": "OK"}, )" << c.message << "]}";
    const auto result = runQvrctl({"from-json", input.string(), (dir / "out.qvr").string()});
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    if (c.exitCode == 0)
        return;
    EXPECT_EQ(result.err, input.string() + ": " + c.error + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.qvr"));
}

INSTANTIATE_TEST_SUITE_P(Cli, FromJsonText,
    testing::Values(FromJsonCase {"LatinLetters", R"({"number": 7, "text": "CAFÉ é"})", 1,
                        "messages[1].text: message 7, position 4: 'É' (0xC9) is not a character the "
                        "panel can show"},
        FromJsonCase {"MistypedToken", R"({"number": 8, "text": "AT <HH:MM:S>"})", 1,
            "messages[1].text: message 8, position 4: '<' is not part of a known token"},
        FromJsonCase {"ControlCharacter", R"({"number": 9, "text": "A\tB"})", 1,
            "messages[1].text: message 9, position 2: 0x09 is not a character the panel can show"},
        // The stored bytes, blinking included, are the panel's own form; names keep Latin-1 letters.
        FromJsonCase {"TextHexMayBlink", R"({"number": 10, "text": "x", "text_hex": "C9FF"})", 0, ""},
        FromJsonCase {"Tokens", R"({"number": 11, "text": "^[1<HH:MM><0x07><EOL>B"})", 0, ""}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(CheckText, ReportsStoredBytesThePanelCannotShow)
{
    const auto dir = scratchDir("cli-check-text");
    std::ofstream(dir / "in.json") << R"({"messages": [
        {"number": 1, "text_hex": "41C9FF"},
        {"number": 2, "text_hex": "418042FF"},
        {"number": 3, "text_hex": "3C48483EFF"}]})";
    ASSERT_EQ(runQvrctl({"from-json", (dir / "in.json").string(), (dir / "p.qvr").string()}).exitCode, 0);
    const auto check = runQvrctl({"check", (dir / "p.qvr").string()});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_EQ(check.out,
        "#2: stored text, position 2: 0x80 is not a character the panel can show\n"
        "#3: stored text, position 1: '<' is not part of a known token\n");
}

} // namespace
