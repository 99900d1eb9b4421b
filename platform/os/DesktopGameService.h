#pragma once
// The desktop stand-in for the game service. Sign-in always succeeds; reported scores are kept in an SQLite
// table (scores.sqlite in the data folder) so they outlast the run; asking for the leaderboard raises a flag
// and calls a listener, and the interface layer draws its own overlay from Scores().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/GameService.h"

namespace qb {

class Database;

struct ScoreEntry {
    std::string leaderboardId;
    std::int64_t score = 0;
    std::int64_t reportedAtMs = 0;  // milliseconds since 1970 UTC, of the clock set by SetClock
    bool helped = false;            // a prize that helps (double score, bot, extra life) was running
    bool operator==(const ScoreEntry&) const = default;
};

class DesktopGameService : public GameService {
public:
    [[nodiscard]] static std::unique_ptr<DesktopGameService> Open(const std::string& path);
    ~DesktopGameService() override;

    // Callbacks run before these return.
    void SignIn(std::function<void(bool success)> done) override;
    bool IsSignedIn() const override { return signedIn_; }
    // Refused (done(false)) before sign-in, as the real services do.
    void ReportScore(std::int64_t score, const std::string& leaderboardId,
                     std::function<void(bool success)> done = {}) override;
    // The same, noting whether a prize helped the run; the board marks those.
    void ReportScore(std::int64_t score, const std::string& leaderboardId, bool helped,
                     std::function<void(bool success)> done = {});
    // A run's score: one run is one row. The first report of a run (runRow 0) adds a row and returns its
    // number; a later report of the same run (a continue beat the best again) passes that number and
    // the row takes the new score, board and time instead of a second row being added. A row that is
    // gone (filed away as a duplicate) is added again. 0 when nothing was stored.
    std::int64_t ReportRunScore(std::int64_t score, const std::string& leaderboardId, bool helped,
                                std::int64_t runRow = 0);
    void ShowLeaderboard() override;

    // Every report, best score first; equal scores in the order reported.
    std::vector<ScoreEntry> Scores() const;
    // The best score of one leaderboard, 0 when it has none.
    std::int64_t BestScore(const std::string& leaderboardId) const;
    // The best score on any leaderboard, 0 when there is none.
    std::int64_t BestScoreAnywhere() const;
    // Scores reported while the leaderboard's id was not yet known (under an empty id) move to
    // `leaderboardId` once it is; one already on that board is not kept twice.
    void FileUnnamedUnder(const std::string& leaderboardId);

    bool LeaderboardRequested() const { return leaderboardRequested_; }
    void ClearLeaderboardRequest() { leaderboardRequested_ = false; }
    void SetLeaderboardListener(std::function<void()> listener) { onLeaderboard_ = std::move(listener); }
    // Where a report's time comes from (milliseconds since 1970 UTC); the system clock until set.
    void SetClock(std::function<std::int64_t()> nowMs) { clock_ = std::move(nowMs); }

private:
    explicit DesktopGameService(std::unique_ptr<Database> database);
    std::unique_ptr<Database> db_;
    bool signedIn_ = false;
    bool leaderboardRequested_ = false;
    std::function<void()> onLeaderboard_;
    std::function<std::int64_t()> clock_;
    std::int64_t Now() const;
    std::int64_t Insert(std::int64_t score, const std::string& leaderboardId, bool helped);
};

}  // namespace qb
