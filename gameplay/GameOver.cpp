// The end of a run: score keeping, the continue offer (once, twice with prize 5) and the result panel.
#include "gameplay/GameAccess.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayControls.h"
#include "gameplay/Generator.h"
#include "gameplay/Player.h"
#include "gameplay/PreferenceKeys.h"
#include "gameplay/Notice.h"
#include "gameplay/Score.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Text.h"
#include "rewards/Probability.h"

namespace qb {
namespace {

constexpr float kClearHalfWidth = 3;  // world units around the character cleared for a continue

// Past the end of the list this gives null, the same answer as an empty slot, so callers need only
// one check.
GameObject* Element(const std::vector<GameObject*>& elements, std::size_t i) {
    return i < elements.size() ? elements[i] : nullptr;
}

// Index 5 counts from zero under the first panel. A missing panel, child or animator means the
// trigger is simply not set.
void FireEnable(const std::vector<GameObject*>& elements) {
    GameObject* panel = Element(elements, 0);
    GameObject* sixth = panel != nullptr ? panel->child(5) : nullptr;
    if (sixth == nullptr) return;
    if (auto* animator = sixth->GetComponent<Animator>()) animator->SetTrigger("enable");
}

}  // namespace

// gameOverCount decides how the run ends. The first end (0 to 1) offers a continue; the second (1
// to 2) offers another only with the extra life prize and otherwise goes to the result; from 2 on
// it is the result straight away. With the prize, a player can thus end three times before seeing
// the result.
void GameManager::GameOver() {
    // PrepareResultTexts compares against this and does nothing during the frame of the game over
    // itself.
    gameOverFrame_ = engine().time().frameCount;
    Hide(botPlay);
    if (score != nullptr) {
        const auto* probability = GetComponent<Probability>();
        if (auto* s = score->GetComponent<Score>()) {
            // Has to be read before KeepAtGameOver, because ReportRaisedBest needs the best score
            // as it stood before this run was counted.
            const std::int32_t bestBefore = s->bestScore;
            if (Status kept = s->KeepAtGameOver(probability != nullptr ? probability->sausageCount : 0); !kept)
                Notice::SaveFailed(*this, kept.GetError());
            ReportRaisedBest(bestBefore);
        }
    }
    // Memory goes back at every game over: sprites and clips that nothing uses any more are released.
    if (auto* resources = engine().Service<Resources>()) resources->ReleaseUnused();
    if (auto* audio = engine().Service<AudioSystem>()) audio->ReleaseUnused();
    // PressGameOverAds switches btnNo off, so without this a second offer in the same run would
    // come up with a dead button.
    SetButtonInteractable(btnNo, true);
    SetButtonInteractable(btn2Cont, true);
    SetButtonInteractable(btn2No, true);
    if (gameOverCount == 0) {
        gameOverCount = 1;
        Hide(Element(gameOverElements, 0));
        Show(Element(gameOverElements, 1));
    } else if (gameOverCount == 1) {
        // Raised before the panel is shown: ContinueOffer::OnEnable reads the count to choose its
        // hint, and 2 selects the extra one.
        gameOverCount = 2;
        FireEnable(gameOverElements);
        if (PrefInt(*this, keys::kWinIndex) == keys::kPrizeExtraLife) {
            Hide(Element(gameOverElements, 0));
            Show(Element(gameOverElements, 1));
        } else {
            // Takes the same path as declining the offer, click sound included.
            PressGameOverAds(1);
        }
    } else {
        PressGameOverAds(1);
    }
}

// An id of 1 goes on to the result and 0 accepts the continue; another value only plays the click,
// disables btnNo and hides the two panels.
void GameManager::PressGameOverAds(std::int32_t id) {
    PlayClick();
    SetButtonInteractable(btnNo, false);
    Hide(Element(gameOverElements, 0));
    Hide(Element(gameOverElements, 1));
    if (id == 1) {
        FireEnable(gameOverElements);
        Invoke("PressGameOverAdsNo", 0);
    } else if (id == 0) {
        continueAcceptedAt = engine().time().time;
        StartRoutine(LoadAfterAds());
    }
}

void GameManager::PressGameOverAdsNo() {
    Hide(Element(gameOverElements, 0));
    Hide(Element(gameOverElements, 1));
    Show(Element(gameOverElements, 2));
    // Filled now, so that the screenshot taken at the end of this frame shows the new best.
    if (auto* best = GetComponent<ResultBest>()) best->Fill();
    StartRoutine(ScreenshotAction());
}

// Clears the field twice, before and after a zero-second wait, so items that came into the cleared
// strip in between are moved too. Each pass also makes its own Invoke of IsPressedGameOverAdss, so
// that method must tolerate being repeated.
Routine GameManager::LoadAfterAds() {
    LoadAfterAdsVoid();
    co_await WaitForSeconds{0};
    LoadAfterAdsVoid();
}

void GameManager::LoadAfterAdsVoid() {
    if (generatorInstance != nullptr) {
        for (GameObject* item : generatorInstance->sausages) {
            if (item == nullptr) continue;
            const float x = item->transform().position().x;
            // World x -10 lies left of the generator's recycle line at -5, so Generate may pick a
            // moved item again. The bounds are exclusive: an item at 2.9 is moved, one at exactly
            // 3 stays.
            if (x > -kClearHalfWidth && x < kClearHalfWidth) item->transform().SetPosition({-10, 0, 0});
        }
    }
    Hide(Element(gameOverElements, 0));
    Hide(Element(gameOverElements, 1));
    if (player != nullptr) {
        const Vec3 p = player->transform().localPosition();
        player->transform().SetLocalPosition({p.x, kStartHeight, p.z});
        // A static body does not fall, which holds the character at the start height until
        // EnableBodyType makes it dynamic: 0.5 s to IsPressedGameOverAdss plus 1 s more, about 1.5
        // s in all.
        if (auto* body = player->GetComponent<Rigidbody2D>()) body->SetBodyType(RigidbodyType2D::Static);
    }
    Invoke("IsPressedGameOverAdss", 0.5f);
}

void GameManager::IsPressedGameOverAdss() {
    Invoke("EnableBodyType", 1);
    if (player != nullptr) {
        if (auto* p = player->GetComponent<Player>()) p->updateCount = 0;
        if (PrefInt(*this, keys::kSkinType) == 0 && player->childCount() > 0) {
            GameObject* second = player->child(1);
            if (auto* animator = second != nullptr ? second->GetComponent<Animator>() : nullptr)
                animator->SetTrigger("Jump");
        }
    }
    Hide(Element(gameOverElements, 0));
    PressStart();
}

void GameManager::EnableBodyType() {
    if (player == nullptr) return;
    if (auto* body = player->GetComponent<Rigidbody2D>()) body->SetBodyType(RigidbodyType2D::Dynamic);
    SetPolygonTriggers(*player, false);
}

void GameManager::PrepareResultTexts() {
    if (engine().time().frameCount == gameOverFrame_) return;  // that frame has enough to draw
    // What the result will say, as it will say it: its best line and its picture's caption.
    if (auto* best = GetComponent<ResultBest>()) best->Fill();
    if (ssTxtScore != nullptr) {
        // Compared first, so an unchanged caption is not assigned again.
        if (std::string caption = ResultCaption(); ssTxtScore->text != caption) ssTxtScore->text = std::move(caption);
    }
    // Stops at the first root where PrepareNextUnder returns true, which leaves the remaining
    // roots to a later call and spreads the work out.
    for (GameObject* root : {Element(gameOverElements, 2), finallyShot, borderFinallyShot})
        if (root != nullptr && Text::PrepareNextUnder(*root)) return;
}

void GameManager::ResetAnimateFinallyShow() {
    Hide(blurPanel);
    Hide(finallyShot);
    Hide(borderFinallyShot);
    if (auto* probability = GetComponent<Probability>()) Show(probability->stom);
}

}  // namespace qb
