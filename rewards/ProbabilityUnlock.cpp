// The unlock of the collection badge: it spends one threshold of sausages, raises the level, awards a
// ready-made face, shows it in the "open" panel, then scrolls the home strip to the face and blinks it.
#include "gameplay/GameAccess.h"
#include "gameplay/GameManager.h"
#include "gameplay/KeyPanel.h"
#include "gameplay/PreferenceKeys.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "rewards/Probability.h"
#include "skins/CreateSkin.h"

namespace qb {
namespace {

constexpr float kSnapOffset = 2.5f;  // world units: where the awarded entry comes to stand in the strip

}  // namespace

void Probability::StomAction() {
    if (gameManager != nullptr && !Shown(openPanel) && gameManager->gameStatus == GameManager::kHome) {
        PreferenceStore& prefs = Prefs(*this);
        if (auto* animator = stom != nullptr ? stom->GetComponent<Animator>() : nullptr) animator->SetTrigger("Stay");
        sausageCount -= Threshold(level);
        // Stored at once: at home the live count equals the stored one, so nothing of a run is lost,
        // and quitting right after the unlock cannot hand out the same sausages again.
        prefs.SetInt(keys::kSausageCount, sausageCount);
        ++openCount;
        prefs.SetInt(keys::kOpenCount, openCount);
        level = StoredLevel(prefs);
        if (level <= kMaxLevel - 1) {
            ++level;
            prefs.SetInt(keys::kLevelP, level);
        }
        Show(openPanel);
        if (openSource != nullptr && prefs.GetInt(keys::kSoundStatus) == 0) openSource->PlayOneShot(openClip);
        const int face = ChooseFace(gameManager->SkinsSimple, openCount, engine().random());
        if (face >= 0) {
            gameManager->SkinsSimple[static_cast<std::size_t>(face)] = 1;
            if (openPreview != nullptr) openPreview->sprite = "Images/Faces/" + std::to_string(face);
            prefs.SetInt(keys::Family(keys::kSkinsSimple, face), 1);
            gameManager->LoadData();
        }
        id = face;
        Invoke("Close", 2.5f);
    }
    if (gameManager != nullptr && Shown(gameManager->mySkins) && gameManager->createSkin != nullptr)
        gameManager->createSkin->LoadSelectSkin();
}

void Probability::Close() {
    Hide(openPanel);
    if (gameManager == nullptr || id < 0 || static_cast<std::size_t>(id) >= gameManager->SkinsElementsHome.size())
        return;
    GameObject* element = gameManager->SkinsElementsHome[static_cast<std::size_t>(id)];
    if (element != nullptr && element->rectTransform() != nullptr) SnapTo(*element->rectTransform());
}

void Probability::UseNewFace() {
    if (gameManager == nullptr || !Shown(openPanel) || id < 0 ||
        static_cast<std::size_t>(id) >= gameManager->SkinsElementsHome.size())
        return;
    PressButton(gameManager->SkinsElementsHome[static_cast<std::size_t>(id)]);
    CancelInvoke();  // the delayed Close: it happens now
    Close();
}

void Probability::SnapTo(RectTransform& element) {
    if (gameManager != nullptr) gameManager->OpenCloseSelectFacesAction(0);
    RectTransform* list = content != nullptr ? content->rectTransform() : nullptr;
    if (scrollRect != nullptr && list != nullptr) {
        const Transform& view = scrollRect->transform();
        const Vec3 origin = view.InverseTransformPoint({list->position().x, 0, 0});
        const Vec3 target = view.InverseTransformPoint({element.position().x - kSnapOffset, 0, 0});
        list->SetAnchoredPosition((origin - target).xy());
        scrollRect->StopMovement();
    }
    if (auto* image = element.gameObject().GetComponent<Image>()) image->SetEnabled(true);
    obj = &element.gameObject();
    StartRoutine(Animate());
    id = -1;
}

}  // namespace qb
