// The controller's skin operations: the ready-made characters, their selection as the preference store
// keeps it, the picker's two tabs and which character object is the game's `player`.
#include <cstddef>

#include "gameplay/GameAccess.h"
#include "gameplay/GameManager.h"
#include "gameplay/PreferenceKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "skins/CreateSkin.h"
#include "skins/SkinParts.h"

namespace qb {
namespace {

using skinparts::SetHighlight;

// An index past the end of the list is ignored, so the picker's lists may be shorter than the list
// of skins.
void SetHighlight(const std::vector<GameObject*>& entries, std::size_t index, bool on) {
    if (index < entries.size()) SetHighlight(entries[index], on);
}

// Switches only the image component; the object itself stays active, unlike with SetShown below.
void SetImageEnabled(const std::vector<Image*>& images, std::size_t index, bool on) {
    if (index < images.size() && images[index] != nullptr) images[index]->SetEnabled(on);
}

void SetShown(const std::vector<GameObject*>& objects, std::size_t index, bool shown) {
    if (index < objects.size() && objects[index] != nullptr) objects[index]->SetActive(shown);
}

void ShowAll(const std::vector<GameObject*>& objects, bool shown) {
    for (GameObject* o : objects) {
        if (o != nullptr) o->SetActive(shown);
    }
}

// Also serves as the null check: where this is true, callers use createSkin without testing it
// again.
bool HasCustomSkins(const CreateSkin* createSkin) { return createSkin != nullptr && !createSkin->skins.empty(); }

}  // namespace

// Restores the stored choice of character. In SkinsSubscribe 1 means not selected and 2 selected.
// The choice comes from the stored SkinsSubscribe, failing that from a 2 in the stored
// SkinsSimple, failing that it is skin 0.
void GameManager::LoadData() {
    PreferenceStore& prefs = Prefs(*this);
    for (std::size_t i = 0; i < SkinsSimple.size(); ++i)
        SkinsSimple[i] = prefs.GetInt(keys::Family(keys::kSkinsSimple, static_cast<int>(i)));
    Show(play);
    Show(menu);
    // Set up only when nothing was ever stored. The list comes from the scene with zeros at every start,
    // so the stored key decides: otherwise every restart would forget the chosen character.
    if (!SkinsSubscribe.empty() && SkinsSubscribe[0] == 0 && prefs.GetInt(keys::Family(keys::kSkinsSubscribe, 0)) == 0) {
        // The ones go to the store as well, because the loop below reads every entry back from it.
        for (std::size_t i = 0; i < SkinsSubscribe.size(); ++i) {
            SkinsSubscribe[i] = 1;
            prefs.SetInt(keys::Family(keys::kSkinsSubscribe, static_cast<int>(i)), 1);
        }
    }
    bool anySelected = false;
    for (std::size_t i = 0; i < SkinsSubscribe.size(); ++i) {
        SkinsSubscribe[i] = prefs.GetInt(keys::Family(keys::kSkinsSubscribe, static_cast<int>(i)));
        anySelected = anySelected || SkinsSubscribe[i] == 2;
    }
    if (!anySelected) {
        // A choice the collection progress stored as 2 is adopted when nothing is selected.
        for (std::size_t i = 0; i < SkinsSimple.size(); ++i) {
            SkinsSimple[i] = prefs.GetInt(keys::Family(keys::kSkinsSimple, static_cast<int>(i)));
            if (SkinsSimple[i] == 2 && i < SkinsSubscribe.size()) {
                // Written to both the list and the store, so that the next start finds the choice
                // in SkinsSubscribe directly.
                SkinsSubscribe[i] = 2;
                prefs.SetInt(keys::Family(keys::kSkinsSubscribe, static_cast<int>(i)), 2);
            }
        }
    }
    // Only the first entry keeps its marker, as the scene has it.
    for (std::size_t i = 1; i < SkinsElements.size(); ++i) {
        if (GameObject* marker = SkinsElements[i] != nullptr ? SkinsElements[i]->child(2) : nullptr) Hide(marker);
        if (i < SkinsElementsHome.size() && SkinsElementsHome[i] != nullptr) Hide(SkinsElementsHome[i]->child(2));
    }
    // Everything is cleared first; the loop below then marks and shows only what is selected.
    for (GameObject* entry : SkinsElements) SetHighlight(entry, false);
    for (GameObject* entry : SkinsElementsHome) SetHighlight(entry, false);
    for (GameObject* skin : Skins) Hide(skin);
    bool found = false;
    // Bounded by both lists: a 2 stored for an entry that has no character object does not count
    // as found, and the fallback to skin 0 applies.
    for (std::size_t i = 0; i < SkinsSubscribe.size() && i < Skins.size(); ++i) {
        if (SkinsSubscribe[i] != 2) continue;
        SetHighlight(SkinsElements, i, true);
        SetHighlight(SkinsElementsHome, i, true);
        Show(Skins[i]);
        player = Skins[i];
        found = true;
    }
    if (!found && !Skins.empty()) {
        SetHighlight(SkinsElements, 0, true);
        SetHighlight(SkinsElementsHome, 0, true);
        if (!SkinsSubscribe.empty()) SkinsSubscribe[0] = 2;
        // Stored too, so the fallback is an ordinary selection from here on.
        prefs.SetInt(keys::Family(keys::kSkinsSubscribe, 0), 2);
        Show(Skins[0]);
        player = Skins[0];
    }
    skinparts::ShowPlayArea(standartSkins, mySkins, false);
    // Kind 1 is a custom skin. It is loaded after the ready-made one has been set up, so that it
    // has the last word.
    if (prefs.GetInt(keys::kSkinType) == 1 && createSkin != nullptr) createSkin->LoadSelectSkin();
    // With the editor open, its own split of the screen is put back, the same one that NewSkin
    // makes.
    if (createSkin != nullptr && createSkin->IsEditorOpen()) {
        ShowAll(createSkin->disableObjs, false);
        ShowAll(createSkin->enableObjs, true);
    }
}

// Selects ready-made skin `id`, shows it as `player` and stores the choice. It sets doneId but
// leaves oldId alone, so the picker can still return to the skin it was opened with.
void GameManager::SkinAction(std::int32_t id) {
    if (id < 0 || static_cast<std::size_t>(id) >= Skins.size()) return;  // no such ready-made skin
    const auto index = static_cast<std::size_t>(id);
    // This does not recurse: SwitchSkins(1) calls SkinAction only while the settings are not
    // shown, the opposite of this condition.
    if (Shown(settings)) SwitchSkins(1);
    // Resetting all entries first keeps a single 2 in the list: with four skins and id 2 it
    // becomes 1, 1, 2, 1.
    for (std::int32_t& s : SkinsSubscribe) s = 1;
    if (index < SkinsSubscribe.size()) SkinsSubscribe[index] = 2;
    doneId = id;
    PreferenceStore& prefs = Prefs(*this);
    // Each call makes the ready-made kind the current one, so a caller that wants a custom skin
    // must call SelectSkin after this.
    prefs.SetInt(keys::kSkinType, 0);
    for (GameObject* entry : SkinsElements) SetHighlight(entry, false);
    for (GameObject* entry : SkinsElementsHome) SetHighlight(entry, false);
    SetHighlight(SkinsElements, index, true);
    SetHighlight(SkinsElementsHome, index, true);
    for (GameObject* skin : Skins) Hide(skin);
    Show(Skins[index]);
    player = Skins[index];
    // The audio source sits on the character object, so it has to change together with `player`.
    playerSource = player != nullptr ? player->GetComponent<AudioSource>() : nullptr;
    skinparts::ShowPlayArea(standartSkins, mySkins, false);
    for (std::size_t i = 0; i < SkinsSimple.size(); ++i)
        prefs.SetInt(keys::Family(keys::kSkinsSimple, static_cast<int>(i)), SkinsSimple[i]);
    for (std::size_t i = 0; i < SkinsSubscribe.size(); ++i)
        prefs.SetInt(keys::Family(keys::kSkinsSubscribe, static_cast<int>(i)), SkinsSubscribe[i]);
}

// Changes the picker's tab: 0 is the custom skins, any other id the ready-made ones. `pressPlay`
// is hidden at once and comes back through SwitchSkinsHelp 0.1 s later.
void GameManager::SwitchSkins(std::int32_t id) {
    Hide(pressPlay);
    if (id == 0) {
        Hide(standartSkins);
        Show(mySkins);
        if (HasCustomSkins(createSkin)) {
            SetShown(skinTypeObjs, 0, false);
            SetShown(skinTypeObjs, 1, false);
            SetShown(skinTypeObjs, 2, true);
        }
        SetImageEnabled(buttonSwitchImages, 0, true);
        SetImageEnabled(buttonSwitchImages, 1, false);
        // Without custom skins there is nothing to select: the notice appears, and the return
        // comes before the call that would bring `pressPlay` back.
        if (!HasCustomSkins(createSkin)) {
            ShowAll(noSkinsFound, true);
            Hide(skinStoreDelete);
            return;
        }
        // The pending call is dropped first, so that after quick tab changes the delay counts from
        // the last one.
        CancelInvoke();
        Invoke("SwitchSkinsHelp", 0.1f);
        Show(skinStoreDelete);
        ShowAll(noSkinsFound, false);
        createSkin->SelectSkin(createSkin->doneId);
        return;
    }
    CancelInvoke();
    Invoke("SwitchSkinsHelp", 0.1f);
    Show(standartSkins);
    Hide(mySkins);
    SetShown(skinTypeObjs, 0, true);
    SetShown(skinTypeObjs, 1, true);
    SetShown(skinTypeObjs, 2, false);
    Hide(skinStoreDelete);
    SetImageEnabled(buttonSwitchImages, 0, false);
    SetImageEnabled(buttonSwitchImages, 1, true);
    ShowAll(noSkinsFound, false);
    // On the settings screen, changing the tab selects nothing; elsewhere it makes the last picked
    // ready-made skin the player again.
    if (!Shown(settings)) SkinAction(doneId);
}

// Invoked by its name as a string, so renaming it means changing the Invoke calls too.
void GameManager::SwitchSkinsHelp() { Show(pressPlay); }

// Sets the tabs to match the stored kind without selecting a skin or changing `player`.
void GameManager::OpenCloseAddon() {
    const bool custom = PrefInt(*this, keys::kSkinType) != 0;
    if (mySkins != nullptr) mySkins->SetActive(custom);
    if (standartSkins != nullptr) standartSkins->SetActive(!custom);
    SetShown(skinTypeObjs, 0, !custom);
    SetShown(skinTypeObjs, 1, !custom);
    SetShown(skinTypeObjs, 2, custom);
    if (skinStoreDelete != nullptr) skinStoreDelete->SetActive(custom);
    SetImageEnabled(buttonSwitchImages, 0, custom);
    SetImageEnabled(buttonSwitchImages, 1, !custom);
}

// With id 0 it opens the picker and notes the current selection; with any other id it drops the
// picks made since and returns to that selection.
void GameManager::OpenCloseSelectFacesAction(std::int32_t id) {
    if (id == 0) {
        skinType = PrefInt(*this, keys::kSkinType);
        OpenCloseAddon();
        if (skinType != 0) {
            ShowAll(noSkinsFound, !HasCustomSkins(createSkin));
            if (createSkin != nullptr) {
                // Status 1 marks the selected custom skin. Both ids start equal: doneId then
                // follows the picks, while oldId is what a cancel goes back to.
                for (std::size_t i = 0; i < createSkin->skinsStatus.size(); ++i) {
                    if (createSkin->skinsStatus[i] != 1) continue;
                    createSkin->oldId = static_cast<std::int32_t>(i);
                    createSkin->doneId = static_cast<std::int32_t>(i);
                }
            }
        } else {
            for (std::size_t i = 0; i < SkinsSubscribe.size(); ++i) {
                if (SkinsSubscribe[i] != 2) continue;
                oldId = static_cast<std::int32_t>(i);
                doneId = static_cast<std::int32_t>(i);
            }
        }
        return;
    }
    // Both kinds go back to their old selection, whichever was in use. With remembered kind 0 and
    // custom skins present the order is ready-made, custom, ready-made.
    SkinAction(oldId);
    const bool custom = HasCustomSkins(createSkin);
    if (custom) createSkin->SelectSkin(createSkin->oldId);
    // The remembered kind goes last, so that it owns `player` and "skinType".
    if (PrefInt(*this, keys::kSkinTypeRemember) == 0) {
        SkinAction(oldId);
    } else if (custom) {
        createSkin->SelectSkin(createSkin->oldId);
    }
    OpenCloseAddon();
    ShowAll(noSkinsFound, false);
}

// Confirms the picker. The kind whose tab is shown takes its new pick (doneId), the other returns
// to oldId; the confirmed kind is selected last so that it stays the current one.
void GameManager::DoneSkinAction() {
    PreferenceStore& prefs = Prefs(*this);
    const bool custom = HasCustomSkins(createSkin);
    // The custom tab may be open with no custom skin in it; the ready-made kind is then confirmed.
    prefs.SetInt(keys::kSkinType, Shown(mySkins) && custom ? 1 : 0);
    // Read into the member before the calls below, because SkinAction overwrites the stored kind
    // with 0.
    skinType = prefs.GetInt(keys::kSkinType);
    if (skinType == 1) {
        SkinAction(oldId);
        createSkin->SelectSkin(createSkin->doneId);
    } else {
        if (custom) createSkin->SelectSkin(createSkin->oldId);
        SkinAction(doneId);
    }
    prefs.SetInt(keys::kSkinTypeRemember, skinType);
    OpenCloseAddon();
}

void GameManager::InvokeOpenCloseSelectFacesAction() { OpenCloseSelectFacesAction(0); }

}  // namespace qb
