#include "gameplay/Score.h"

#include <string>

#include "gameplay/GameAccess.h"
#include "gameplay/GameManager.h"
#include "gameplay/PreferenceKeys.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"

namespace qb {

void Score::Start() {
    bestScore = PrefInt(*this, keys::kScore);
    bestBeforeRun = bestScore;
    if (txtBestScore != nullptr) txtBestScore->text = std::to_string(bestScore);
}

void Score::OnTriggerEnter2D(Collider2D&) {
    // Food that passes through a character hanging still was not dodged: it is no point.
    if (gameManager_ == nullptr) {
        if (GameObject* manager = gameObject().scene().Find("GameManager"))
            gameManager_ = manager->GetComponent<GameManager>();
    }
    if (gameManager_ != nullptr && gameManager_->CharacterHeld()) return;
    // The held prize is read at every point, so winning or losing it mid-run counts from the next one.
    currentScore += PrefInt(*this, keys::kWinIndex) == keys::kPrizeDoubleScore ? 2 : 1;
}

const char* Score::SausageWord(std::int32_t count) { return count == 1 ? "SAUSAGE" : "SAUSAGES"; }

Status Score::KeepAtGameOver(std::int32_t collected) {
    PreferenceStore& prefs = Prefs(*this);
    Status kept;
    if (bestScore < currentScore) {
        bestScore = currentScore;
        if (txtBestScore != nullptr) txtBestScore->text = std::to_string(bestScore);
        kept = prefs.Save(keys::kScore, bestScore);
    }
    // Rewritten from the same base at every game over of a run, so no point counts twice.
    Status total = prefs.Save(keys::kSausageCount, collected + currentScore);
    if (txtFinishScore != nullptr) txtFinishScore->text = std::to_string(currentScore);
    if (txtFinishWord != nullptr) txtFinishWord->text = SausageWord(currentScore);
    return kept ? total : kept;
}

}  // namespace qb
