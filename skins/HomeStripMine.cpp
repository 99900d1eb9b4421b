/*
 * Keeps the strip entry in step with the manager's state by polling it in LateUpdate, not by being
 * notified. The manager's createSkin supplies both the saved record that tells whether the copy is
 * out of date and the store entry it is cloned from; the manager's player decides which highlights
 * are lit. Select only asks the manager to switch, and the next LateUpdate shows the result.
 */
#include "skins/HomeStripMine.h"

#include <algorithm>

#include "gameplay/GameAccess.h"
#include "gameplay/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "skins/SkinParts.h"

namespace qb {

using skinparts::FirstLiveChild;

// A failed lookup is not remembered, so the search repeats on the next call until the manager is
// found.
GameManager* HomeStripMine::Manager() {
    if (gameManager_ == nullptr) {
        if (GameObject* o = gameObject().scene().Find("GameManager")) gameManager_ = o->GetComponent<GameManager>();
    }
    return gameManager_;
}

// Custom means a player that is not among the ready-made Skins; no player at all counts as not
// custom.
bool HomeStripMine::CustomInUse(const GameManager& gm) const {
    return gm.player != nullptr && std::find(gm.Skins.begin(), gm.Skins.end(), gm.player) == gm.Skins.end();
}

void HomeStripMine::Select() {
    GameManager* gm = Manager();
    if (gm == nullptr || gm->createSkin == nullptr || gm->createSkin->skins.empty()) return;
    // As the picker's "My own" tab does: the custom character chosen last becomes the one in use.
    gm->SwitchSkins(0);
}

// The old copy goes first, so a missing picture or holder leaves copy_ null and LateUpdate tries
// again next frame.
void HomeStripMine::ShowCopyOf(GameObject* storeEntry) {
    Scene& scene = gameObject().scene();
    if (copy_ != nullptr) scene.Destroy(*copy_);
    copy_ = nullptr;
    GameObject* picture = storeEntry != nullptr ? FirstLiveChild(storeEntry->child(0)) : nullptr;
    if (picture == nullptr || holder == nullptr) return;
    GameObject& copy = scene.Instantiate(*picture, holder);
    copy.SetActive(true);
    copy.transform().SetLocalPosition({0, previewY, 0});
    copy.transform().SetLocalScale({previewScale, previewScale, 1});
    skinparts::MakePicture(copy);
    copy_ = &copy;
}

void HomeStripMine::LateUpdate() {
    GameManager* gm = Manager();
    CreateSkin* store = gm != nullptr ? gm->createSkin : nullptr;
    const bool any = store != nullptr && !store->skins.empty();
    if (entry != nullptr && entry->activeSelf() != any) entry->SetActive(any);
    if (!any) {
        if (copy_ != nullptr) gameObject().scene().Destroy(*copy_);
        copy_ = nullptr;
        shown_.reset();
        return;
    }
    // A doneId out of range is pulled to the nearest skin: 5 with three skins gives 2.
    const auto index = static_cast<std::size_t>(std::clamp(store->doneId, 0, static_cast<int>(store->skins.size()) - 1));
    const CreateSkin::SkinDataSerializable record = CreateSkin::ToRecord(store->skins[index]);
    // Compared by content, not index: after a deletion the same index can hold another character.
    if (shown_ != record || copy_ == nullptr) {
        ShowCopyOf(index < store->skinsElementsStore.size() ? store->skinsElementsStore[index] : nullptr);
        shown_ = record;
    }
    const bool inUse = CustomInUse(*gm);
    Image* glow = entry != nullptr ? entry->GetComponent<Image>() : nullptr;
    if (glow != nullptr && glow->enabled() != inUse) glow->SetEnabled(inUse);
    if (!inUse) return;
    // The ready-made selection is kept for later, but it is not the character flying now.
    for (GameObject* e : gm->SkinsElementsHome) {
        Image* image = e != nullptr ? e->GetComponent<Image>() : nullptr;
        if (image != nullptr && image->enabled()) image->SetEnabled(false);
    }
}

}  // namespace qb
