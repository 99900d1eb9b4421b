// The custom skin store: turning an edited skin into a playable character, the store list with its
// previews, selection and deletion, and Data.dat, written after every change and read at start.
#include <algorithm>
#include <cmath>
#include <utility>

#include "gameplay/GameAccess.h"
#include "gameplay/GameManager.h"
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
#include "skins/SkinFile.h"

namespace qb {
namespace {

constexpr float kLoadSelectDelay = 0.5f;   // seconds after start
constexpr float kSortingDelay = 1;         // seconds before a rebuilt skin's parts move under its face
constexpr float kFixFirstWait = 3;         // seconds before the picker's tabs are cycled
constexpr float kFixSecondWait = 1;
constexpr float kPreviewScale = 0.2f;
constexpr Vec3 kPreviewPosition{0, -20, 0};
constexpr float kPreviewJointDistance = 0.1f;  // world units: the dangling part hangs close in a preview
constexpr float kNewFaceShift = 50;            // layout units the face of a new play root moves left

void SetHighlight(GameObject* entry, bool on) {
    if (entry == nullptr) return;
    if (auto* image = entry->GetComponent<Image>()) image->SetEnabled(on);
}

GameObject* FirstLiveChild(const GameObject* o) {
    if (o == nullptr) return nullptr;
    for (std::size_t i = 0; i < o->childCount(); ++i) {
        if (!o->child(i)->destroyed()) return o->child(i);
    }
    return nullptr;
}

// The face part of a root: slot 0's first part.
GameObject* FaceOf(const GameObject* root) { return FirstLiveChild(root != nullptr ? root->child(0) : nullptr); }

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

bool InRange(std::int32_t id, const std::vector<GameObject*>& templates) {
    return id < 0 || static_cast<std::size_t>(id) < templates.size();
}

}  // namespace

std::string CreateSkin::DataPath() const {
    const Folders* folders = engine().Service<Folders>();
    return JoinPath(folders != nullptr ? folders->data : std::string(), skinfile::kFileName);
}

CreateSkin::SkinDataSerializable CreateSkin::ToRecord(const SkinStructure& skin) {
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
        // A preview is a picture: its character must never take part in a run.
        std::vector<Component*> behaviours;
        preview.GetComponentsInChildren(behaviours, true);
        for (Component* c : behaviours) {
            if (c->TypeName() == "Player" || c->TypeName() == "AI") c->SetEnabled(false);
        }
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
        if (GameObject* face = currentSkinStructure.face) {
            const Vec3 p = face->transform().localPosition();
            face->transform().SetLocalPosition({p.x - kNewFaceShift, p.y, p.z});
        }
        root.transform().SetLocalScale({1, 1, 1});
        if (RectTransform* r = root.rectTransform(); r != nullptr && skinsParent != nullptr && skinsParent->rectTransform())
            r->SetSizeDelta(skinsParent->rectTransform()->size());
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
    const std::string path = DataPath();
    if (Status saved = skinfile::Save(path, records); !saved)
        Log("skins: could not save " + path + ": " + saved.ErrorText() + "; the previous file is kept");
    PreferenceStore& prefs = Prefs(*this);
    prefs.SetInt(keys::kSkinsCount, static_cast<int>(skins.size()));
    for (std::size_t i = 0; i < skinsStatus.size(); ++i) {
        if (skinsStatus[i] != 0) prefs.SetInt(keys::Family(keys::kMySkinStatus, static_cast<int>(i)), 0);
    }
    if (gameManager != nullptr) {
        gameManager->OpenCloseSelectFacesAction(0);
        if (!gameManager->noSkinsFound.empty()) Hide(gameManager->noSkinsFound[0]);
    }
}

// Reads Data.dat and checks it against "skinsCount" and the template lists. What cannot be used is
// logged; a file that cannot be read, or whose records had to be dropped, is set aside and the usable
// records are written back, so that "skinsCount", the file and the lists agree again. Returns the
// stored statuses of the records kept, in their new order.
std::vector<std::int32_t> CreateSkin::RecoverRecords(std::vector<SkinDataSerializable>& records) {
    PreferenceStore& prefs = Prefs(*this);
    const std::string path = DataPath();
    const int count = std::max(prefs.GetInt(keys::kSkinsCount), 0);
    records.clear();
    if (FileExists(path)) {
        auto loaded = skinfile::Load(path);
        if (loaded) {
            records = std::move(loaded).Value();
        } else {
            skinfile::SetAside(path, "cannot be read (" + loaded.ErrorText() + ")");
        }
    } else if (count > 0) {
        Log("skins: " + path + " is missing although skinsCount is " + std::to_string(count));
    }
    if (records.size() < static_cast<std::size_t>(count)) {
        Log("skins: " + path + " holds " + std::to_string(records.size()) + " of the " + std::to_string(count) +
            " custom skins counted; the others are lost");
    }
    if (records.size() > static_cast<std::size_t>(count)) records.resize(static_cast<std::size_t>(count));
    std::vector<SkinDataSerializable> kept;
    std::vector<std::int32_t> statuses;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const SkinDataSerializable& r = records[k];
        const bool usable = r.faceId >= 0 && static_cast<std::size_t>(r.faceId) < facesPrfbs.size() &&
                            InRange(r.hairsId, hairsPrfbs) && InRange(r.eyesId, eyesPrfbs) &&
                            InRange(r.eyesbrowId, eyesbrowPrfbs) && InRange(r.accessoriesId, accessoriesPrfbs);
        if (!usable) {
            Log("skins: custom skin " + std::to_string(k) + " of " + path + " names a part the game does not have; dropped");
            continue;
        }
        kept.push_back(r);
        statuses.push_back(prefs.GetInt(keys::Family(keys::kMySkinStatus, static_cast<int>(k))));
    }
    const bool dropped = kept.size() != records.size();
    if (dropped && skinfile::SetAside(path, "names parts the game does not have")) {
        if (Status saved = skinfile::Save(path, kept); !saved) Log("skins: could not rewrite " + path + ": " + saved.ErrorText());
    }
    if (kept.size() != static_cast<std::size_t>(count)) {
        prefs.SetInt(keys::kSkinsCount, static_cast<int>(kept.size()));
        for (std::size_t n = 0; n < statuses.size(); ++n)
            prefs.SetInt(keys::Family(keys::kMySkinStatus, static_cast<int>(n)), statuses[n]);
    }
    records = std::move(kept);
    return statuses;
}

