// Replacing files atomically, with and without the backup copy, and the folders.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "platform/storage/Files.h"

namespace mz::test {
namespace {

class AtomicFileTest : public EngineFixture {
protected:
    std::string file() const { return temp->Str() + "/record"; }
    // An absent file gives "<missing>", which matches no content these tests write, so it fails a
    // comparison instead of passing for an empty file.
    std::string Read(const std::string& p) const { return Files::ReadAll(p).value_or("<missing>"); }
};

TEST_F(AtomicFileTest, ReplacesWholeAndKeepsThePreviousCopyOnRequest) {
    ASSERT_TRUE(AtomicFile::Write(file(), "one", true));
    EXPECT_FALSE(Files::Exists(AtomicFile::BackupPath(file()))) << "nothing to back up yet";
    ASSERT_TRUE(AtomicFile::Write(file(), "two", true));
    // The third write shows that the backup is itself replaced: it holds "one" after the second
    // write and "two" after this one.
    ASSERT_TRUE(AtomicFile::Write(file(), "three", true));
    EXPECT_EQ(Read(file()), "three");
    EXPECT_EQ(Read(AtomicFile::BackupPath(file())), "two");
    ASSERT_TRUE(AtomicFile::Write(file(), "four"));
    EXPECT_EQ(Read(AtomicFile::BackupPath(file())), "two") << "a write without backup leaves the old one";
    EXPECT_FALSE(Files::Exists(AtomicFile::TempPath(file())));
    EXPECT_FALSE(Files::Exists(AtomicFile::BackupPath(file()) + ".tmp"));
}

TEST_F(AtomicFileTest, AStaleTemporaryFileIsOverwritten) {
    ASSERT_TRUE(AtomicFile::Write(file(), "old"));
    // The stale text is longer than "new", so a write that did not truncate would leave its tail
    // behind. The unnamed stream closes at the end of the statement, before Write runs.
    std::ofstream(AtomicFile::TempPath(file())) << "half a write from a crash, longer than the new content";
    ASSERT_TRUE(AtomicFile::Write(file(), "new", true));
    EXPECT_EQ(Read(file()), "new");
    EXPECT_EQ(Read(AtomicFile::BackupPath(file())), "old");
}

TEST_F(AtomicFileTest, AFailedWriteLeavesTheOldFileAndSaysSo) {
    ASSERT_TRUE(AtomicFile::Write(file(), "old"));
    // A folder under the temporary name cannot be opened for writing, so the write fails before
    // the target is touched.
    std::filesystem::create_directory(AtomicFile::TempPath(file()));
    EXPECT_FALSE(AtomicFile::Write(file(), "new", true));
    EXPECT_EQ(Read(file()), "old");
    bool logged = false;
    // The error entry has to name the target's path; capture is on since EngineFixture::SetUp.
    for (const auto& e : Log::Captured()) logged |= e.level == LogLevel::Error && e.text.find(file()) != std::string::npos;
    EXPECT_TRUE(logged);

    EXPECT_FALSE(AtomicFile::Write(temp->Str() + "/no/such/folder/file", "x"));
}

TEST_F(AtomicFileTest, FoldersAreCreatedAndFilesDeleted) {
    const std::string deep = temp->Str() + "/a/b/c/";
    ASSERT_TRUE(Files::SetCachePath(deep));
    // The trailing slash given above is dropped, and all three missing levels are created.
    EXPECT_EQ(Files::CachePath(), temp->Str() + "/a/b/c");
    EXPECT_TRUE(std::filesystem::is_directory(Files::CachePath()));

    ASSERT_TRUE(AtomicFile::Write(file(), "x"));
    EXPECT_TRUE(Files::Delete(file()));
    EXPECT_FALSE(Files::Exists(file()));
    EXPECT_TRUE(Files::Delete(file())) << "deleting what is not there is no failure";
    EXPECT_FALSE(Files::ReadAll(file()));
    EXPECT_FALSE(Files::Exists(temp->Str())) << "a folder is not a file";

    // A plain file where a parent folder is needed makes creating the path fail.
    std::ofstream(temp->Str() + "/blocker") << "file";
    EXPECT_FALSE(Files::SetDataPath(temp->Str() + "/blocker/data"));
}

} // namespace
} // namespace mz::test
