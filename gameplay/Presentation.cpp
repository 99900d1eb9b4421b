#include "gameplay/Presentation.h"

#include <cmath>
#include <string>

#include "gameplay/GameManager.h"
#include "gameplay/Score.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace qb {

float ScoreLabel::PopScaleAt(float elapsed, float peak, float seconds) {
    if (elapsed < 0 || elapsed >= seconds || seconds <= 0) return 1;
    const float rise = seconds * 0.2f;
    if (elapsed < rise) return 1 + (peak - 1) * (elapsed / rise);
    const float back = 1 - (elapsed - rise) / (seconds - rise);
    return 1 + (peak - 1) * back * back;
}

void ScoreLabel::LateUpdate() {
    Text* text = GetComponent<Text>();
    if (text == nullptr || score == nullptr || gameManager == nullptr) return;
    // Empty at home, while a paused run waits (its 3-2-1 is the only big number then) and under the
    // result view, whose card and ribbon show the run's points: the share bar over it is left out of
    // the screenshot, and nothing of the label shows beneath the bar.
    const bool away = gameManager->gameStatus == GameManager::kHome || gameManager->paused ||
                      (gameManager->finallyShot != nullptr && gameManager->finallyShot->activeSelf());
    const std::int32_t value = away ? -1 : score->currentScore;
    const double now = Time().time;
    if (value != shown_) {  // an unchanged text keeps its cached rendering
        if (shown_ >= 0 && value > shown_) poppedAt_ = now;
        if (value < 0) poppedAt_ = -1;
        shown_ = value;
        text->text = value < 0 ? std::string() : std::to_string(value);
    }
    if (poppedAt_ < 0) return;
    const auto elapsed = static_cast<float>(now - poppedAt_);
    const float s = PopScaleAt(elapsed, popScale, popSeconds);
    if (elapsed >= popSeconds) poppedAt_ = -1;
    transform().SetLocalScale({s, s, 1});
}

void TapHint::LateUpdate() {
    Text* text = GetComponent<Text>();
    if (text == nullptr || gameManager == nullptr) return;
    const bool wanted = gameManager->WaitingForFirstTap() && gameManager->player != nullptr;
    if (text->enabled() != wanted) text->SetEnabled(wanted);
    if (!wanted) return;
    // Over the character wherever its parent sits, then lifted in the field's own units.
    transform().SetPosition(gameManager->player->transform().position());
    const Vec3 at = transform().localPosition();
    const auto wave = static_cast<float>(std::sin(Time().unscaledTime * 6.2831853));
    transform().SetLocalPosition({at.x + offset.x, at.y + offset.y + bob * wave, at.z});
}

void BandTint::Start() {
    if (camera != nullptr) sky_ = camera->backgroundColor;
}

void BandTint::LateUpdate() {
    if (camera == nullptr) return;
    Color c = sky_;
    if (background != nullptr) {
        const Color t = background->DrawColor();
        c = {c.r * t.r, c.g * t.g, c.b * t.b, 1};
    }
    for (const Image* dim : dims) {
        // Shown, and not folded away to nothing (the wheel's screen hides by its scale).
        if (dim == nullptr || !dim->gameObject().activeInHierarchy() || !dim->enabled() ||
            !(dim->transform().lossyScale().x > 0))
            continue;
        const Color d = dim->DrawColor();
        c = {Lerp(c.r, d.r, d.a), Lerp(c.g, d.g, d.a), Lerp(c.b, d.b, d.a), 1};
    }
    if (!(camera->backgroundColor == c)) camera->backgroundColor = c;
}

void PanelCloser::Close() { gameObject().SetActive(false); }

}  // namespace qb
