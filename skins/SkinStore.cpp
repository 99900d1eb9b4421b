// The custom skin store: turning an edited skin into a playable character, the store list with its
// previews, selection and deletion, and Data.dat, written after every change. Rebuilding the skins
// from the file at start is in SkinLoad.cpp.
#include <algorithm>
#include <cmath>
#include <utility>

#include "gameplay/GameAccess.h"
#include "gameplay/GameManager.h"
#include "gameplay/Notice.h"
#include "gameplay/PreferenceKeys.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/physics/DistanceJoint2D.h"
#include "platform/store/Files.h"
#include "platform/store/Folders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "skins/CreateSkin.h"
#include "skins/SelfSkin.h"
#include "skins/SkinParts.h"
#include "skins/SkinFile.h"

namespace qb {
namespace {

using skinparts::FaceOf;
using skinparts::FirstLiveChild;
using skinparts::SetHighlight;

constexpr float kLoadSelectDelay = 0.5f;  // seconds after start
constexpr float kPreviewScale = 0.2f;
constexpr Vec3 kPreviewPosition{0, -20, 0};
constexpr float kPreviewJointDistance = 0.1f;  // world units: the dangling part hangs close in a preview

// The dangling piece of accessory 1 hangs closer in a preview. `holder` is an object whose direct
// children include the slot named "Accessories".
void ShortenPreviewJoint(GameObject* holder) {
    if (holder == nullptr) return;
    GameObject* slot = holder->FindChild("Accessories");
    GameObject* accessory = FirstLiveChild(slot);
    SelfSkin* self = accessory != nullptr ? accessory->GetComponent<SelfSkin>() : nullptr;
    if (self == nullptr || self->id != 1) return;
    GameObject* dangling = accessory->child(0);
    if (auto* joint = dangling != nullptr ? dangling->GetComponent<DistanceJoint2D>() : nullptr)
        joint->SetDistance(kPreviewJointDistance);
}

}  // namespace

std::string CreateSkin::DataPath() const {
    const Folders* folders = engine().Service<Folders>();
    return JoinPath(folders != nullptr ? folders->data : std::string(), skinfile::kFileName);
}

CreateSkin::SkinDataSerializable CreateSkin::ToRecord(const SkinStructure& skin) {
    if (skin.record) return *skin.record;
    auto idOf = [](GameObject* part) {
        SelfSkin* self = part != nullptr ? part->GetComponent<SelfSkin>() : nullptr;
        return self != nullptr ? self->id : -1;
    };
    SkinDataSerializable r;
    r.faceId = std::max(idOf(skin.face), 0);
    // A hair hidden under a hat is not stored.
    Image* hairImage = skin.hairs != nullptr ? skin.hairs->GetComponent<Image>() : nullptr;
    r.hairsId = hairImage != nullptr && hairImage->enabled() ? idOf(skin.hairs) : -1;
    r.eyesId = idOf(skin.eyes);
    r.eyesbrowId = idOf(skin.eyesbrow);
    r.accessoriesId = idOf(skin.accessories);
    SelfSkin* accessory = skin.accessories != nullptr ? skin.accessories->GetComponent<SelfSkin>() : nullptr;
    r.accessoriesType = accessory != nullptr ? static_cast<std::int32_t>(accessory->accessories) : 0;
    SelfSkin* face = skin.face != nullptr ? skin.face->GetComponent<SelfSkin>() : nullptr;
    r.eyesSize = skin.eyes != nullptr && face != nullptr ? face->eyesScale : 0;
    r.eyesbrowSize = skin.eyesbrow != nullptr && face != nullptr ? face->eyesbrowScale : 0;
    return r;
}

void CreateSkin::Start() {
    gameManager = GetComponent<GameManager>();
    LoadSkins();
    Invoke("LoadSelectSkin", kLoadSelectDelay);
}

void CreateSkin::Update() {
    if (skinsStoreParent == nullptr || lastSibling == nullptr) return;
    if (skinsStoreParent->childCount() > 1) {
        if (!lastSibling->activeSelf()) Show(lastSibling);
        if (lastSibling->SiblingIndex() != skinsStoreParent->childCount() - 1)
            lastSibling->SetSiblingIndex(skinsStoreParent->childCount() - 1);
    } else if (lastSibling->activeSelf()) {
        Hide(lastSibling);
    }
}

void CreateSkin::AddListener(Button* button, std::int32_t value) {
    if (button == nullptr) return;
    button->onClick.AddListener([this, value] { SelectSkin(value); });
}

void CreateSkin::RemoveListener(Button* button) {
    if (button != nullptr) button->onClick.RemoveAllListeners();
}

void CreateSkin::MoveSlotsUnderFace(GameObject& root) {
    GameObject* face = FaceOf(&root);
    if (face == nullptr) return;
    std::vector<GameObject*> slots;
    for (std::size_t i = 1; i < root.childCount() && slots.size() < kSlotCount - 1; ++i) {
        if (!root.child(i)->destroyed()) slots.push_back(root.child(i));
    }
    for (GameObject* slot : slots) {
        if (FirstLiveChild(slot) == nullptr) gameObject().scene().Destroy(*slot);
    }
    // Every worn part now moves with the face, which is the character.
    for (GameObject* slot : slots) {
        if (!slot->destroyed()) slot->SetParent(face, true);
    }
}

// A custom character stands where the ready-made ones stand, in the field's units: its face, which is
// the character, hangs at the start height at the ready-made characters' place, so that the bot's line
// and the first tap are the same for both kinds. The whole skin moves with the face.
void CreateSkin::StandInPlace(GameObject& root) {
    GameObject* face = FaceOf(&root);
    if (face == nullptr || gameManager == nullptr || gameManager->Skins.empty() || gameManager->Skins[0] == nullptr)
        return;
    const Transform& ready = gameManager->Skins[0]->transform();
    const Vec3 readyAt = ready.localPosition();
    const Vec3 start{readyAt.x, GameManager::kStartHeight, readyAt.z};
    const Vec3 target = ready.parent() != nullptr ? ready.parent()->TransformPoint(start) : start;
    // The start height is a local height, as a run sets it; parts not yet hung under the face go with it.
    const Vec3 from = face->transform().localPosition();
    const Vec3 lift{-from.x, GameManager::kStartHeight - from.y, 0};
    face->transform().SetLocalPosition({0, GameManager::kStartHeight, from.z});
    for (std::size_t i = 1; i < root.childCount(); ++i) {
        Transform& slot = root.child(i)->transform();
        if (!root.child(i)->destroyed()) slot.SetLocalPosition(slot.localPosition() + lift);
    }
    const Vec3 now = face->transform().position();
    const Vec3 rootAt = root.transform().position();
    root.transform().SetPosition({rootAt.x + target.x - now.x, rootAt.y + target.y - now.y, rootAt.z});
}

void CreateSkin::MakeStoreEntry(GameObject& root, std::int32_t index, bool rebuilt) {
    Scene& scene = gameObject().scene();
    GameObject& entry = scene.Instantiate(*skinStorePrfb, skinsStoreParent);
    entry.SetName("Element (" + std::to_string(index) + ")");
    entry.SetActive(true);
    entry.transform().SetLocalScale({1, 1, 1});
    if (GameObject* holder = entry.child(0)) {
        GameObject& preview = scene.Instantiate(root, holder);
        preview.SetActive(true);
        preview.transform().SetLocalPosition(kPreviewPosition);
        preview.transform().SetLocalScale({kPreviewScale, kPreviewScale, 1});
        GameObject* face = FaceOf(&preview);
        SelfSkin* self = face != nullptr ? face->GetComponent<SelfSkin>() : nullptr;
        if (face != nullptr) face->transform().SetLocalPosition(rebuilt && self != nullptr ? self->position : Vec3{});
        // A new skin's slots already hang under its face; a rebuilt one still has its five slots.
        ShortenPreviewJoint(rebuilt ? &preview : face);
        skinparts::MakePicture(preview);
    }
    AddListener(entry.GetComponent<Button>(), index);
    skinsElementsStore.push_back(&entry);
}

void CreateSkin::SaveSkin(const std::string& type) {
    if (type == "new" && currentSkin != nullptr && skinStorePrfb != nullptr && skinsStoreParent != nullptr) {
        GameObject& root = *currentSkin;
        if (GameObject* face = currentSkinStructure.face) {
            if (auto* animator = face->GetComponentInChildren<Animator>(true)) animator->SetEnabled(true);
        }
        MoveSlotsUnderFace(root);
        skins.push_back(currentSkinStructure);
        const auto index = static_cast<std::int32_t>(skins.size() - 1);
        MakeStoreEntry(root, index, false);
        skinsElements.push_back(&root);
        root.SetParent(skinsParentPlay, true);
        if (skinsParent != nullptr) root.transform().SetPosition(skinsParent->transform().position());
        root.transform().SetLocalScale({1, 1, 1});
        if (RectTransform* r = root.rectTransform();
            r != nullptr && skinsParent != nullptr && skinsParent->rectTransform())
            r->SetSizeDelta(skinsParent->rectTransform()->size());
        StandInPlace(root);
        Hide(&root);
        skinsStatus.push_back(0);
        // The saved root now belongs to the store; the editor starts afresh next time.
        currentSkin = nullptr;
        currentSkinStructure = {};
        CloseEditor();
        if (gameManager != nullptr) {
            for (GameObject* o : gameManager->noSkinsFound) {
                if (Shown(o)) Hide(o);
            }
        }
        SelectSkin(0);
        if (gameManager != nullptr) {
            gameManager->SwitchSkins(1);
            gameManager->SwitchSkins(0);
            Show(gameManager->pressPlay);
        }
    }
    std::vector<SkinDataSerializable> records;
    records.reserve(skins.size());
    for (const SkinStructure& skin : skins) records.push_back(ToRecord(skin));
    // The file first, the count after: a count never names skins the file does not hold, and a game
    // killed between the two finds every skin in the file at the next start.
    const std::string path = DataPath();
    PreferenceStore& prefs = Prefs(*this);
    if (Status saved = skinfile::Save(path, records); !saved) {
        Log("skins: could not save " + path + ": " + saved.ErrorText() + "; the previous file is kept");
        Notice::SaveFailed(*this, saved.GetError());
    } else if (Status counted = prefs.Save(keys::kSkinsCount, static_cast<int>(skins.size())); !counted) {
        Notice::SaveFailed(*this, counted.GetError());
    }
    for (std::size_t i = 0; i < skinsStatus.size(); ++i) {
        if (skinsStatus[i] != 0) prefs.SetInt(keys::Family(keys::kMySkinStatus, static_cast<int>(i)), 0);
    }
    if (gameManager != nullptr) {
        gameManager->OpenCloseSelectFacesAction(0);
        if (!gameManager->noSkinsFound.empty()) Hide(gameManager->noSkinsFound[0]);
    }
}

void CreateSkin::MakePlayer(std::size_t index) {
    if (gameManager == nullptr || index >= skinsElements.size()) return;
    GameObject* face = FaceOf(skinsElements[index]);
    gameManager->player = face;
    gameManager->playerSource = face != nullptr ? face->GetComponent<AudioSource>() : nullptr;
    skinparts::ShowPlayArea(gameManager->standartSkins, gameManager->mySkins, true);
}

void CreateSkin::SelectSkin(std::int32_t id) {
    if (id < 0 || static_cast<std::size_t>(id) >= skinsStatus.size() || static_cast<std::size_t>(id) >= skins.size())
        return;  // no such custom skin
    const auto index = static_cast<std::size_t>(id);
    if (skinsStatus[index] != 0 && skinsStatus[index] != 1) return;
    PreferenceStore& prefs = Prefs(*this);
    // The lists, not "skinsCount": a skin whose save failed is still there for this run.
    const std::size_t count = skinsStatus.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (skinsStatus[i] == 0) continue;
        skinsStatus[i] = 0;
        prefs.SetInt(keys::Family(keys::kMySkinStatus, static_cast<int>(i)), 0);
    }
    skinsStatus[index] = 1;
    prefs.SetInt(keys::Family(keys::kMySkinStatus, id), 1);
    for (std::size_t i = 0; i < count && i < skinsElementsStore.size(); ++i) SetHighlight(skinsElementsStore[i], false);
    if (index < skinsElementsStore.size()) SetHighlight(skinsElementsStore[index], true);
    for (std::size_t i = 0; i < skinsStatus.size() && i < skinsElements.size(); ++i) Hide(skinsElements[i]);
    if (index < skinsElements.size()) Show(skinsElements[index]);
    doneId = id;
    prefs.SetInt(keys::kSkinType, 1);
    if (gameManager == nullptr) return;
    auto& objs = gameManager->skinTypeObjs;
    for (std::size_t i = 0; i < objs.size() && i < 3; ++i) {
        if (objs[i] != nullptr) objs[i]->SetActive(i == 2);
    }
    MakePlayer(index);
    if (GameObject* player = gameManager->player) {
        // Hidden and shown again so that the character's disable and enable handlers run.
        player->SetActive(false);
        player->SetActive(true);
    }
    Show(gameManager->skinStoreDelete);
}

