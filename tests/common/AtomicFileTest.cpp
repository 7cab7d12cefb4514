#include "base/AtomicFile.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A process id that surely names no running process: a child that has exited and been reaped.
pid_t deadProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

void touch(const fs::path& path)
{
    std::ofstream(path) << "left over";
}

} // namespace

// A save killed between writing and renaming leaves ".target.qvr.PID-N.tmp"; the next save of the
// same target removes it once its writer is gone, and leaves every other file alone.
TEST(AtomicFile, ASaveRemovesItsTargetsStaleTemporaries)
{
    const fs::path dir = qvr::test::scratchDir("atomic-stale");
    const fs::path target = dir / "target.qvr";
    const std::string dead = std::to_string(deadProcessId());
    const std::string alive = std::to_string(::getppid());
    struct Case {
        std::string name;
        bool removed;
    };
    const std::vector<Case> cases {
        {".target.qvr." + dead + "-0.tmp", true}, // the killed save's temporary
        {".target.qvr." + dead + "-17.tmp", true},
        {".target.qvr." + alive + "-0.tmp", false}, // a save of the same file still running
        {".other.qvr." + dead + "-0.tmp", false}, // another file's temporary
        {".target.qvr.notes.tmp", false}, // not a temporary of ours
        {".target.qvr." + dead + "-0.tmp.keep", false},
        {"target.qvr." + dead + "-0.tmp", false},
    };
    for (const Case& c : cases)
        touch(dir / c.name);

    const std::vector<uint8_t> bytes {1, 2, 3};
    std::string reason;
    ASSERT_TRUE(qvr::writeFileAtomically(target, bytes, reason)) << reason;

    EXPECT_EQ(fs::file_size(target), bytes.size());
    for (const Case& c : cases)
        EXPECT_EQ(!fs::exists(dir / c.name), c.removed) << c.name;
}

// A document written in pieces takes the old file's place only when committed: one abandoned on
// the way (an error while producing it, a cancelled command) leaves the old file and no
// temporary behind; a committed one holds every piece, also across the writer's disk hand-offs.
TEST(AtomicFile, AStreamedDocumentReplacesTheFileOnlyWhenCommitted)
{
    const fs::path dir = qvr::test::scratchDir("atomic-stream");
    const fs::path target = dir / "out.json";
    std::ofstream(target) << "old";
    const std::string piece(1 << 20, 'x');
    {
        qvr::AtomicFileWriter abandoned(target);
        ASSERT_TRUE(abandoned.ok()) << abandoned.reason();
        EXPECT_TRUE(abandoned.write(piece));
    }
    EXPECT_EQ(fs::file_size(target), 3u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    qvr::AtomicFileWriter written(target);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(written.write(piece)) << written.reason();
    ASSERT_TRUE(written.commit()) << written.reason();
    EXPECT_EQ(fs::file_size(target), 20 * piece.size());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// A folder that cannot take the temporary is told at once, naming it; nothing is written.
TEST(AtomicFile, AStreamedDocumentInAMissingFolderFailsWithTheReason)
{
    qvr::AtomicFileWriter writer(qvr::test::scratchDir("atomic-missing") / "no" / "out.json");
    EXPECT_FALSE(writer.ok());
    EXPECT_FALSE(writer.write(std::string_view("x")));
    EXPECT_FALSE(writer.commit());
    EXPECT_NE(writer.reason().find("cannot create a temporary file beside"), std::string::npos)
        << writer.reason();
}
