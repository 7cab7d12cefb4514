// check counts the whole project against the memory option of its header.
#include "tests/support/RunProgram.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {

using namespace qvr::test;
using nlohmann::json;

// The same 300-message project is built under two memory options; only option 0, which the message
// gives as 8192 bytes, is too small for 10,270.
TEST(CheckMemory, TheProjectsTotalAgainstTheMemoryOption)
{
    struct Case {
        int memoryOption;
        int exitCode;
        const char* line;
    };
    // 300 messages of 20 characters: 300 x (6 + 28) + 70 = 10,270 bytes.
    const Case cases[] = {
        {0, 1,
            "Project: The project needs 10270 bytes of panel memory, more than the 8192 bytes of the "
            "project's "
            "memory option (8 K).\n"},
        {1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memoryOption);
        const auto dir = scratchDir("cli-check-memory-" + std::to_string(c.memoryOption));
        json doc = {{"header", {{"memory_option", c.memoryOption}}}, {"messages", json::array()}};
        for (int n = 1; n <= 300; ++n)
            doc["messages"].push_back({{"number", n}, {"text", std::string(20, 'A')}});
        std::ofstream(dir / "in.json") << doc.dump();
        // from-json must succeed under both options, so only check decides the outcome.
        ASSERT_EQ(runQvrctl({"from-json", (dir / "in.json").string(), (dir / "p.qvr").string()}).exitCode, 0);
        const auto check = runQvrctl({"check", (dir / "p.qvr").string()});
        EXPECT_EQ(check.exitCode, c.exitCode) << check.err;
        // A passing check prints nothing on standard output.
        EXPECT_EQ(check.out, c.line);
        const auto asJson = runQvrctl({"check", (dir / "p.qvr").string(), "--json"});
        const json parsed = json::parse(asJson.out);
        // The JSON form reports the need under either option, and free is available minus needed.
        EXPECT_EQ(parsed["memory"]["needed"], 10270);
        EXPECT_EQ(parsed["memory"]["free"], int(parsed["memory"]["available"]) - 10270);
        EXPECT_EQ(parsed["summary"]["messages"], 300);
        EXPECT_EQ(parsed["summary"]["plc"], "No PLC");
    }
}

} // namespace
