/*
 * Animates the moment a run ends and the panels that follow. HitReaction watches gameStatus in
 * LateUpdate, stamps the time when playing turns to ended, and works out flash and shake from the
 * time elapsed since. PanelIntro does the same from the moment it is enabled, scaling its parts
 * from a rest pose. Both run on unscaled time and use a negative stamp for idle. ContinueOffer has
 * no timing and just fills in its portrait and hint when enabled.
 */
#include "gameplay/HitReaction.h"

#include <cmath>

#include "gameplay/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Portrait.h"
#include "platform/ui/Text.h"

namespace qb {

Vec2 HitReaction::ShakeAt(float elapsed) const {
    if (elapsed < 0 || elapsed >= shakeSeconds || shakeSeconds <= 0) return {};
    const float left = 1 - elapsed / shakeSeconds;
    // Squaring makes the shake die away quickly: with 0.05 over 0.35 s, halfway through left is
    // 0.5 and the amount is down to 0.0125.
    const float amount = shakeAmount * left * left;
    // Two unrelated wobbles, so the field jolts rather than swings along one line.
    return {amount * std::sin(elapsed * 97.0f), amount * std::cos(elapsed * 71.0f + 1.3f)};
}

void HitReaction::LateUpdate() {
    if (gameManager == nullptr) return;
    const int status = gameManager->gameStatus;
    const double now = Time().unscaledTime;
    // True only on the frame of the change, since statusSeen_ is updated just below.
    if (status == GameManager::kEnded && statusSeen_ == GameManager::kPlaying) {
        // While a reaction is still running the camera is off its resting place, and keeping that
        // position would shift the rest for good.
        if (hitAt_ < 0 && camera != nullptr) cameraRest_ = camera->transform().localPosition();
        hitAt_ = now;
        if (dizzy != nullptr) dizzy->SetActive(true);
    }
    statusSeen_ = status;
    if (dizzy != nullptr && dizzy->activeSelf()) {
        if (status == GameManager::kEnded) {
            FollowCharacter();
        } else {
            dizzy->SetActive(false);
        }
    }
    if (hitAt_ < 0) return;
    const auto elapsed = static_cast<float>(now - hitAt_);
    if (flash != nullptr) {
        // A zero duration counts as finished, which avoids the division and hides the flash. With
        // the defaults, at 0.15 s t is 0.5 and alpha is 0.6 * 0.25 = 0.15.
        const float t = flashSeconds > 0 ? Clamp01(elapsed / flashSeconds) : 1;
        flash->color.a = flashAlpha * (1 - t) * (1 - t);
        flash->gameObject().SetActive(t < 1);
    }
    if (camera != nullptr) {
        const Vec2 shake = ShakeAt(elapsed);
        // Set from the kept rest position, not added to the current one, so offsets cannot pile
        // up.
        camera->transform().SetLocalPosition({cameraRest_.x + shake.x, cameraRest_.y + shake.y, cameraRest_.z});
    }
    // Waits for the longer of the two effects, then puts the camera back exactly.
    if (elapsed >= flashSeconds && elapsed >= shakeSeconds) {
        if (camera != nullptr) camera->transform().SetLocalPosition(cameraRest_);
        hitAt_ = -1;
    }
}

void HitReaction::FollowCharacter() {
    GameObject* character = gameManager->player;
    if (character == nullptr || dizzy->rectTransform() == nullptr) return;
    dizzy->transform().SetPosition(character->transform().position());
    const RectTransform* rt = character->rectTransform();
    // The face grows with the character's rectangle: a height of 168 gives 168 / 84 * 92 = 184.
    // Without a usable rectangle it stays at faceHeight.
    const float height = rt != nullptr && faceOf > 0 ? rt->rect().height / faceOf * faceHeight : faceHeight;
    // The character's own scale (a custom one is drawn smaller or larger) carries over.
    const float scale = character->transform().lossyScale().x / dizzy->transform().parent()->lossyScale().x;
    if (dizzy->rectTransform()->sizeDelta() != Vec2{height, height})
        dizzy->rectTransform()->SetSizeDelta({height, height});
    dizzy->transform().SetLocalScale({scale, scale, 1});
}

// From 0.72 over 0.3 s it starts at 0.72, is already about 1.025 at 0.15 s, and returns exactly 1
// from 0.3 s on.
float PanelIntro::ScaleAt(float elapsed, float from, float seconds) {
    if (seconds <= 0 || elapsed >= seconds) return 1;
    const float t = Clamp01(elapsed / seconds) - 1;
    // An ease out with a little overshoot ("back"): 1 + 2.7 t^3 + 1.7 t^2 for t from -1 to 0.
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    const float eased = 1 + c3 * t * t * t + c1 * t * t;
    return from + (1 - from) * eased;
}

void PanelIntro::OnEnable() {
    // The rest pose is taken only the first time. A panel hidden in mid-swell still has shrunken
    // parts, and reading those again would make them the new rest.
    if (!restKept_) {
        restKept_ = true;
        for (GameObject* part : parts) {
            // Null parts get a placeholder so that the indices match parts, which Apply relies on;
            // parts must not grow after the first enable.
            restPositions_.push_back(part != nullptr ? part->transform().localPosition() : Vec3{});
            restScales_.push_back(part != nullptr ? part->transform().localScale() : Vec3{1, 1, 1});
        }
        if (dim != nullptr) dimAlpha_ = dim->color.a;
    }
    shownAt_ = Time().unscaledTime;
    Apply(0);
}

void PanelIntro::LateUpdate() {
    if (shownAt_ < 0) return;
    const auto elapsed = static_cast<float>(Time().unscaledTime - shownAt_);
    Apply(elapsed);
    // Cleared after Apply, so the last step has already set the parts to their rest pose.
    if (elapsed >= seconds) shownAt_ = -1;
}

void PanelIntro::Apply(float elapsed) {
    const float s = ScaleAt(elapsed, fromScale, seconds);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == nullptr) continue;
        const Vec3 p = restPositions_[i], k = restScales_[i];
        parts[i]->transform().SetLocalPosition({p.x * s, p.y * s, p.z});
        parts[i]->transform().SetLocalScale({k.x * s, k.y * s, k.z});
    }
    if (dim != nullptr) dim->color.a = dimAlpha_ * (seconds > 0 ? Clamp01(elapsed / seconds) : 1);
}

void ContinueOffer::OnEnable() {
    if (gameManager == nullptr) return;
    if (portrait != nullptr) portrait->source = gameManager->player;
    // The second offer of a run only comes with the wheel's extra life.
    if (hint != nullptr) hint->text = gameManager->gameOverCount >= 2 ? extraHint : freeHint;
}

}  // namespace qb
