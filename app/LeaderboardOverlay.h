#pragma once
// The desktop's leaderboard screen: a card over the current scene that lists the scores the desktop
// game service keeps, the ten best, one row each with its rank, score, date and whether a prize
// helped; the row of the player's own best (the best score the game keeps) is marked. Phones show
// their platform's own screen instead.
#include <cstdint>
#include <string>
#include <vector>

namespace qb {

class Scene;
struct ScoreEntry;

// Shows (or refreshes) the overlay in `scene`; `best` is the best score the game keeps.
void ShowLeaderboardOverlay(Scene& scene, const std::vector<ScoreEntry>& scores, std::int64_t best);

// "7 May 2026" for a report's time (milliseconds since 1970 UTC), in local time.
std::string BoardDate(std::int64_t reportedAtMs);

}  // namespace qb
