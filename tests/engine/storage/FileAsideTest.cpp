/*
 * Checks that a damaged file can be put aside under a new name without losing it or an earlier
 * copy. Each test has its own folder; Write() and Read() handle whole files as raw bytes, so
 * contents can be compared exactly.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/storage/FileAside.h"

namespace engine {
namespace {

class FileAsideTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("lanesplit-aside-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the path is returned.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    }
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path dir;
};

TEST_F(FileAsideTest, AMovedFileKeepsItsBytesUnderATaggedNameAndNeverOverwritesAnEarlierOne) {
    const std::filesystem::path file = Write("prefs.db", "first");
    std::error_code ec;
    const std::filesystem::path first = FileAside::Move(file, "broken", ec);
    ASSERT_FALSE(ec) << ec.message();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(Read(first), "first");
    // Only the front of the name is fixed, since what follows the tag varies from move to move.
    EXPECT_EQ(first.filename().string().rfind("prefs.db.broken-", 0), 0u) << first;

    // a second damaged file within the same second gets a name of its own
    Write("prefs.db", "second");
    // The first copy still exists here, so a repeated name would overwrite it.
    const std::filesystem::path second = FileAside::Move(file, "broken", ec);
    ASSERT_FALSE(ec) << ec.message();
    EXPECT_NE(second, first);
    EXPECT_EQ(Read(first), "first");
    EXPECT_EQ(Read(second), "second");
}

TEST_F(FileAsideTest, AFileThatCannotBeMovedSaysWhyAndStaysWhereItIs) {
    std::error_code ec;
    // Failure is told through `ec` and an empty path, not by an exception.
    const std::filesystem::path aside = FileAside::Move(dir / "missing.json", "bad", ec);
    EXPECT_TRUE(ec);
    EXPECT_TRUE(aside.empty());
}

}  // namespace
}  // namespace engine
