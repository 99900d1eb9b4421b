/*
 * Exercises the desktop versions of sharing, program launching, score keeping, permissions and
 * system information. Sharing goes through a recording launcher, while the SpawnLauncher tests
 * start real programs and wait for their effects. The score tests work on a database file in a
 * temporary folder, and some open it a second time or prepare it beforehand to show what a file
 * carries from run to run. Callbacks are expected to have run by the time the call returns, so
 * answers are checked straight afterwards.
 */
#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <thread>

#include "platform/core/Log.h"
#include "platform/os/DesktopGameService.h"
#include "platform/os/DesktopShare.h"
#include "platform/os/Permissions.h"
#include "platform/os/System.h"
#include "platform/store/Database.h"
#include "platform/store/Files.h"
#include "tests/platform/os/RecordingLauncher.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Wait.h"

namespace qb {
namespace {

// googletest calls TearDown even when a failed ASSERT ends the test early, so stderr logging comes
// back for the tests that follow. The aliases below reuse this fixture under a suite name of their
// own.
class QuietLog : public ::testing::Test {
protected:
    void SetUp() override { SetLogToStderr(false); }
    void TearDown() override { SetLogToStderr(true); }
};

// parse throws on a malformed line, which fails the calling test. A newline at the end of the text
// adds no empty last line, since getline stops there.
std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

using ShareTest = QuietLog;

TEST_F(ShareTest, MediaAndIntentRequestsAreRecordedAsJsonLines) {
    test::RecordingLauncher launcher;
    DesktopShare share(launcher);
    std::vector<bool> answers;
    share.ShareMedia("/cache/Screenshot20191005932.png", [&](bool ok) { answers.push_back(ok); });
    // A path starting with a dash could be read as an option by the program that gets it, so it is
    // expected to be launched as "./-rf.png".
    share.ShareMedia("-rf.png");
    share.StartChooser({"android.intent.action.SEND",
                        "image/png",
                        {{"android.intent.extra.STREAM", "file:///cache/Screenshot.png"},
                         {"android.intent.extra.SUBJECT", "Quillabee"},
                         {"android.intent.extra.SUBJECT", "Quillabee!"}},
                        "Share your high score"});
    // One answer for three shares: only the first call passed a callback.
    EXPECT_EQ(answers, std::vector<bool>{true});
    const std::vector<std::vector<std::string>> expected = {{"xdg-open", "/cache/Screenshot20191005932.png"},
                                                            {"xdg-open", "./-rf.png"}};
    // The intent starts no program, so there are two launches, while the log below has three
    // lines.
    EXPECT_EQ(launcher.launches, expected);
    const auto lines = JsonLines(share.ShareLog());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              nlohmann::json::parse(R"({"kind":"media","path":"/cache/Screenshot20191005932.png","opened":true})"));
    EXPECT_EQ(lines[2]["kind"], "intent");
    EXPECT_EQ(lines[2]["type"], "image/png");
    EXPECT_EQ(lines[2]["chooser"], "Share your high score");
    EXPECT_EQ(lines[2]["extras"]["android.intent.extra.SUBJECT"], "Quillabee!") << "a repeated extra replaces";
}

TEST_F(ShareTest, AViewerThatCannotStartIsReportedToTheCallback) {
    test::RecordingLauncher launcher;
    launcher.succeeds = false;
    DesktopShare share(launcher);
    // Starts as true so that false can only come from the callback.
    bool answer = true;
    share.ShareMedia("/cache/Screenshot.png", [&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer);
    // A failed attempt is logged too, marked as not opened.
    EXPECT_EQ(JsonLines(share.ShareLog()).at(0)["opened"], false);
}

using SpawnLauncherTest = QuietLog;

TEST_F(SpawnLauncherTest, ArgumentsReachTheProgramUnchangedWithoutAShell) {
    test::TempFolder folder;
    // A shell would split this name at the semicolon, run the part in $( ) and strip the quotes
    // (\x27 is a single quote). Passed directly as one argument, it is merely an odd file name.
    const std::string tricky = folder.File("a; touch b $(touch c) \x27q\x27");
    {
        SpawnLauncher launcher;
        ASSERT_TRUE(launcher.Launch({"touch", tricky}));
        // A program that does not exist is reported by Launch itself, and so is an empty argument
        // list.
        EXPECT_FALSE(launcher.Launch({"quillabee-no-such-program"}));
        EXPECT_FALSE(launcher.Launch({}));
        // touch runs alongside the test, so a true from Launch says only that it started; the file
        // shows that it finished.
        test::StepsUntil([] {}, [&] { return FileExists(tricky); });
    }
    EXPECT_TRUE(FileExists(tricky));
    EXPECT_EQ(folder.Names().size(), 1u) << "nothing but the one oddly named file";
}

// A helper that has ended leaves no defunct process behind while the game runs on.
TEST_F(SpawnLauncherTest, AHelperThatEndedIsReapedWithoutAnotherLaunch) {
    SpawnLauncher launcher;
    ASSERT_TRUE(launcher.Launch({"true"}));
    // The count drops when an ended program is reaped, not when it ends, so this holds even if
    // "true" is already over.
    EXPECT_EQ(launcher.running(), 1u);
    EXPECT_TRUE(test::StepsUntil([&] { launcher.ReapFinished(); }, [&] { return launcher.running() == 0; }));
}

using GameServiceTest = QuietLog;

TEST_F(GameServiceTest, ScoresAreKeptAfterSignInAndOutlastTheRun) {
    test::TempFolder folder;
    const std::string path = folder.File("Scores.db");
    {
        auto service = DesktopGameService::Open(path);
        std::vector<bool> answers;
        auto record = [&](bool ok) { answers.push_back(ok); };
        // Not signed in yet: the answer is false and the score is not stored, which is why five
        // reports leave four rows.
        service->ReportScore(5, "quillabee.best", record);
        bool signedIn = false;
        service->SignIn([&](bool ok) { signedIn = ok; });
        EXPECT_TRUE(signedIn);
        EXPECT_TRUE(service->IsSignedIn());
        service->ReportScore(17, "quillabee.best", record);
        service->ReportScore(40, "", record);  // a sign-in that beat the id file reports with an empty id
        service->ReportScore(23, "quillabee.best", record);
        // The id is full of SQL syntax and must be stored and read back letter for letter. Its
        // score equals an earlier one, which also tests the order of ties.
        service->ReportScore(17, "x'); DROP TABLE scores; --", record);
        EXPECT_EQ(answers, (std::vector<bool>{false, true, true, true, true}));
    }
    // The first service is gone at the end of the block, so what this one lists comes from the
    // file.
    auto service = DesktopGameService::Open(path);
    const auto scores = service->Scores();
    ASSERT_EQ(scores.size(), 4u);
    EXPECT_EQ(scores[0].score, 40);
    EXPECT_EQ(scores[0].leaderboardId, "");
    EXPECT_EQ(scores[1].score, 23);
    EXPECT_EQ(scores[2].leaderboardId, "quillabee.best") << "equal scores stay in the order reported";
    EXPECT_EQ(scores[3].leaderboardId, "x'); DROP TABLE scores; --");
    EXPECT_GT(scores[3].reportedAtMs, 0);
    // The best is taken for one id: 40 was reported under a different one, so 23 wins here. An id
    // without scores gives 0.
    EXPECT_EQ(service->BestScore("quillabee.best"), 23);
    EXPECT_EQ(service->BestScore("other"), 0);
    EXPECT_FALSE(service->IsSignedIn()) << "each run signs in again";
}

TEST_F(GameServiceTest, AFileFromBeforePrizeNotesOpensAndNewScoresCarryTheirNote) {
    test::TempFolder folder;
    const std::string path = folder.File("Scores.db");
    {
        // The table as the first desktop builds wrote it, with one score.
        auto old = Database::OpenOrReplace(path,
                                           "CREATE TABLE IF NOT EXISTS scores (id INTEGER PRIMARY KEY, leaderboard TEXT "
                                           "NOT NULL, score INTEGER NOT NULL, reported_at INTEGER NOT NULL);");
        ASSERT_TRUE(old->Prepare("INSERT INTO scores (leaderboard, score, reported_at) VALUES ('b', 12, 1)")->Run());
    }
    // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so opening has to make room
    // for the note in a table that lacks it, and keep the old row.
    auto service = DesktopGameService::Open(path);
    service->SignIn({});
    bool stored = false;
    // The third argument is the note, read back as helped.
    service->ReportScore(30, "b", true, [&](bool ok) { stored = ok; });
    EXPECT_TRUE(stored);
    service->ReportScore(20, "b", false);
    const auto scores = service->Scores();
    ASSERT_EQ(scores.size(), 3u);
    EXPECT_EQ(scores[0].score, 30);
    EXPECT_TRUE(scores[0].helped);
    EXPECT_FALSE(scores[1].helped);
    EXPECT_EQ(scores[2].score, 12);
    EXPECT_FALSE(scores[2].helped) << "an old score has no note";
}

TEST_F(GameServiceTest, ARunReportedAgainKeepsItsOneRow) {
    test::TempFolder folder;
    auto service = DesktopGameService::Open(folder.File("Scores.db"));
    std::int64_t now = 1000;
    // The clock reads now by reference, so assigning to now later moves the service's time.
    service->SetClock([&now] { return now; });
    EXPECT_EQ(service->ReportRunScore(9, "b", false), 0) << "refused before sign-in";
    service->SignIn({});
    service->ReportScore(50, "b");  // an earlier run
    // The returned row number is what a later report passes back to update the same run.
    const std::int64_t row = service->ReportRunScore(12, "", false);
    ASSERT_GT(row, 0);
    now = 2000;
    // The whole row is replaced: score 12 becomes 31, the id becomes "b", the time goes from 1000
    // to 2000 and helped turns true. The count stays at two.
    EXPECT_EQ(service->ReportRunScore(31, "b", true, row), row) << "the continue's best replaces the run's";
    auto scores = service->Scores();
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[1], (ScoreEntry{"b", 31, 2000, true}));
    EXPECT_EQ(scores[0], (ScoreEntry{"b", 50, 1000, false}));
    // A row filed away meanwhile (the same score was on the board) is made again, not lost.
    service->ReportScore(31, "", false);
    service->FileUnnamedUnder("c");
    // No row has the number 999, so the score gets a new row, and the caller must use the returned
    // number from then on.
    const std::int64_t again = service->ReportRunScore(40, "c", false, 999);
    EXPECT_GT(again, 0);
    EXPECT_NE(again, 999);
    scores = service->Scores();
    // The rows are 50, 40 and two of 31, highest first, which puts the new score at index 1.
    ASSERT_EQ(scores.size(), 4u);
    EXPECT_EQ(scores[1].score, 40);
}

TEST_F(GameServiceTest, ShowingTheLeaderboardRaisesTheFlagAndCallsTheListener) {
    test::TempFolder folder;
    auto service = DesktopGameService::Open(folder.File("Scores.db"));
    int calls = 0;
    service->SetLeaderboardListener([&] { ++calls; });
    EXPECT_FALSE(service->LeaderboardRequested());
    service->ShowLeaderboard();  // no sign-in needed, as on the phones
    EXPECT_TRUE(service->LeaderboardRequested());
    EXPECT_EQ(calls, 1);
    // The flag stays up until it is cleared here, so code that looks later still sees the request.
    service->ClearLeaderboardRequest();
    EXPECT_FALSE(service->LeaderboardRequested());
}

TEST(DesktopServicesTest, EveryPermissionIsGrantedAndRequestsAreRecorded) {
    DesktopPermissions permissions;
    EXPECT_TRUE(permissions.HasPermission("android.permission.WRITE_EXTERNAL_STORAGE"));
    permissions.RequestPermission("android.permission.READ_EXTERNAL_STORAGE");
    // Only RequestPermission is recorded; the HasPermission question above leaves no entry.
    EXPECT_EQ(permissions.Requested(), std::vector<std::string>{"android.permission.READ_EXTERNAL_STORAGE"});
}

TEST(DesktopServicesTest, SystemDescribesLinuxWithItsKernelRelease) {
    DesktopSystem system;
    utsname name{};
    ASSERT_EQ(::uname(&name), 0);
    EXPECT_EQ(system.GetPlatform(), Platform::Desktop);
    // The expected text is built from the running kernel's own uname answer, so the test holds on
    // whatever release it runs.
    EXPECT_EQ(system.OperatingSystem(), std::string("Linux ") + name.release);
    // The size is 0 by 0 until SetScreenSize supplies one.
    EXPECT_EQ(system.Screen(), (ScreenSize{0, 0}));
    system.SetScreenSize({1080, 2340});
    EXPECT_EQ(system.Screen(), (ScreenSize{1080, 2340}));
}

}  // namespace
}  // namespace qb
