// Rebuilding the custom skins from Data.dat when the game starts, with the recovery of a file that is
// missing, unreadable, short, or names parts the game does not have.
#include <algorithm>
#include <utility>

#include "gameplay/GameAccess.h"
#include "gameplay/GameManager.h"
#include "gameplay/PreferenceKeys.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/store/Files.h"
#include "skins/CreateSkin.h"
#include "skins/SelfSkin.h"
#include "skins/SkinFile.h"
#include "skins/SkinParts.h"

namespace qb {
namespace {

using skinparts::FaceOf;

constexpr float kSortingDelay = 1;  // seconds before a rebuilt skin's parts move under its face
constexpr float kFixFirstWait = 3;  // seconds before the picker's tabs are cycled
constexpr float kFixSecondWait = 1;
constexpr float kHatDrop = 150;  // layout units a small hat sinks without hair

bool InRange(std::int32_t id, const std::vector<GameObject*>& templates) {
    return id < 0 || static_cast<std::size_t>(id) < templates.size();
}

}  // namespace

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
            Log("skins: custom skin " + std::to_string(k) + " of " + path +
                " names a part the game does not have; dropped");
            continue;
        }
        kept.push_back(r);
        statuses.push_back(prefs.GetInt(keys::Family(keys::kMySkinStatus, static_cast<int>(k))));
    }
    const bool dropped = kept.size() != records.size();
    if (dropped && skinfile::SetAside(path, "names parts the game does not have")) {
        if (Status saved = skinfile::Save(path, kept); !saved)
            Log("skins: could not rewrite " + path + ": " + saved.ErrorText());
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
        if (SelfSkin* self = skin.hairs->GetComponent<SelfSkin>())
            skin.hairs->transform().SetLocalPosition(self->position);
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
    if (r.accessoriesId >= 0 &&
        (skin.accessories = place(4, accessoriesPrfbs[static_cast<std::size_t>(r.accessoriesId)]))) {
        const std::int32_t number = r.accessoriesId;
        if (face != nullptr) {
            Vec3 at = skin.accessories->transform().localPosition();
            switch (r.accessoriesType) {
                case 0:
                    at = face->hatPosition;
                    if (skin.hairs == nullptr && (number == 3 || number == 4 || number == 7 || number == 8 || number == 9))
                        at.y -= kHatDrop;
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

}  // namespace qb