void CreateSkin::LoadSelectSkin() {
    if (skins.empty()) return;
    PreferenceStore& prefs = Prefs(*this);
    const std::size_t count = std::min(skinsStatus.size(), skinsElements.size());
    for (std::size_t i = 0; i < count; ++i)
        skinsStatus[i] = prefs.GetInt(keys::Family(keys::kMySkinStatus, static_cast<int>(i)));
    bool found = false;
    const bool custom = prefs.GetInt(keys::kSkinType) == 1;
    for (std::size_t i = 0; i < count; ++i) {
        GameObject* entry = i < skinsElementsStore.size() ? skinsElementsStore[i] : nullptr;
        if (skinsStatus[i] != 0) {
            found = true;
            SetHighlight(entry, true);
            if (custom) MakePlayer(i);
        } else {
            SetHighlight(entry, false);
            if (i < skinsElements.size()) Hide(skinsElements[i]);
        }
    }
    if (found && count > 0) return;
    // Nothing stored as selected: the first custom skin is.
    skinsStatus[0] = 1;
    if (!skinsElementsStore.empty()) SetHighlight(skinsElementsStore[0], true);
    if (!skinsElements.empty()) Show(skinsElements[0]);
    prefs.SetInt(keys::Family(keys::kMySkinStatus, 0), 1);
    if (count > 0) LoadSelectSkin();  // the key now names skin 0, so this cannot come back here
    SelectSkin(0);
}

