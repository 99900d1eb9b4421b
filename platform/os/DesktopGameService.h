#pragma once
// The desktop stand-in for the game service. Sign-in always succeeds; reported scores are kept in an SQLite
// table (scores.sqlite in the data folder) so they outlast the run; asking for the leaderboard raises a flag
// and calls a listener, and the interface layer draws its own overlay from Scores().
#include <memory>
#include <string>
#include <vector>

#include "platform/os/GameService.h"

namespace qb {

class Database;

struct ScoreEntry {
    std::string leaderboardId;
    std::int64_t score = 0;
    std::int64_t reportedAtMs = 0;  // milliseconds since 1970, system clock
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

private:
    explicit DesktopGameService(std::unique_ptr<Database> database);
    std::unique_ptr<Database> db_;
    bool signedIn_ = false;
    bool leaderboardRequested_ = false;
    std::function<void()> onLeaderboard_;
};

}  // namespace qb
