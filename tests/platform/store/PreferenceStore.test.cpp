/*
 * Checks a key-value store against a real file in a temporary folder, first in normal use and then
 * with damaged files, blocked paths and a full disk. Most tests write through one store, let it go
 * and open the same path again, because a store also answers from memory and only a second one
 * shows what reached the file. IsPersistent, UnsavedCount and FailedWrites tell a value kept for
 * this run from one that was saved. The last test checks how system error codes are sorted into
 * the problems a player can be told about.
 */
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "platform/core/Log.h"
#include "platform/store/SaveProblem.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TempFolder.h"

namespace qb {
namespace {

// GoogleTest builds a new fixture for each test, so each starts with its own folder and no
// database. Logging to stderr is off while a test runs, since many provoke failures on purpose,
// and is switched back on afterwards for the tests that follow.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override { SetLogToStderr(false); }
    void TearDown() override { SetLogToStderr(true); }
    test::TempFolder folder;
    // Must stay below folder: members are initialised in the order they are declared, and this one
    // calls folder.File.
    std::string path = folder.File("Preferences.db");
};

TEST_F(PreferenceStoreTest, MissingKeysReadAsDefaults) {
    auto store = PreferenceStore::Open(path);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("score"), 0);
    EXPECT_EQ(store->GetString("winTime"), "");
    // Find is the way to tell a missing key from a stored 0 or empty string, which GetInt and
    // GetString report alike.
    EXPECT_FALSE(store->Find("score").has_value());
    EXPECT_EQ(store->All(), nlohmann::json::object());
}

struct IntCase {
    const char* key;
    int value;
};

// Takes the parameter through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would bring in a second Test base.
class PreferenceIntTest : public PreferenceStoreTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(PreferenceIntTest, IntegerSurvivesReopen) {
    const IntCase& c = GetParam();
    // The store is a temporary that is gone at the end of this statement, so the one opened next
    // has to get the value from the file.
    PreferenceStore::Open(path)->SetInt(c.key, c.value);
    auto store = PreferenceStore::Open(path);
    EXPECT_EQ(store->GetInt(c.key), c.value);
    // Comparing the whole optional also checks that the value came back as an integer, not as
    // text.
    EXPECT_EQ(store->Find(c.key), std::optional<PreferenceValue>(c.value));
}

// Besides both ends of int, the rows cover a stored 0, which must still be found, an empty key,
// and a key made of SQL that must be kept as plain text and not run.
INSTANTIATE_TEST_SUITE_P(Values, PreferenceIntTest,
                         ::testing::Values(IntCase{"score", 17}, IntCase{"winIndex", -1}, IntCase{"zero", 0},
                                           IntCase{"max", std::numeric_limits<int>::max()},
                                           IntCase{"min", std::numeric_limits<int>::min()}, IntCase{"SkinsSimple3", 2},
                                           IntCase{"", 5}, IntCase{"'; DROP TABLE preferences; --", 9}));

TEST_F(PreferenceStoreTest, StringsKeepTheirBytesAcrossReopen) {
    // The nul is added as a char because a string built from a literal stops at the first nul. The
    // text therefore carries quotes, an inner nul and a two-byte UTF-8 letter.
    const std::string tricky = std::string("7/9/5/3 'quoted' \"double\" ") + '\0' + "after nul \xC3\xA9";
    {
        auto store = PreferenceStore::Open(path);
        store->SetString("winTime", "7/9/5/3");
        store->SetString("tricky", tricky);
        store->SetString("number text", "12");
    }
    auto store = PreferenceStore::Open(path);
    EXPECT_EQ(store->GetString("winTime"), "7/9/5/3");
    EXPECT_EQ(store->GetString("tricky"), tricky);
    EXPECT_EQ(store->GetString("number text"), "12");
    EXPECT_EQ(store->GetInt("number text"), 0) << "a string that looks like a number stays a string";
}

// If case were ignored, the second write would replace the first and "score" would read 2. "SCORE"
// is never written and so reads as the default.
TEST_F(PreferenceStoreTest, KeysAreCaseSensitive) {
    auto store = PreferenceStore::Open(path);
    store->SetInt("score", 1);
    store->SetInt("Score", 2);
    EXPECT_EQ(store->GetInt("score"), 1);
    EXPECT_EQ(store->GetInt("Score"), 2);
    EXPECT_EQ(store->GetInt("SCORE"), 0);
}

// A key holds one value of one type. After each write the getter of the other type gives its
// default, with no conversion, and All lists the key once.
TEST_F(PreferenceStoreTest, WritingTheOtherTypeReplacesTheValue) {
    auto store = PreferenceStore::Open(path);
    store->SetInt("openTime", 5);
    store->SetString("openTime", "1/2/3/4");
    EXPECT_EQ(store->GetInt("openTime"), 0);
    EXPECT_EQ(store->GetString("openTime"), "1/2/3/4");
    store->SetInt("openTime", 8);
    EXPECT_EQ(store->GetInt("openTime"), 8);
    EXPECT_EQ(store->GetString("openTime"), "");
    EXPECT_EQ(store->All(), nlohmann::json({{"openTime", 8}}));
}