bool CreateSkin::Rebuild(const SkinDataSerializable& r, std::int32_t index) {
    if (skinPrfb == nullptr || skinsParentPlay == nullptr || skinStorePrfb == nullptr || skinsStoreParent == nullptr)
        return false;
    Scene& scene = gameObject().scene();
    GameObject& root = scene.Instantiate(*skinPrfb, skinsParentPlay);
    root.SetActive(true);
    const Vec3 p = root.transform().localPosition();
    root.transform().SetLocalPosition({p.x, p.y, 1});
    root.transform().SetLocalScale({1, 1, 1});
    if (RectTransform* rt = root.rectTransform(); rt != nullptr && skinsParent != nullptr && skinsParent->rectTransform())
        rt->SetSizeDelta(skinsParent->rectTransform()->size());
    SkinStructure skin;
    auto place = [&](std::int32_t slot, GameObject* prefab) -> GameObject* {
        GameObject* holder = root.child(static_cast<std::size_t>(slot));
        if (holder == nullptr || prefab == nullptr) return nullptr;
        GameObject& part = scene.Instantiate(*prefab, holder);
        part.SetName(prefab->name());
        part.SetActive(true);
        return &part;
    };
    skin.face = place(0, facesPrfbs[static_cast<std::size_t>(r.faceId)]);
    SelfSkin* face = skin.face != nullptr ? skin.face->GetComponent<SelfSkin>() : nullptr;
    if (skin.face != nullptr) {
        skin.face->transform().SetLocalPosition({0, 0, 0});
        skin.face->transform().SetLocalScale({1, 1, 1});
    }
    if (face != nullptr) {
        if (r.eyesId >= 0) face->eyesScale = r.eyesSize;
        if (r.eyesbrowId >= 0) face->eyesbrowScale = r.eyesbrowSize;
    }
    if (r.hairsId >= 0 && (skin.hairs = place(1, hairsPrfbs[static_cast<std::size_t>(r.hairsId)]))) {
        if (SelfSkin* self = skin.hairs->GetComponent<SelfSkin>()) skin.hairs->transform().SetLocalPosition(self->position);
        skin.hairs->transform().SetLocalScale({1, 1, 1});
    }
    if (r.eyesId >= 0 && (skin.eyes = place(2, eyesPrfbs[static_cast<std::size_t>(r.eyesId)]))) {
        if (face != nullptr) skin.eyes->transform().SetLocalPosition(face->eyesPosition);
        skin.eyes->transform().SetLocalScale({r.eyesSize, r.eyesSize, 1});
    }
    if (r.eyesbrowId >= 0 && (skin.eyesbrow = place(3, eyesbrowPrfbs[static_cast<std::size_t>(r.eyesbrowId)]))) {
        if (face != nullptr) skin.eyesbrow->transform().SetLocalPosition(face->eyesbrowPosition);
        skin.eyesbrow->transform().SetLocalScale({r.eyesbrowSize, r.eyesbrowSize, 1});
    }
    if (r.accessoriesId >= 0 && (skin.accessories = place(4, accessoriesPrfbs[static_cast<std::size_t>(r.accessoriesId)]))) {
        const std::int32_t number = r.accessoriesId;
        if (face != nullptr) {
            Vec3 at = skin.accessories->transform().localPosition();
            switch (r.accessoriesType) {
                case 0:
                    at = face->hatPosition;
                    if (skin.hairs == nullptr && (number == 3 || number == 4 || number == 7 || number == 8 || number == 9))
                        at.y -= 150;
                    break;
                case 1: at = face->glassPosition; break;
                case 2: at = face->mustachePosition; break;
                case 3: at = face->beardPosition; break;
                default: break;
            }
            skin.accessories->transform().SetLocalPosition(at);
        }
    }
    StartRoutine(Sorting(&root));
    MakeStoreEntry(root, index, true);
    skins.push_back(skin);
    skinsElements.push_back(&root);
    return true;
}

