// The project JSON byte for byte: scripts compare and diff these documents, so key order,
// indentation, escapes and number forms must not drift. The golden files were made by the
// first writer; QVR_WRITE_GOLDEN=1 rewrites them after a deliberate change of the format.
#include "interchange/ProjectJson.h"
#include "tests/projectfile/ProjectFixtures.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using namespace qvr;

const std::filesystem::path kData = QVR_TEST_DATA;

// The rich project with every character class a string can hold: quotes, backslash, the
// control characters with and without a short escape, DEL, Latin-1 letters and a slash.
ProjectFileContents goldenProject()
{
    ProjectFileContents p = test::richProject();
    p.header.SetDescription("Q\"uote\\back/slash\b\f\n\r\xE9\xFF");
    CUnit unit(3, 7);
    unit.SetUnitName("TAB\tNAME\x01\x1F\x7F");
    unit.SetNotes("caf\xE9 \xA0 \xB5");
    p.network.AddUnit(unit);
    return p;
}

std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void expectGolden(const std::string& text, const std::string& name)
{
    if (std::getenv("QVR_WRITE_GOLDEN") != nullptr)
        std::ofstream(kData / name, std::ios::binary) << text;
    EXPECT_EQ(text, readText(kData / name)) << name;
}

TEST(ProjectJsonGolden, RichProjectIsWrittenAsBefore)
{
    expectGolden(projectToJson(goldenProject().view()) + "\n", "rich-project.json");
}

TEST(ProjectJsonGolden, CommandsPrintTheDocumentsAsBefore)
{
    const auto file = test::scratchDir("json-golden") / "rich.qvr";
    test::writeBytes(file, test::encodeProject(goldenProject()));
    const auto toJson = test::runQvrctl({"to-json", file.string()});
    EXPECT_EQ(toJson.exitCode, 0) << toJson.err;
    expectGolden(toJson.out, "rich-project-file.json"); // as the file reads it back
    const auto check = test::runQvrctl({"check", file.string(), "--json"});
    EXPECT_EQ(check.exitCode, 1) << check.err;
    expectGolden(check.out, "rich-project-check.json");
}

} // namespace
