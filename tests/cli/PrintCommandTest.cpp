// qvrctl print: the printouts as PDF files, without a display.
#include "tests/support/RunProgram.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

namespace {

using namespace qvr::test;

std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

int pageCount(const std::string& pdf)
{
    const std::regex page(R"(/Type\s*/Page[^s])");
    return static_cast<int>(
        std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

TEST(PrintCommandTest, WritesBothPrintoutsAsPdfWithoutADisplay)
{
    const auto folder = scratchDir("print");
    const std::string project = (folder / "demo.qvr").string();
    ASSERT_EQ(
        runQvrctl({"from-json",
                      (dataDir().parent_path().parent_path() / "docs/examples/demo-project.json").string(),
                      project})
            .exitCode,
        0);
    for (const std::string what : {"messages", "network"}) {
        SCOPED_TRACE(what);
        const auto pdf = folder / (what + ".pdf");
        const ProgramResult result = runQvrctl({"print", what, project, "--pdf", pdf.string()},
            {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const std::string bytes = readAll(pdf);
        EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
        EXPECT_GE(pageCount(bytes), 1);
    }
    // An existing output is replaced only after the question (answered No without a terminal).
    const ProgramResult refused
        = runQvrctl({"print", "network", project, "--pdf", (folder / "network.pdf").string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(runQvrctl({"print", "groups", project, "--pdf", (folder / "x.pdf").string()}).exitCode, 2);
    EXPECT_EQ(runQvrctl({"print", "network", (folder / "missing.qvr").string(), "--pdf",
                            (folder / "y.pdf").string()})
                  .exitCode,
        1);
}

} // namespace
