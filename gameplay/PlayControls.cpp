#include "gameplay/PlayControls.h"

#include <cmath>
#include <string>

#include "gameplay/GameAccess.h"
#include "gameplay/GameManager.h"
#include "gameplay/KeyPanel.h"
#include "gameplay/Score.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Text.h"

namespace qb {
namespace {

// Shown and drawn: the wheel's screen stays active while closed, scaled to nothing.
bool ShownInScene(const GameObject* o) {
    return o != nullptr && o->activeInHierarchy() && o->transform().lossyScale().x != 0;
}

}  // namespace

bool FlapKeyDown(const Input& input) {
    return input.GetKeyDown(Key::Space) || input.GetKeyDown(Key::Up) || input.GetKeyDown(Key::W) ||
           input.GetKeyDown(Key::PadA);
}

void PlayControls::Start() {
    if (gameManager == nullptr) gameManager = GetComponent<GameManager>();
}

bool PlayControls::Frozen() const { return gameManager != nullptr && gameManager->paused; }

bool PlayControls::Still() const {
    if (Frozen()) return resumeAt < 0;  // the 3-2-1 counts at the full rate
    if (gameManager->gameStatus == GameManager::kPlaying) return false;
    for (const GameObject* panel : stillPanels) {
        if (ShownInScene(panel)) return true;
    }
    return false;
}

void PlayControls::LateUpdate() {
    if (gameManager != nullptr) engine().time().still = Still();
}

void PlayControls::OnDisable() { engine().time().still = false; }

void PlayControls::Update() {
    if (gameManager == nullptr) return;
    const Input& input = engine().input();
    const bool playing = gameManager->gameStatus == GameManager::kPlaying;
    if (!playing && Frozen()) Unfreeze();  // the run ended or went home some other way

    if (playing && !engine().focused() && (!Frozen() || resumeAt >= 0)) Pause();
    if (resumeAt >= 0) {
        const double left = resumeAt - Time().unscaledTime;
        if (left <= 0) {
            Unfreeze();
        } else if (resumeCount != nullptr) {
            resumeCount->text = std::to_string(static_cast<int>(std::ceil(left)));
        }
    }

    RouteKeys(input, playing);
}

void PlayControls::RouteKeys(const Input& input, bool playing) {
    const bool enter = input.GetKeyDown(Key::Enter);
    const bool escape = input.GetKeyDown(Key::Escape) || input.GetKeyDown(Key::PadB);
    const bool pauseKey = input.GetKeyDown(Key::P) || input.GetKeyDown(Key::PadStart);
    const bool tap = FlapKeyDown(input);
    if (!enter && !escape && !pauseKey && !tap) return;
    if (KeyPanel* top = TopmostKeyPanel(gameObject().scene())) {
        // P paused the run, so P resumes it; on any other panel it does nothing.
        if (pauseKey && &top->gameObject() == pausePanel && Frozen() && resumeAt < 0) Resume();
        if (enter) PressButton(top->enterButton);
        if (escape) PressButton(top->closeButton);
        if (tap) PressButton(top->tapButton);
        return;
    }
    // Nothing over the run: the character takes the flap keys itself; the others pause.
    if ((escape || pauseKey) && playing && !Frozen()) Pause();
}

void PlayControls::Pause() {
    if (gameManager == nullptr || gameManager->gameStatus != GameManager::kPlaying) return;
    if (!gameManager->paused) scaleBefore_ = Time().timeScale;
    gameManager->paused = true;
    // Scaled time stops: physics, the scroll, delayed calls (a pending release) and animations wait.
    engine().time().timeScale = 0;
    resumeAt = -1;
    if (resumeCount != nullptr) Hide(&resumeCount->gameObject());
    Show(pausePanel);
}

void PlayControls::Resume() {
    if (!Frozen()) return;
    Hide(pausePanel);
    resumeAt = Time().unscaledTime + kResumeCount;
    if (resumeCount != nullptr) {
        resumeCount->text = "3";
        Show(&resumeCount->gameObject());
    }
}

void PlayControls::GoHome() {
    Unfreeze();
    Hide(pausePanel);
    if (gameManager != nullptr) gameManager->Refresh();
}

void PlayControls::Unfreeze() {
    if (gameManager != nullptr && gameManager->paused) {
        gameManager->paused = false;
        engine().time().timeScale = scaleBefore_;
    }
    resumeAt = -1;
    if (resumeCount != nullptr) Hide(&resumeCount->gameObject());
    if (Shown(pausePanel)) Hide(pausePanel);
}

void HoldCountdown::LateUpdate() {
    if (gameManager == nullptr || gameManager->player == nullptr) return;
    GameManager& gm = *gameManager;
    const auto* body = gm.player->GetComponent<Rigidbody2D>();
    // Released by the delayed call or by a tap once the run has resumed.
    const bool released =
        body == nullptr || (gm.gameStatus == GameManager::kPlaying && body->bodyType() == RigidbodyType2D::Dynamic);
    if (gm.continueAcceptedAt >= 0 && (released || gm.gameStatus == GameManager::kHome)) gm.continueAcceptedAt = -1;
    const bool counting = gm.continueAcceptedAt >= 0;
    if (fill != nullptr && fill->activeSelf() != counting) fill->SetActive(counting);
    if (GameObject* back = gameObject().child(0); back != nullptr && back != fill && back->activeSelf() != counting)
        back->SetActive(counting);
    if (!counting) return;
    const float left = 1 - static_cast<float>(Time().time - gm.continueAcceptedAt) / GameManager::kReleaseDelay;
    const float fraction = left < 0 ? 0 : left > 1 ? 1 : left;
    // The character may live in a differently scaled container (custom characters do): follow its
    // world position, in the bar's own parent space.
    const Vec3 world = gm.player->transform().position();
    const Transform* parent = transform().parent();
    const Vec3 at = parent != nullptr ? parent->InverseTransformPoint(world) : world;
    transform().SetLocalPosition({at.x + offset.x, at.y + offset.y, 0});
    if (RectTransform* rt = fill != nullptr ? fill->rectTransform() : nullptr)
        rt->SetSizeDelta({width * fraction, rt->sizeDelta().y});
}

void ResultBest::Fill() {
    if (score == nullptr) return;
    if (bestText != nullptr) bestText->text = "BEST " + std::to_string(score->bestScore);
    if (newBestMark != nullptr) newBestMark->SetActive(score->currentScore > score->bestBeforeRun);
}

void ResultBest::Update() {
    const bool shown = ShownInScene(panel);
    if (shown && !panelShown_) Fill();
    panelShown_ = shown;
}

}  // namespace qb
