// The one whole-file writer: a temporary file renamed into place, flushed or not; a write that fails
// anywhere keeps the old file and leaves no temporary file behind.
#include "platform/core/WriteFile.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/ReadFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

namespace qb {
namespace {

class WriteFileTest : public ::testing::TestWithParam<Durability> {};

TEST_P(WriteFileTest, WriteThenReadGivesTheSameBytesAndLeavesNoTemporaryFile) {
    test::TempFolder folder;
    const std::string path = folder.File("Data.dat");
    std::vector<std::uint8_t> bytes(100000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_TRUE(WriteFile(path, bytes, GetParam()));
    ASSERT_TRUE(WriteFile(path, bytes, GetParam()));  // replacing an existing file
    const auto read = ReadBytes(path);
    ASSERT_TRUE(read) << read.ErrorText();
    EXPECT_EQ(read.Value(), bytes);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Data.dat"});
}

TEST_P(WriteFileTest, AFailedWriteKeepsTheOldFileAndRemovesItsTemporaryFile) {
    test::TempFolder folder;
    const std::string path = folder.File("Data.dat");
    ASSERT_TRUE(WriteText(path, "old contents", GetParam()));
    Status status;
    {
        // The write of the temporary file fails half way, as on a full disk.
        const test::FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.active());
        status = WriteFile(path, std::vector<std::uint8_t>(8192, 0xAB), GetParam());
    }
    ASSERT_FALSE(status);
    EXPECT_NE(status.ErrorText().find("cannot write"), std::string::npos) << status.ErrorText();
    EXPECT_EQ(ReadText(path).Value(), "old contents");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Data.dat"});
}

TEST_P(WriteFileTest, WritingIntoAMissingFolderFailsClearly) {
    test::TempFolder folder;
    const Status status = WriteText(folder.File("missing/Data.dat"), "x", GetParam());
    ASSERT_FALSE(status);
    EXPECT_NE(status.ErrorText().find("missing/Data.dat"), std::string::npos) << status.ErrorText();
    EXPECT_TRUE(folder.Names().empty());
}

// Two writers of one path (two result pictures in the same second) each write a temporary file of their
// own: the file ends up as one of them, whole.
TEST_P(WriteFileTest, TwoWritersOfOnePathNeverMixTheirBytes) {
    test::TempFolder folder;
    const std::string path = folder.File("Screenshot.png");
    const std::vector<std::uint8_t> a(200000, 'a'), b(100000, 'b');
    auto writer = [&](const std::vector<std::uint8_t>& bytes) {
        for (int i = 0; i < 20; ++i) EXPECT_TRUE(WriteFile(path, bytes, GetParam()));
    };
    std::thread first(writer, std::cref(a)), second(writer, std::cref(b));
    first.join();
    second.join();
    const auto read = ReadBytes(path);
    ASSERT_TRUE(read) << read.ErrorText();
    EXPECT_TRUE(read.Value() == a || read.Value() == b) << read.Value().size() << " bytes";
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Screenshot.png"});
}

INSTANTIATE_TEST_SUITE_P(Durability, WriteFileTest, ::testing::Values(Durability::Flushed, Durability::Quick),
                         [](const auto& param) { return param.param == Durability::Flushed ? "Flushed" : "Quick"; });

TEST(WriteFileTest, ANameThatCannotBeAFileIsRefused) {
    EXPECT_FALSE(WriteText("", "x"));
    EXPECT_FALSE(WriteText(std::string("a\0b", 3), "x"));
}

}  // namespace
}  // namespace qb