void CreateSkin::DeleteSkin(std::int32_t) {
    if (skins.empty()) return;
    const std::int32_t d = doneId;
    const std::size_t n = skins.size();
    if (d < 0 || static_cast<std::size_t>(d) >= n || skinsStatus.size() != n || skinsElements.size() != n ||
        skinsElementsStore.size() != n)
        return;  // nothing selected that exists
    for (std::size_t i = static_cast<std::size_t>(d); i + 1 < n; ++i) {
        std::swap(skins[i], skins[i + 1]);
        std::swap(skinsStatus[i], skinsStatus[i + 1]);
        std::swap(skinsElements[i], skinsElements[i + 1]);
        std::swap(skinsElementsStore[i], skinsElementsStore[i + 1]);
    }
    for (std::size_t i = static_cast<std::size_t>(d); i < n; ++i) {
        Button* button = skinsElementsStore[i]->GetComponent<Button>();
        RemoveListener(button);
        AddListener(button, static_cast<std::int32_t>(i));
    }
    PreferenceStore& prefs = Prefs(*this);
    skinsStatus.pop_back();
    skins.pop_back();
    // "skinsCount" follows in SaveSkin, once the file without the skin is written.
    const std::size_t count = skins.size();
    auto selectFirst = [&] {
        skinsStatus[0] = 1;
        SetHighlight(skinsElementsStore[0], true);
        Show(skinsElements[0]);
        prefs.SetInt(keys::Family(keys::kMySkinStatus, 0), 1);
    };
    if (!skins.empty()) {
        for (std::size_t i = 0; i < count; ++i) {
            skinsStatus[i] = 0;
            SetHighlight(skinsElementsStore[i], false);
            Hide(skinsElements[i]);
            prefs.SetInt(keys::Family(keys::kMySkinStatus, static_cast<int>(i)), 0);
        }
        selectFirst();
    }
    GameObject* deletedFace = FaceOf(skinsElements.back());
    Scene& scene = gameObject().scene();
    scene.Destroy(*skinsElements.back());
    scene.Destroy(*skinsElementsStore.back());
    skinsElements.pop_back();
    skinsElementsStore.pop_back();
    if (gameManager != nullptr && gameManager->player == deletedFace) {
        // The character is going; nothing may keep pointing at it until a new one is chosen below.
        gameManager->player = nullptr;
        gameManager->playerSource = nullptr;
    }
    SaveSkin("destroy");
    LoadSelectSkin();
    if (!skins.empty()) {
        selectFirst();
        SelectSkin(0);
        return;
    }
    prefs.SetInt(keys::kSkinType, 0);
    prefs.SetInt(keys::kSkinTypeRemember, 0);
    if (gameManager == nullptr) return;
    gameManager->OpenCloseSelectFacesAction(0);
    const auto& subscribed = gameManager->SkinsSubscribe;
    const auto selected = std::find(subscribed.begin(), subscribed.end(), 2);
    // Without a stored selection the current ready-made skin stands in, so there is always a character.
    gameManager->SkinAction(selected != subscribed.end() ? static_cast<std::int32_t>(selected - subscribed.begin())
                                                         : gameManager->doneId);
}

}  // namespace qb
