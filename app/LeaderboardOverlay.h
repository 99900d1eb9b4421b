#pragma once
// The desktop's leaderboard screen: a card over the current scene that lists the scores the desktop
// game service keeps, with a close button. Phones show their platform's own screen instead.
#include <vector>

namespace qb {

class Scene;
struct ScoreEntry;

// Shows (or refreshes) the overlay in `scene`.
void ShowLeaderboardOverlay(Scene& scene, const std::vector<ScoreEntry>& scores);

}  // namespace qb
