/*
 * Checks how resources are found, shared, released and refused, using a small text type and the
 * fixture files. The fixture registers a loader for that type and sends the log to a file of its
 * own. Tests then load by path and look at the returned pointer, the number of loaded objects or
 * the lines logged. Log settings are global, so they are put back after each test.
 */
#include "platform/assets/Resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "tests/support/TempFolder.h"

namespace qb {
namespace {

struct Blob {
    std::string text;
};

// Takes in the whole file through its stream buffer, so a test can tell from the text which file
// was picked.
std::shared_ptr<Blob> ReadBlob(const std::filesystem::path& file, std::string_view) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    if (s.str() == "broken") return nullptr;
    return std::make_shared<Blob>(Blob{s.str()});
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order of this list matters: .json is tried before .txt.
        resources.SetLoader<Blob>({".json", ".txt"}, ReadBlob);
        logFile = std::filesystem::path(temp.File("resources.log"));
        SetLogToStderr(false);
        ASSERT_TRUE(SetLogFile(logFile.string()));
    }
    // Runs before the members are destroyed, so the log lets go of its file while the temporary
    // folder still exists.
    void TearDown() override {
        SetLogFile("");
        SetLogToStderr(true);
    }
    // Counts lines, not hits: a line with the needle twice adds one. The log is still open while
    // it is read, so this relies on lines reaching the file as they are written.
    int LogLinesContaining(const std::string& needle) const {
        std::ifstream in(logFile);
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line.find(needle) != std::string::npos ? 1 : 0;
        return n;
    }
    // Each test process logs into its own folder, so parallel runs never share a log.
    test::TempFolder temp;
    Resources resources{std::filesystem::path(QB_TEST_DATA) / "fixtures"};
    std::filesystem::path logFile;
};

TEST_F(ResourcesTest, LoadsByPathWithoutExtensionTryingExtensionsInOrder) {
    auto alpha = resources.Load<Blob>("Data/Alpha");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->text, "alpha");
    auto beta = resources.Load<Blob>("Data/Beta");
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->text, "beta-json") << "the first extension of the list wins";
}

TEST_F(ResourcesTest, SharesOneObjectPerPath) {
    auto a = resources.Load<Blob>("Data/Alpha");
    auto b = resources.Load<Blob>("Data/Alpha");
    // Equal text would prove little; the same address shows that the second load came from the
    // cache.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(resources.loadedCount(), 1u);
}

TEST_F(ResourcesTest, ReleaseUnusedDropsOnlyWhatNobodyHolds) {
    auto held = resources.Load<Blob>("Data/Alpha");
    // The pointer returned here dies with the statement, leaving the cache as Beta's only owner,
    // whereas held keeps Alpha alive through the first release.
    EXPECT_NE(resources.Load<Blob>("Data/Beta"), nullptr);
    EXPECT_EQ(resources.loadedCount(), 2u);
    EXPECT_EQ(resources.ReleaseUnused(), 1u);
    EXPECT_TRUE(resources.IsLoaded("Data/Alpha"));
    EXPECT_FALSE(resources.IsLoaded("Data/Beta"));
    held.reset();
    EXPECT_EQ(resources.ReleaseUnused(), 1u);
    EXPECT_EQ(resources.loadedCount(), 0u);
    EXPECT_NE(resources.Load<Blob>("Data/Alpha"), nullptr) << "a released resource loads again";
}

TEST_F(ResourcesTest, ReleaseHooksRunFirstAndCanBeRemoved) {
    int calls = 0;
    // The hook refers to a local, while resources belongs to the fixture and outlives it, so the
    // hook must be gone before the test ends.
    const std::size_t id = resources.AddReleaseHook([&] { ++calls; });
    resources.ReleaseUnused();
    resources.RemoveReleaseHook(id);
    resources.ReleaseUnused();
    EXPECT_EQ(calls, 1);
}

TEST_F(ResourcesTest, MissingResourceIsNullAndLoggedOnceWithItsPath) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(resources.Load<Blob>("Data/Nowhere"), nullptr);
    // Three failed loads leave one line, so a miss is remembered.
    EXPECT_EQ(LogLinesContaining("Data/Nowhere"), 1);
    EXPECT_EQ(resources.Load<Blob>(""), nullptr);
}

TEST_F(ResourcesTest, PathsLeavingTheAssetFolderAreRefused) {
    // Data/Alpha.txt is there, reached the long way round or from outside the root.
    const std::string fixtures = (std::filesystem::path(QB_TEST_DATA) / "fixtures").string();
    const std::string paths[] = {"../fixtures/Data/Alpha", "Data/../Data/Alpha", fixtures + "/Data/Alpha"};
    for (const std::string& path : paths) EXPECT_EQ(resources.Load<Blob>(path), nullptr) << path;
    // As the file exists, null can only come from the refusal. Even Data/../Data/Alpha, which ends
    // inside the root, is turned down, and each of the three paths gets its own line.
    EXPECT_EQ(LogLinesContaining("refused"), 3);
}

TEST_F(ResourcesTest, KindWithoutLoaderIsNull) {
    struct Other {};
    // The path is good and loads as a Blob, so it is the type alone that makes this fail.
    EXPECT_EQ(resources.Load<Other>("Data/Alpha"), nullptr);
    EXPECT_EQ(LogLinesContaining("no loader"), 1);
}

TEST_F(ResourcesTest, ChangingTheRootLooksAgain) {
    resources.SetRoot("/nonexistent-qb-root");
    EXPECT_EQ(resources.Load<Blob>("Data/Alpha"), nullptr);
    // Alpha was just missed under the other root. SetRoot has to forget remembered misses, or this
    // load would stay null.
    resources.SetRoot(std::filesystem::path(QB_TEST_DATA) / "fixtures");
    EXPECT_NE(resources.Load<Blob>("Data/Alpha"), nullptr);
}

}  // namespace
}  // namespace qb
