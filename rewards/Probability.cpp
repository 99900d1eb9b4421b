/*
 * Turns the stored sausage count and level into the bar, its text and the badge button, and picks
 * the face an unlock awards. Start copies the store, held within bounds, into the live fields;
 * Update derives the display from them every frame, and StomAction later changes fields and store
 * together. The two routines run over many frames: one slides the badge between its places, the
 * other blinks the strip entry that SnapTo left in `obj`.
 */
#include "rewards/Probability.h"

#include <algorithm>
#include <string>

#include "gameplay/GameAccess.h"
#include "gameplay/GameManager.h"
#include "gameplay/PreferenceKeys.h"
#include "gameplay/Score.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace qb {
namespace {

// Indexes into SkinsSimple. A face missing here, such as 2, belongs to the tenth-unlock set and
// can only be awarded when the unlock count is a multiple of 10.
constexpr int kRegularFaces[] = {0, 1, 3, 4, 5, 6, 9, 12, 13, 15, 16, 18, 20, 21};
constexpr int kBarFrames = 120;  // the bar and the button are brought up to date every 120th frame

}  // namespace

bool Probability::IsRegularFace(int skin) {
    return std::find(std::begin(kRegularFaces), std::end(kRegularFaces), skin) != std::end(kRegularFaces);
}

float Probability::FillHeight(int count, int threshold) {
    if (threshold <= 0) return 0;
    // 64 bits, because a count near kMaxCount times 100 overflows 32. For 133 of 250 the 53.2
    // percent becomes 53, a height of 153.17.
    const std::int64_t percent = std::int64_t{count} * 100 / threshold;  // whole percent, truncated
    return static_cast<float>(percent) * kFillPerPercent;
}

std::int32_t Probability::StoredCount(const PreferenceStore& prefs) {
    return std::clamp(prefs.GetInt(keys::kSausageCount), 0, kMaxCount);
}

std::int32_t Probability::StoredOpenCount(const PreferenceStore& prefs) {
    return std::clamp(prefs.GetInt(keys::kOpenCount), 0, kMaxCount);
}

std::int32_t Probability::StoredLevel(const PreferenceStore& prefs) {
    return std::clamp(prefs.GetInt(keys::kLevelP), 1, kMaxLevel);
}

int Probability::ChooseFace(const std::vector<std::int32_t>& skinsSimple, int openCount, Random& random) {
    std::vector<int> regular, regularLocked, tenthLocked;
    for (std::size_t i = 0; i < skinsSimple.size(); ++i) {
        const int skin = static_cast<int>(i);
        const bool locked = skinsSimple[i] == 0;
        if (IsRegularFace(skin)) {
            regular.push_back(skin);
            if (locked) regularLocked.push_back(skin);
        } else if (locked) {
            tenthLocked.push_back(skin);
        }
    }
    const std::vector<int>* from = &regular;
    // StomAction raises the count before it asks, so the tenth unlock arrives here as 10. With no
    // tenth-unlock face still locked, it falls through to the regular ones.
    if (openCount % 10 == 0 && !tenthLocked.empty()) {
        from = &tenthLocked;
    } else if (!regularLocked.empty()) {
        from = &regularLocked;
    }
    if (from->empty()) return -1;  // a catalogue without regular faces has nothing to give
    return (*from)[static_cast<std::size_t>(random.Range(0, static_cast<int>(from->size())))];
}

void Probability::Start() {
    PreferenceStore& prefs = Prefs(*this);
    sausageCount = StoredCount(prefs);
    if (GameObject* manager = gameObject().scene().Find("GameManager"))
        gameManager = manager->GetComponent<GameManager>();
    if (gameManager != nullptr && gameManager->score != nullptr) score = gameManager->score->GetComponent<Score>();
    openCount = StoredOpenCount(prefs);
    // A stored 9 is thus written back as 4, and a level already in range causes no write.
    level = StoredLevel(prefs);
    // Stored as read, as a missing level is stored as 1.
    if (prefs.GetInt(keys::kLevelP) != level) prefs.SetInt(keys::kLevelP, level);
    sliderRT = slider != nullptr ? slider->rectTransform() : nullptr;
}

void Probability::Update() {
    // The run in progress counts in the line at once, but not towards the button.
    const int run = score != nullptr ? std::clamp(score->currentScore, 0, kMaxCount) : 0;
    // Each part is at most 1,000,000,000, so the sum still fits in 32 bits.
    const int a = run + std::clamp(sausageCount, 0, kMaxCount);
    const int threshold = Threshold(level);
    percentSize = FillHeight(a, threshold);
    if (txtSausageCounts != nullptr) {
        std::string line = std::to_string(a) + "/" + std::to_string(threshold);
        if (txtSausageCounts->text != line) txtSausageCounts->text = std::move(line);
    }
    if (Time().frameCount % kBarFrames != 0) return;
    if (sliderRT != nullptr) {
        sliderRT->SetSizeWithCurrentAnchors(false, kFillWidth);
        sliderRT->SetSizeWithCurrentAnchors(true, percentSize);
    }
    if (btnStom == nullptr) return;
    if (sausageCount >= threshold) {
        if (!btnStom->interactable) btnStom->interactable = true;
        Animator* animator = stom != nullptr ? stom->GetComponent<Animator>() : nullptr;
        // The state check keeps "Get" from being triggered again on later passes, once the badge
        // has left "StomStay".
        if (animator != nullptr && animator->IsInState("StomStay")) animator->SetTrigger("Get");
    } else if (btnStom->interactable) {
        btnStom->interactable = false;
    }
}

Routine Probability::StomChangePosition(std::int32_t gameStatus) {
    if (settingsBtn == nullptr || stom == nullptr) co_return;
    vec = settingsBtn->transform().position();
    const Vec3 target = gameStatus != 0 ? Vec3{vec.x, vec.y, 1} : Vec3{vec.x - kHomeOffset, vec.y, 1};
    Transform& badge = stom->transform();
    // Each step starts from the current position with a growing t, so the badge eases in: with
    // steps of 0.1 it has covered 10 percent after t = 0.1 and 28 percent after t = 0.2.
    for (float t = 0; t < 1; t += Time().deltaTime) {
        const Vec3 p = badge.position();
        badge.SetPosition({Lerp(p.x, target.x, t), Lerp(p.y, target.y, t), Lerp(p.z, target.z, t)});
        co_await NextFrame{};
    }
    // The slide steers the world z to 1; only the local z is flattened afterwards, x and y stay.
    const Vec3 local = badge.localPosition();
    badge.SetLocalPosition({local.x, local.y, 0});
}

Routine Probability::Animate() {
    if (obj == nullptr) co_return;
    auto* button = obj->GetComponent<Button>();
    auto* image = obj->GetComponent<Image>();
    if (button != nullptr) button->interactable = false;
    if (image != nullptr) image->SetEnabled(true);
    co_await WaitForSeconds{0.1f};
    // Even passes hide the image and odd ones show it, so the last pass leaves it visible and the
    // line after the loop hides it.
    for (int toggle = 0; toggle < 6; ++toggle) {
        if (image != nullptr) image->SetEnabled(toggle % 2 == 1);
        co_await WaitForSeconds{0.1f};
    }
    if (image != nullptr) image->SetEnabled(false);
    if (button != nullptr) button->interactable = true;
}

}  // namespace qb
