/*
 * Checks reading, writing and joining of files and paths, and the rules for file URLs and the
 * cache folder. Tests that write do so in a TempFolder, and the path and URL tests compare plain
 * text without touching the disk. The cache test changes an environment variable of the whole
 * process, so it has to put the old value back.
 */
#include "platform/store/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/store/Folders.h"
#include "tests/support/TempFolder.h"

namespace qb {
namespace {

// string_view iterators do not convert to bytes, so the braces pick the range constructor and copy
// the characters one by one.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(FilesTest, ReadingAMissingFileNamesIt) {
    const auto text = ReadText("/nonexistent/PrivacyPolicy.txt");
    ASSERT_FALSE(text);
    EXPECT_NE(text.ErrorText().find("/nonexistent/PrivacyPolicy.txt"), std::string::npos);
    EXPECT_FALSE(ReadBytes("/").HasValue()) << "a folder is not a file";
}

TEST(FilesTest, ReadTextDropsAByteOrderMark) {
    test::TempFolder folder;
    // The escape \xBF ends at the l; a hex digit in that place would be taken into it.
    ASSERT_TRUE(WriteText(folder.File("id.txt"), "\xEF\xBB\xBFline0\nleaderboard\n"));
    EXPECT_EQ(ReadText(folder.File("id.txt")).Value(), "line0\nleaderboard\n");
}

TEST(FilesTest, InPlaceWriteKeepsTheTailOfALongerFile) {
    test::TempFolder folder;
    const std::string path = folder.File("Data.dat");
    ASSERT_TRUE(WriteFileInPlace(path, Bytes("0123456789")));
    // Three bytes overwrite the first three of ten, and 3456789 stays because the file is not cut
    // short.
    ASSERT_TRUE(WriteFileInPlace(path, Bytes("abc")));
    EXPECT_EQ(ReadText(path).Value(), "abc3456789");
    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(FileExists(folder.File("other")));
}

struct JoinCase {
    const char* folder;
    const char* name;
    const char* joined;
};

class JoinPathTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinPathTest, JoinsWithOneSeparator) {
    EXPECT_EQ(JoinPath(GetParam().folder, GetParam().name), GetParam().joined);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JoinPathTest,
    ::testing::Values(JoinCase{"/data", "Data.dat", "/data/Data.dat"}, JoinCase{"/data/", "Data.dat", "/data/Data.dat"},
                      JoinCase{"/data", "/Data.dat", "/data/Data.dat"}, JoinCase{"", "id.txt", "id.txt"},
                      JoinCase{"/", "x", "/x"},
                      JoinCase{"jar:file:///app.apk!/assets", "id.txt", "jar:file:///app.apk!/assets/id.txt"},
                      JoinCase{"http://127.0.0.1:8000/a/", "TermsOfUse.txt", "http://127.0.0.1:8000/a/TermsOfUse.txt"}));

TEST(FoldersTest, AFileUrlNamesALocalPath) {
    EXPECT_EQ(FileUrlPath("file:///usr/share/quillabee"), "/usr/share/quillabee");
    EXPECT_EQ(FileUrlPath("file://localhost/tmp/a%20b.txt"), "/tmp/a b.txt");
    // A % without two hex digits after it is not an escape and stays as it is.
    EXPECT_EQ(FileUrlPath("file:///tmp/100%"), "/tmp/100%");
    EXPECT_EQ(FileUrlPath("http://host/x"), "");
    EXPECT_EQ(FileUrlPath("/usr/share/quillabee"), "");
}

TEST(FoldersTest, UrlsAreTextsWithASchemeSeparator) {
    EXPECT_TRUE(IsUrl("file:///usr/share/quillabee"));
    EXPECT_TRUE(IsUrl("http://host/StreamingAssets"));
    EXPECT_FALSE(IsUrl("/usr/share/quillabee/StreamingAssets"));
    EXPECT_FALSE(IsUrl("relative/path:with/colon"));
}

TEST(FoldersTest, CacheFolderFollowsXdgThenHome) {
    const char* savedXdg = std::getenv("XDG_CACHE_HOME");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    const std::string xdg = savedXdg != nullptr ? savedXdg : "";
    ::setenv("XDG_CACHE_HOME", "/tmp/xdg-cache", 1);
    EXPECT_EQ(DefaultCacheFolder(), "/tmp/xdg-cache/quillabee");
    ::unsetenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        EXPECT_EQ(DefaultCacheFolder(), std::string(home) + "/.cache/quillabee");
    }
    // If the variable was unset at the start, unsetenv above has already restored that. The checks
    // are EXPECTs, so this line is reached even when one fails.
    if (savedXdg != nullptr) ::setenv("XDG_CACHE_HOME", xdg.c_str(), 1);
}

}  // namespace
}  // namespace qb
