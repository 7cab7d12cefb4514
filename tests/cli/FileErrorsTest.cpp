// A file that cannot be used is reported with the system's text and one line naming the path and
// the cause; no input makes the program read without bound or show a library's exception text.
#include "tests/support/RunProgram.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace qvr::test;

// One unusable input per case; the name also labels the test instance and its scratch folder.
struct FileErrorCase {
    const char* name;
    std::vector<std::string> args; // "DIR" stands for the scratch folder
    std::string err; // exactly, with "DIR" for the scratch folder
};

// Parameterised fixture with no state of its own; each instance reads its FileErrorCase through
// GetParam.
class FileErrors : public testing::TestWithParam<FileErrorCase> { };

// Replaces each "DIR" in text with dir, searching again from the start after every replacement;
// e.g. with dir "/tmp/s", "DIR/none.qvr" becomes "/tmp/s/none.qvr", while "/dev/zero" passes
// through unchanged.
std::string expand(std::string text, const std::string& dir)
{
    for (size_t at; (at = text.find("DIR")) != std::string::npos;)
        text.replace(at, 3, dir);
    return text;
}

TEST_P(FileErrors, SayWhichFileAndWhy)
{
    const FileErrorCase& c = GetParam();
    // A folder per case name keeps the cases from seeing each other's files.
    const std::string dir = scratchDir(std::string("cli-file-errors-") + c.name).string();
    // Both files are written for every case: project.json is a JSON that the ProjectJson case
    // expects to be recognised as a project JSON, and notes.txt is plain text for OtherText.
    std::ofstream(dir + "/project.json") << R"({"messages": []})";
    std::ofstream(dir + "/notes.txt") << "shopping list\n";
    std::vector<std::string> args;
    for (const auto& arg : c.args)
        args.push_back(expand(arg, dir));
    const ProgramResult r = runQvrctl(args);
    // Every case is a failure with exit 1, its stderr matched in full and nothing on stdout.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, expand(c.err, dir));
    EXPECT_TRUE(r.out.empty());
}

// The last argument names each instance after its case; gtest accepts only letters, digits and
// underscores in these names, so case names must keep to them.
INSTANTIATE_TEST_SUITE_P(Cli, FileErrors,
    testing::Values(
        FileErrorCase {"Folder", {"check", "DIR"}, "Error : Error in Reading file\nDIR: is a folder\n"},
        FileErrorCase {"Missing", {"check", "DIR/none.qvr"},
            "Error : Error in Reading file\nDIR/none.qvr: no such file\n"},
        FileErrorCase {"Device", {"to-json", "/dev/zero"},
            "Error : Error in Reading file\n/dev/zero: is not a regular file\n"},
        FileErrorCase {"ProjectJson", {"check", "DIR/project.json"},
            "Error : Error in Reading project header info\nDIR/project.json: is not a project file; this "
            "looks like a "
            "project JSON: use from-json\n"},
        FileErrorCase {"OtherText", {"check", "DIR/notes.txt"},
            "Error : Error in Reading project header info\nDIR/notes.txt: is not a project file\n"},
        FileErrorCase {
            "JsonFromAFolder", {"from-json", "DIR", "DIR/out.qvr"}, "Unable to read DIR: is a folder\n"},
        FileErrorCase {"MesMissing", {"import-q7t31", "DIR/NONE.MES", "DIR/out.qvr"},
            "ERR_Q7T31_06:  Unable to open Q7T31 file name.\nDIR/NONE.MES: no such file\nnothing saved\n"},
        FileErrorCase {"MesIsAFolder", {"import-q7t31", "DIR", "DIR/out.qvr"},
            "ERR_Q7T31_06:  Unable to open Q7T31 file name.\nDIR: is a folder\nnothing saved\n"},
        FileErrorCase {"OutputFolderMissing", {"new", "DIR/none/plant.qvr"},
            "DIR/none/plant.qvr could not be created. \nCheck the read/write attributes of this file\n"
            "DIR/none/plant.qvr: no such folder\n"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

} // namespace
