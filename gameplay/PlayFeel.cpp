// The controller's part in how the first minute feels: a hanging character scores nothing, the
// click that starts a run does not also flap, and the result panel can start the next run.
#include "gameplay/GameManager.h"
#include "gameplay/Score.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/os/GameService.h"
#include "platform/os/System.h"
#include "platform/physics/Rigidbody2D.h"

namespace qb {

bool GameManager::CharacterHeld() const {
    if (gameStatus != kPlaying || player == nullptr) return false;
    const auto* body = player->GetComponent<Rigidbody2D>();
    return body != nullptr && body->bodyType() == RigidbodyType2D::Static;
}

bool GameManager::FlapAllowed() const { return !paused && engine().time().unscaledTime >= flapGuardUntil; }

void GameManager::SignInDesktop() {
    GameService* service = engine().Service<GameService>();
    if (service == nullptr) return;
    service->SignIn([this](bool success) {
        const Score* s = score != nullptr ? score->GetComponent<Score>() : nullptr;
        if (success && s != nullptr && s->bestScore > 0) ReportScore(s->bestScore, leaderbordId);
    });
}

void GameManager::ReportRaisedBest(std::int32_t bestBefore) {
    const SystemInfo* system = engine().Service<SystemInfo>();
    GameService* service = engine().Service<GameService>();
    const Score* s = score != nullptr ? score->GetComponent<Score>() : nullptr;
    if (system == nullptr || system->GetPlatform() != Platform::Desktop || service == nullptr || s == nullptr) return;
    if (service->IsSignedIn() && s->bestScore > bestBefore) ReportScore(s->bestScore, leaderbordId);
}

void GameManager::PlayAgain() {
    Refresh();
    PressStart();
}

}  // namespace qb
