// qvrctl print: the printouts as PDF files, without a display.
#include "tests/support/RunProgram.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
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

// qvrctl loads its print module from lib/qvrpro/modules beside its own bin/ folder, only when
// it prints. A copy of the program in a scratch tree shows what happens when the module there
// is missing, is not a library, or is another library: a clear message, exit 1, no PDF.
TEST(PrintCommandTest, FailsClearlyWhenItsPrintModuleCannotBeUsed)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        fs::path plant; // copied in as the module; empty: none
        bool garbage; // a file that is not a library
        std::string message;
        int exitCode;
    };
    const fs::path builtModule = binDir() / "../lib/qvrpro/modules/qvrctl-print.so";
    const std::vector<Case> cases {
        {"missing", {}, false, "Cannot print: the print module of qvrctl could not be loaded", 1},
        {"not a library", {}, true, "Cannot print: the print module of qvrctl could not be loaded", 1},
        {"another library", binDir() / "../lib/qvrpro/libqvrpanel.so.1", false,
            "is not the print module of this qvrctl (it lacks qvrPrintoutPdfV2)", 1},
        {"its own module beside the copy", builtModule, false, "", 0},
    };
    const auto folder = scratchDir("print-module");
    const std::string project = (folder / "demo.qvr").string();
    ASSERT_EQ(runQvrctl({"new", project}).exitCode, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = folder / "tree";
        fs::remove_all(root);
        fs::create_directories(root / "bin");
        fs::create_directories(root / "lib/qvrpro/modules");
        fs::copy_file(binDir() / "qvrctl", root / "bin/qvrctl");
        // Its libraries where it looks for them, beside the module's folder (as installed).
        for (const auto& entry : fs::directory_iterator(binDir() / "../lib/qvrpro")) {
            if (entry.is_regular_file() && entry.path().filename().string().starts_with("lib"))
                fs::copy_file(entry.path(), root / "lib/qvrpro" / entry.path().filename());
        }
        const fs::path module = root / "lib/qvrpro/modules/qvrctl-print.so";
        if (!c.plant.empty())
            fs::copy_file(c.plant, module);
        if (c.garbage)
            std::ofstream(module) << "not a shared library\n";
        const fs::path pdf = folder / "out.pdf";
        fs::remove(pdf);
        const ProgramResult result = runProgram((root / "bin/qvrctl").string(),
            {"print", "messages", project, "--pdf", pdf.string()}, {{"XDG_CONFIG_HOME", "/nonexistent"}});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        if (c.message.empty()) {
            EXPECT_EQ(result.err, "");
        } else {
            EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
            EXPECT_NE(result.err.find(module.filename().string()), std::string::npos) << result.err;
        }
        EXPECT_EQ(fs::exists(pdf), c.exitCode == 0);
    }
}

} // namespace
