/*
 * Checks the project-name rule and the checks made before a project file is written.
 * projectFileNameFromName trims, lowers and adds ".qvr", or refuses the name, and
 * projectFileNameProblem gives the matching text. acceptChosenProjectFile splits a chosen path and
 * accepts only .qvr or .mes in any case. checkTargetFile checks the name, the folder and any
 * existing file, reporting through a ScriptedPrompt that records each event and plays back preset
 * yes/no answers.
 */
#include "document/ProjectFileNames.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

using namespace qvr;

// Reads the whole file as binary, so the existing project's bytes can be compared exactly.
std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One typed name with its expected file name; a null fileName means the name must be refused.
struct NameCase {
    const char* typed;
    const char* fileName; // nullptr: refused
};

class FileNameRule : public testing::TestWithParam<NameCase> { };

// A refused name must give an empty optional. An accepted one is compared with "<refused>"
// standing in for no value, so an unexpected refusal shows up in the failure text.
TEST_P(FileNameRule, Applies)
{
    const auto result = projectFileNameFromName(GetParam().typed);
    if (GetParam().fileName == nullptr)
        EXPECT_FALSE(result) << *result;
    else
        EXPECT_EQ(result.value_or("<refused>"), GetParam().fileName);
}

// Per these cases: surrounding spaces are trimmed and capitals lowered; ".qvr" is added if absent,
// and anything after ".qvr" is dropped ("line.qvr.backup" gives "line.qvr"). The stem may hold at
// most 25 characters, and "qvr" alone is a valid stem while ".qvr" alone is not. Inner spaces are
// kept, while a dot and each listed punctuation mark refuse the name.
INSTANTIATE_TEST_SUITE_P(Names, FileNameRule,
    testing::Values(NameCase {"plant.QVR", "plant.qvr"}, NameCase {"  Plant  ", "plant.qvr"},
        NameCase {"plant", "plant.qvr"}, NameCase {"a.b", nullptr}, NameCase {"", nullptr},
        NameCase {"   ", nullptr}, NameCase {".qvr", nullptr}, NameCase {"qvr", "qvr.qvr"},
        NameCase {"abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrstuvwxy.qvr"},
        NameCase {"abcdefghijklmnopqrstuvwxyz", nullptr},
        NameCase {"abcdefghijklmnopqrstuvwxy.qvr", "abcdefghijklmnopqrstuvwxy.qvr"},
        NameCase {"line.qvr.backup", "line.qvr"}, NameCase {"a\"b", nullptr}, NameCase {"a*b", nullptr},
        NameCase {"a/b", nullptr}, NameCase {"a:b", nullptr}, NameCase {"a<b", nullptr},
        NameCase {"a>b", nullptr}, NameCase {"a?b", nullptr}, NameCase {"a@b", nullptr},
        NameCase {"a\\b", nullptr}, NameCase {"a|b", nullptr}, NameCase {"line 1", "line 1.qvr"},
        // Accented capitals are lowered too, as UTF-8 (the command line) or as Latin-1 bytes (the
        // windows); the multiplication sign is no letter; a UTF-8 character counts once.
        NameCase {"CAF\xC3\x89", "caf\xC3\xA9.qvr"}, NameCase {"CAF\xC9", "caf\xE9.qvr"},
        NameCase {"\xC3\x80\xC3\x97\xC3\x9E", "\xC3\xA0\xC3\x97\xC3\xBE.qvr"},
        NameCase {
            "\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3"
            "\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3"
            "\x89\xC3\x89",
            "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
            "\xC3"
            "\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3"
            "\xA9.qvr"}));

TEST(FileNameRule, SaysWhichPartOfTheRuleANameBreaks)
{
    const std::pair<const char*, const char*> cases[] = {
        {"   ", "The project name is empty."},
        {".QVR", "The project name \".QVR\" has nothing before \".qvr\"."},
        {"abcdefghijklmnopqrstuvwxyz",
            "The project name \"abcdefghijklmnopqrstuvwxyz\" has 26 characters; 25 at most."},
        {" Line 2/3 ",
            "The project name \"Line 2/3\" contains \"/\": a project name may not contain \" * . / : < > ? @ "
            "\\ |."},
        {"plant", ""},
    };
    for (const auto& [typed, problem] : cases)
        EXPECT_EQ(projectFileNameProblem(typed), problem) << typed;
}