TEST_F(PreferenceStoreTest, AllListsEveryKeyWithItsType) {
    auto store = PreferenceStore::Open(path);
    store->SetInt("score", 12);
    // An empty string is still a stored value, so All must list it, unlike a key that was never
    // set.
    store->SetString("winTime", "");
    store->SetInt("levelP", 1);
    EXPECT_EQ(store->All(), nlohmann::json::parse(R"({"levelP": 1, "score": 12, "winTime": ""})"));
}

// SIGKILL cannot be caught and runs no destructors, so nothing can be flushed on the way out: both
// values must be in the file by the time the setters return.
TEST_F(PreferenceStoreTest, AWriteSurvivesAKillRightAfterIt) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Opened after the fork, so that no open database is shared between the two processes. The
        // raise below also keeps the child from running on into the parent's checks.
        auto store = PreferenceStore::Open(path);
        store->SetInt("score", 42);
        store->SetString("winTime", "1/1/1/1");
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Makes sure the child died from a signal; an ordinary exit could have closed the store
    // properly and proved nothing.
    ASSERT_TRUE(WIFSIGNALED(status));
    auto store = PreferenceStore::Open(path);
    EXPECT_EQ(store->GetInt("score"), 42);
    EXPECT_EQ(store->GetString("winTime"), "1/1/1/1");
}

TEST_F(PreferenceStoreTest, AGarbageFileIsSetAsideAndAFreshStoreWorks) {
    {
        std::ofstream garbage(path, std::ios::binary);
        // A fixed pattern, starting 11, 48, 85, that is the same in every run and is not a
        // database header.
        for (int i = 0; i < 4096; ++i) garbage.put(static_cast<char>((i * 37 + 11) & 0xFF));
    }
    {
        auto store = PreferenceStore::Open(path);
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->GetInt("score"), 0);
        store->SetInt("score", 3);
    }
    EXPECT_EQ(PreferenceStore::Open(path)->GetInt("score"), 3);
    int asides = 0;
    for (const std::string& name : folder.Names()) {
        if (name.starts_with("Preferences.db.broken-")) {
            ++asides;
            EXPECT_EQ(std::filesystem::file_size(folder.File(name)), 4096u) << "the old bytes are kept for study";
        }
    }
    // Exactly one: the first open moves the garbage away, and the later open must accept the new
    // file and not set it aside too.
    EXPECT_EQ(asides, 1);
}

// A folder at the path is not a damaged database, so it must not be renamed. The exact list of
// names also shows that nothing else was left beside it.
TEST_F(PreferenceStoreTest, AFolderInTheWayIsLeftAloneAndTheStoreLivesInMemory) {
    std::filesystem::create_directory(path);
    auto store = PreferenceStore::Open(path);
    EXPECT_FALSE(store->IsPersistent());
    store->SetString("winTime", "1/2/3/4");
    EXPECT_EQ(store->GetString("winTime"), "1/2/3/4");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Preferences.db"}) << "only damaged files are set aside";
}

TEST_F(PreferenceStoreTest, AnUnusablePathStillGivesAWorkingStoreForThisRun) {
    auto store = PreferenceStore::Open(folder.File("no/such/folder/Preferences.db"));
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("score", 4);
    EXPECT_EQ(store->GetInt("score"), 4);
}

using test::WithFullDisk;

// The values are saved and the store closed under normal conditions first. Each machine then makes
// the file impossible to write, runs the same checks and puts things back.
TEST_F(PreferenceStoreTest, AStoreThatCannotBeWrittenAtStartIsStillRead) {
    {
        auto store = PreferenceStore::Open(path);
        store->SetInt("bestScore", 42);
        store->SetString("openTime", "7/9/5/3");
    }
    // A full disk leaves no room for the journal's side files; folders in their place do the same.
    const struct {
        const char* name;
        // Runs the given work while its condition holds and undoes the condition before it
        // returns.
        std::function<void(std::function<void()>)> machine;
    } machines[] = {
        {"full disk", [](std::function<void()> work) { WithFullDisk(0, work); }},
        {"side files blocked",
         [&](std::function<void()> work) {
             // Side files are named after the database with -wal and -shm added. A folder under
             // each name keeps a file from being created there.
             std::filesystem::create_directory(path + "-wal");
             std::filesystem::create_directory(path + "-shm");
             work();
             std::filesystem::remove(path + "-wal");
             std::filesystem::remove(path + "-shm");
         }},
    };
    for (const auto& m : machines) {
        // Clears what an earlier open may have left, since create_directory fails if a file has
        // the name. Removing a path that does not exist is no error.
        std::filesystem::remove(path + "-wal");
        std::filesystem::remove(path + "-shm");
        m.machine([&] {
            auto store = PreferenceStore::Open(path);
            EXPECT_EQ(store->GetInt("bestScore"), 42) << m.name;
            EXPECT_EQ(store->GetString("openTime"), "7/9/5/3") << m.name;
            EXPECT_FALSE(store->IsPersistent()) << m.name;
            store->SetInt("bestScore", 50);
            EXPECT_EQ(store->GetInt("bestScore"), 50) << m.name << ": kept for this run";
        });
        // Opened once the condition is lifted. The 50 lived only in the other store's memory, so
        // the file still says 42.
        EXPECT_EQ(PreferenceStore::Open(path)->GetInt("bestScore"), 42) << m.name << ": the file is as it was";
    }
}

