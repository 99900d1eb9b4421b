// The controller's part in how the first minute feels: a hanging character scores nothing, the
// click that starts a run does not also flap, and the result panel can start the next run.
#include "gameplay/GameAccess.h"
#include "gameplay/GameManager.h"
#include "gameplay/PreferenceKeys.h"
#include "gameplay/Score.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/os/DesktopGameService.h"
#include "platform/os/GameService.h"
#include "platform/os/System.h"
#include "platform/physics/Rigidbody2D.h"

namespace qb {

bool GameManager::CharacterHeld() const {
    if (gameStatus != kPlaying || player == nullptr) return false;
    const auto* body = player->GetComponent<Rigidbody2D>();
    return body != nullptr && body->bodyType() == RigidbodyType2D::Static;
}

bool GameManager::WaitingForFirstTap() const { return CharacterHeld() && continueAcceptedAt < 0; }

bool GameManager::FlapAllowed() const { return !paused && engine().time().unscaledTime >= flapGuardUntil; }

void GameManager::SignInDesktop() {
    auto* service = dynamic_cast<DesktopGameService*>(engine().Service<GameService>());
    if (service == nullptr) return;
    service->SignIn([this](bool success) {
        if (success) ReportKeptBest();
    });
}

void GameManager::ReportKeptBest() {
    auto* service = dynamic_cast<DesktopGameService*>(engine().Service<GameService>());
    const Score* s = score != nullptr ? score->GetComponent<Score>() : nullptr;
    if (service == nullptr || !service->IsSignedIn() || s == nullptr) return;
    // Offline the id is not read, and what is reported then is filed under an empty id; once the id
    // is known those rows join its board. A best already on file anywhere is not reported again.
    if (!leaderbordId.empty()) service->FileUnnamedUnder(leaderbordId);
    const std::int64_t onFile = leaderbordId.empty() ? service->BestScoreAnywhere() : service->BestScore(leaderbordId);
    // The local board keeps what it was given; only a best it lacks is worth a row.
    if (s->bestScore > onFile) ReportScore(s->bestScore, leaderbordId);
}

void GameManager::ReportRaisedBest(std::int32_t bestBefore) {
    const SystemInfo* system = engine().Service<SystemInfo>();
    auto* service = dynamic_cast<DesktopGameService*>(engine().Service<GameService>());
    const Score* s = score != nullptr ? score->GetComponent<Score>() : nullptr;
    if (system == nullptr || system->GetPlatform() != Platform::Desktop || service == nullptr || s == nullptr) return;
    if (!service->IsSignedIn() || s->bestScore <= bestBefore) return;
    // The prize held at the game over: prizes last hours and are won only between runs.
    const int prize = PrefInt(*this, keys::kWinIndex);
    const bool helped = prize == keys::kPrizeDoubleScore || prize == keys::kPrizeBot || prize == keys::kPrizeExtraLife;
    runScoreRow = service->ReportRunScore(s->bestScore, leaderbordId, helped, runScoreRow);
}

void GameManager::PlayAgain() {
    Refresh();
    PressStart();
}

}  // namespace qb