void CreateSkin::LoadSkins() {
    std::vector<SkinDataSerializable> records;
    std::vector<std::int32_t> statuses = RecoverRecords(records);
    for (std::size_t k = 0; k < records.size(); ++k) {
        if (!Rebuild(records[k], static_cast<std::int32_t>(skins.size()))) break;
        skinsStatus.push_back(statuses[k]);
    }
    if (skins.size() != records.size()) {
        // The scene lacks the store's objects; keep the count in line with what exists.
        Prefs(*this).SetInt(keys::kSkinsCount, static_cast<int>(skins.size()));
    }
    if (skins.empty()) return;
    if (PrefInt(*this, keys::kSkinType) != 0) StartRoutine(SwitchSkinsFix2());
    else StartRoutine(SwitchSkinsFix());
}

Routine CreateSkin::Sorting(GameObject* skin) {
    co_await WaitForSeconds{kSortingDelay};
    // The skin may have been deleted meanwhile; compare pointers before touching it.
    if (std::find(skinsElements.begin(), skinsElements.end(), skin) == skinsElements.end()) co_return;
    MoveSlotsUnderFace(*skin);
    if (GameObject* face = FaceOf(skin)) face->transform().SetPosition({0, 0, 0});
}

Routine CreateSkin::SwitchSkinsFix() {
    co_await WaitForSeconds{kFixFirstWait};
    if (gameManager != nullptr) gameManager->SwitchSkins(0);
    co_await WaitForSeconds{kFixSecondWait};
    if (gameManager != nullptr) gameManager->SwitchSkins(1);
}

Routine CreateSkin::SwitchSkinsFix2() {
    co_await WaitForSeconds{kFixFirstWait};
    if (gameManager != nullptr) gameManager->SwitchSkins(1);
    co_await WaitForSeconds{kFixSecondWait};
    if (gameManager != nullptr) gameManager->SwitchSkins(0);
}

void CreateSkin::MakePlayer(std::size_t index) {
    if (gameManager == nullptr || index >= skinsElements.size()) return;
    GameObject* face = FaceOf(skinsElements[index]);
    gameManager->player = face;
    gameManager->playerSource = face != nullptr ? face->GetComponent<AudioSource>() : nullptr;
}

void CreateSkin::SelectSkin(std::int32_t id) {
    if (id < 0 || static_cast<std::size_t>(id) >= skinsStatus.size() || static_cast<std::size_t>(id) >= skins.size())
        return;  // no such custom skin
    const auto index = static_cast<std::size_t>(id);
    if (skinsStatus[index] != 0 && skinsStatus[index] != 1) return;
    PreferenceStore& prefs = Prefs(*this);
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(std::max(prefs.GetInt(keys::kSkinsCount), 0)), skinsStatus.size());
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
    const int stored = prefs.GetInt(keys::kSkinsCount);
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(std::max(stored, 0)), skinsStatus.size());
    for (std::size_t i = 0; i < count; ++i) skinsStatus[i] = prefs.GetInt(keys::Family(keys::kMySkinStatus, static_cast<int>(i)));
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
    const int count = prefs.GetInt(keys::kSkinsCount) - 1;
    prefs.SetInt(keys::kSkinsCount, count);
    skinsStatus.pop_back();
    skins.pop_back();
    auto selectFirst = [&] {
        skinsStatus[0] = 1;
        SetHighlight(skinsElementsStore[0], true);
        Show(skinsElements[0]);
        prefs.SetInt(keys::Family(keys::kMySkinStatus, 0), 1);
    };
    if (!skins.empty()) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(count, 0)) && i < skinsStatus.size(); ++i) {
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
