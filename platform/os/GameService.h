#pragma once
// The platform game service: the local player's sign-in, score reports to a leaderboard, and the
// leaderboard screen. Callbacks run on the game-loop thread.
#include <cstdint>
#include <functional>
#include <string>

namespace qb {

class GameService {
public:
    virtual ~GameService() = default;
    virtual void SignIn(std::function<void(bool success)> done) = 0;
    virtual bool IsSignedIn() const = 0;
    // done (optional) receives whether the service took the score.
    virtual void ReportScore(std::int64_t score, const std::string& leaderboardId,
                             std::function<void(bool success)> done = {}) = 0;
    virtual void ShowLeaderboard() = 0;
};

}  // namespace qb