// The folder keeps its trailing slash and the file name keeps its case. An accepted file raises no
// prompt, and an unknown extension gives exactly one warning.
TEST(ChosenProjectFile, AcceptsQvrAndMesInAnyCaseAndRefusesOthers)
{
    test::ScriptedPrompt prompt;
    const auto qvr = acceptChosenProjectFile("/data/plants/PLANT.QVR", prompt);
    ASSERT_TRUE(qvr);
    EXPECT_EQ(qvr->folder, "/data/plants/");
    EXPECT_EQ(qvr->fileName, "PLANT.QVR");
    EXPECT_TRUE(acceptChosenProjectFile("/data/old.Mes", prompt));
    EXPECT_TRUE(prompt.events.empty());
    EXPECT_FALSE(acceptChosenProjectFile("/data/plant.txt", prompt));
    EXPECT_EQ(prompt.texts("warn"), std::vector<std::string> {"Unable to recognize the file extension"});
}

// The same invalid name is an error, with a code and the rule text, for the Q7t31 conversion, but
// only a warning when reading from the panel. Both calls refuse it.
TEST(TargetFileCheck, InvalidNameIsAnErrorForConversionAndAWarningForReadBack)
{
    const auto dir = test::scratchDir("target-invalid").string() + "/";
    test::ScriptedPrompt prompt;
    EXPECT_FALSE(checkTargetFile(dir, "a.b", TargetFileCaller::Q7t31Conversion, prompt));
    EXPECT_FALSE(checkTargetFile(dir, "a.b", TargetFileCaller::ReadFromPanel, prompt));
    ASSERT_EQ(prompt.events.size(), 2u);
    EXPECT_EQ(prompt.events[0].kind, "error");
    EXPECT_EQ(prompt.events[0].text,
        "ERR_MISC_01:  Invalid File Name.\nThe project name \"a.b\" contains \".\": a project name may not "
        "contain \" * . / : < > ? @ \\ |.");
    EXPECT_EQ(prompt.events[1].kind, "warn");
}

// The returned location uses the lowered name, and the folder is still empty afterwards, so the
// check itself creates no file.
TEST(TargetFileCheck, NewFileIsCheckedWithoutLeavingAFileBehind)
{
    const auto dir = test::scratchDir("target-new");
    test::ScriptedPrompt prompt;
    const auto location
        = checkTargetFile(dir.string() + "/", "Line1", TargetFileCaller::Q7t31Conversion, prompt);
    ASSERT_TRUE(location);
    EXPECT_EQ(location->path(), dir / "line1.qvr");
    EXPECT_TRUE(prompt.events.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

// The preset answers No, then Yes: the conversion is refused and the panel read accepted, each
// with its own question wording. The old file's content is unchanged either way.
TEST(TargetFileCheck, ExistingFileAsksAndNeverEmptiesTheOldProject)
{
    const auto dir = test::scratchDir("target-exists");
    {
        std::ofstream(dir / "plant.qvr") << "old project";
    }
    const std::string folder = dir.string() + "/";
    test::ScriptedPrompt prompt;
    prompt.answers = {PromptAnswer::No, PromptAnswer::Yes};
    EXPECT_FALSE(checkTargetFile(folder, "plant", TargetFileCaller::Q7t31Conversion, prompt));
    EXPECT_TRUE(checkTargetFile(folder, "plant", TargetFileCaller::ReadFromPanel, prompt));
    const std::vector<std::string> questions
        = {folder + "plant.qvr already exists.  Do you want to overwrite?",
            "This file already exists.  Do you want to overwrite?"};
    EXPECT_EQ(prompt.texts("yesno"), questions);
    EXPECT_EQ(readAll(dir / "plant.qvr"), "old project");
}

// Root is skipped because it can write into a 0555 folder. The folder is made writable again
// straight after the two calls, and each caller's warning has its own wording.
TEST(TargetFileCheck, UnwritableFolderIsReportedInEachCallersWords)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    const auto dir = test::scratchDir("target-readonly");
    ::chmod(dir.c_str(), 0555);
    const std::string folder = dir.string() + "/";
    test::ScriptedPrompt prompt;
    EXPECT_FALSE(checkTargetFile(folder, "plant", TargetFileCaller::Q7t31Conversion, prompt));
    EXPECT_FALSE(checkTargetFile(folder, "plant", TargetFileCaller::ReadFromPanel, prompt));
    ::chmod(dir.c_str(), 0755);
    const std::vector<std::string> warnings
        = {folder + "plant.qvr could not be created. \nCheck the read/write attributes of this file",
            "Unable to create the file"};
    EXPECT_EQ(prompt.texts("warn"), warnings);
}

// For a folder that does not exist, the warning adds the full target path and "no such folder" to
// the panel read's usual text.
TEST(TargetFileCheck, MissingFolderCannotTakeTheFile)
{
    test::ScriptedPrompt prompt;
    EXPECT_FALSE(checkTargetFile("/nonexistent-folder/", "plant", TargetFileCaller::ReadFromPanel, prompt));
    EXPECT_EQ(prompt.texts("warn"),
        std::vector<std::string> {
            "Unable to create the file\n/nonexistent-folder/plant.qvr: no such folder"});
}

} // namespace