TEST_F(PreferenceStoreTest, AFailedWriteIsKeptAndWrittenWithTheNextOne) {
    auto store = PreferenceStore::Open(path);
    store->SetInt("bestScore", 10);
    WithFullDisk(0, [&] {
        store->SetInt("bestScore", 77);
        store->SetString("winTime", "1/2/3/4");
    });
    EXPECT_EQ(store->GetInt("bestScore"), 77) << "the new best score is kept in memory";
    EXPECT_EQ(store->All()["bestScore"], 77);
    // Two keys are waiting, bestScore and winTime.
    EXPECT_EQ(store->UnsavedCount(), 2u);
    // This write succeeds and takes the two waiting values with it, which is why the count drops
    // to 0 and not just stays at 2.
    store->SetInt("soundStatus", 1);  // the disk has room again
    EXPECT_EQ(store->UnsavedCount(), 0u);
    // Lets go of the first store, so the values read below come from the file and not from its
    // memory.
    store.reset();
    auto again = PreferenceStore::Open(path);
    EXPECT_EQ(again->GetInt("bestScore"), 77);
    EXPECT_EQ(again->GetString("winTime"), "1/2/3/4");
    EXPECT_EQ(again->GetInt("soundStatus"), 1);
}

// A write that does not reach the file is no success: Save says so, with the reason a player is told,
// and every such write is counted, a store that can only be read or lasts for this run included.
TEST_F(PreferenceStoreTest, AWriteThatDoesNotReachTheFileSaysSo) {
    auto store = PreferenceStore::Open(path);
    EXPECT_TRUE(store->Save("score", 5));
    EXPECT_EQ(store->FailedWrites(), 0u);
    WithFullDisk(0, [&] {
        const Status saved = store->Save("score", 6);
        // An ASSERT in a lambda leaves only the lambda. If it fails, the SetString below is
        // skipped and the count of 2 after the block fails as well.
        ASSERT_FALSE(saved);
        EXPECT_EQ(SaveProblemOf(saved.GetError()), SaveProblem::DiskFull) << saved.ErrorText();
        store->SetString("winTime", "1/2/3/4");
    });
    // Save and SetString count alike, although SetString returns nothing to its caller here.
    EXPECT_EQ(store->FailedWrites(), 2u);
    EXPECT_EQ(SaveProblemOf(store->LastFailure()), SaveProblem::DiskFull);
    EXPECT_EQ(store->GetInt("score"), 6) << "kept for this run";

    // The missing parent folders give a store in memory. Its count is its own and starts at 0, so
    // one refused Save makes it 1.
    auto elsewhere = PreferenceStore::Open(folder.File("no/such/folder/Preferences.db"));
    EXPECT_FALSE(elsewhere->Save("score", 1)) << "a store in memory keeps nothing";
    EXPECT_EQ(elsewhere->FailedWrites(), 1u);
}

// No space, a used-up quota and a file grown too large all count as a full disk; a read-only file
// system and missing rights count as read-only. Other codes, 0 for no system error among them,
// fall to Other.
TEST(SaveProblemTest, TheSystemErrorTellsTheKind) {
    const struct {
        int code;
        SaveProblem problem;
    } cases[] = {{ENOSPC, SaveProblem::DiskFull}, {EDQUOT, SaveProblem::DiskFull}, {EFBIG, SaveProblem::DiskFull},
                 {EROFS, SaveProblem::ReadOnly},  {EACCES, SaveProblem::ReadOnly}, {EPERM, SaveProblem::ReadOnly},
                 {EIO, SaveProblem::Other},       {0, SaveProblem::Other}};
    for (const auto& c : cases) EXPECT_EQ(SaveProblemOf(Error{"x", Error::kNoOffset, c.code}), c.problem) << c.code;
}

}  // namespace
}  // namespace qb
