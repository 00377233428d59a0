// Reading a whole file within a limit: exactly the limit is read, one byte more is refused
// without reading it all, and names that lead to no plain file are told apart without blocking.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "platform/storage/Files.h"

namespace mz::test {
namespace {

namespace fs = std::filesystem;

class FileReadTest : public EngineFixture {
protected:
    std::string At(const std::string& name) const { return temp->Str() + "/" + name; }
};

TEST_F(FileReadTest, ReadsUpToTheLimitAndRefusesOneByteMore) {
    std::ofstream(At("exact")) << std::string(100, 'a');
    std::ofstream(At("over")) << std::string(101, 'a');
    std::ofstream(At("empty"));
    FileRead exact = Files::Read(At("exact"), 100);
    ASSERT_TRUE(exact.Ok());
    EXPECT_EQ(exact.bytes, std::string(100, 'a'));
    FileRead over = Files::Read(At("over"), 100);
    EXPECT_EQ(over.status, FileRead::Status::TooLarge);
    EXPECT_TRUE(over.bytes.empty());
    EXPECT_EQ(over.Describe(), "is too large (more than 100 bytes)");
    EXPECT_TRUE(Files::Read(At("empty"), 100).Ok());
    // A sparse file far larger than memory is refused by its size alone.
    std::ofstream(At("huge"));
    fs::resize_file(At("huge"), 64ull << 30);
    EXPECT_EQ(Files::Read(At("huge"), 4096).status, FileRead::Status::TooLarge);
}

TEST_F(FileReadTest, NamesThatLeadToNoPlainFileAreToldApart) {
    ASSERT_EQ(::mkfifo(At("pipe").c_str(), 0644), 0);
    fs::create_directory(At("folder"));
    fs::create_symlink(At("gone"), At("dangling"));
    std::ofstream(At("plain")) << "x";
    fs::create_symlink(At("plain"), At("link"));
    const std::pair<std::string, FileRead::Status> cases[] = {
        {"pipe", FileRead::Status::NotAFile},      {"folder", FileRead::Status::NotAFile},
        {"dangling", FileRead::Status::Missing},   {"gone", FileRead::Status::Missing},
        {"plain/below", FileRead::Status::Missing}, {"link", FileRead::Status::Ok},
    };
    for (const auto& [name, status] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Files::Read(At(name), 100).status, status);
    }
    EXPECT_EQ(Files::Read("/dev/zero", 100).Describe(), "is not a regular file (a device)");
    EXPECT_TRUE(Files::Present(At("folder")));
    EXPECT_FALSE(Files::Present(At("dangling")));
}

} // namespace
} // namespace mz::test
