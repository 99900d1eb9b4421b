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

bool AtHome(const GameManager* manager) { return manager == nullptr || manager->gameStatus == GameManager::kHome; }

// The template a stored part number names, or null for a number this game has no part for.
GameObject* TemplateOf(const std::vector<GameObject*>& templates, std::int32_t id) {
    return id >= 0 && static_cast<std::size_t>(id) < templates.size() ? templates[static_cast<std::size_t>(id)] : nullptr;
}

std::string CountText(const std::optional<PreferenceValue>& stored) {
    if (!stored) return "missing";
    if (const auto* number = std::get_if<std::int32_t>(&*stored)) return std::to_string(*number);
    return "the text \"" + std::get<std::string>(*stored) + "\"";
}

}  // namespace

// Reads Data.dat, which is the authority on the custom skins: every readable record is rebuilt, whatever
// "skinsCount" says (a store that was damaged, deleted or edited by hand cannot cut the list). A file
// that cannot be read whole is set aside, and the complete records before the damage are written back.
// "skinsCount" is mended to the number of records, and the mending logged. Returns the stored statuses
// of the records.
std::vector<std::int32_t> CreateSkin::RecoverRecords(std::vector<SkinDataSerializable>& records) {
    PreferenceStore& prefs = Prefs(*this);
    const std::string path = DataPath();
    const std::optional<PreferenceValue> stored = prefs.Find(keys::kSkinsCount);
    const int count = prefs.GetInt(keys::kSkinsCount);
    records.clear();
    if (FileExists(path)) {
        auto bytes = ReadBytes(path);
        auto decoded =
            bytes ? skinfile::Decode(bytes.Value()) : Result<std::vector<SkinDataSerializable>>(bytes.GetError());
        if (decoded) {
            records = std::move(decoded).Value();
        } else {
            if (bytes) records = skinfile::Salvage(bytes.Value());
            Error error = decoded.GetError();
            if (error.offset != Error::kNoOffset) error.message += " (at byte " + std::to_string(error.offset) + ")";
            const std::string kept = std::to_string(records.size()) + " complete custom skins in it are kept";
            if (skinfile::SetAside(path, "cannot be read whole (" + error.message + "); " + kept) && !records.empty()) {
                if (Status saved = skinfile::Save(path, records); !saved)
                    Log("skins: could not write the kept custom skins to " + path + ": " + saved.ErrorText());
            }
        }
    } else if (count > 0) {
        Log("skins: " + path + " is missing although skinsCount is " + std::to_string(count));
    }
    const bool countIsRight =
        stored && std::holds_alternative<std::int32_t>(*stored) && count == static_cast<int>(records.size());
    if (!countIsRight && (stored || !records.empty())) {
        Log("skins: skinsCount was " + CountText(stored) + " and " + path + " holds " + std::to_string(records.size()) +
            " custom skins; skinsCount now says " + std::to_string(records.size()));
        prefs.SetInt(keys::kSkinsCount, static_cast<int>(records.size()));
    }
    std::vector<std::int32_t> statuses;
    for (std::size_t k = 0; k < records.size(); ++k)
        statuses.push_back(prefs.GetInt(keys::Family(keys::kMySkinStatus, static_cast<int>(k))));
    return statuses;
}

bool CreateSkin::Rebuild(const SkinDataSerializable& r, std::int32_t index) {
    if (skinPrfb == nullptr || skinsParentPlay == nullptr || skinStorePrfb == nullptr || skinsStoreParent == nullptr ||
        facesPrfbs.empty())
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
    // A part number this game has no part for (a file from a build with more parts) is left out of the
    // character and kept in its record; an unknown face has face 0 stand in, since the face is the character.
    auto known = [&](const char* what, const std::vector<GameObject*>& templates, std::int32_t id) -> GameObject* {
        GameObject* found = TemplateOf(templates, id);
        if (found == nullptr && id >= 0)
            Log("skins: custom skin " + std::to_string(index) + " wears " + what + " " + std::to_string(id) +
                ", which this game does not have; it is left out and kept in " + skinfile::kFileName);
        return found;
    };
    GameObject* faceTemplate = known("face", facesPrfbs, r.faceId);
    if (faceTemplate == nullptr) faceTemplate = TemplateOf(facesPrfbs, 0);
    skin.face = place(0, faceTemplate);
    SelfSkin* face = skin.face != nullptr ? skin.face->GetComponent<SelfSkin>() : nullptr;
    if (skin.face != nullptr) {
        skin.face->transform().SetLocalPosition({0, 0, 0});
        skin.face->transform().SetLocalScale({1, 1, 1});
    }
    if (face != nullptr) {
        if (r.eyesId >= 0) face->eyesScale = r.eyesSize;
        if (r.eyesbrowId >= 0) face->eyesbrowScale = r.eyesbrowSize;
    }
    if (r.hairsId >= 0 && (skin.hairs = place(1, known("hair", hairsPrfbs, r.hairsId)))) {
        if (SelfSkin* self = skin.hairs->GetComponent<SelfSkin>())
            skin.hairs->transform().SetLocalPosition(self->position);
        skin.hairs->transform().SetLocalScale({1, 1, 1});
    }
    if (r.eyesId >= 0 && (skin.eyes = place(2, known("eyes", eyesPrfbs, r.eyesId)))) {
        if (face != nullptr) skin.eyes->transform().SetLocalPosition(face->eyesPosition);
        skin.eyes->transform().SetLocalScale({r.eyesSize, r.eyesSize, 1});
    }
    if (r.eyesbrowId >= 0 && (skin.eyesbrow = place(3, known("eyebrows", eyesbrowPrfbs, r.eyesbrowId)))) {
        if (face != nullptr) skin.eyesbrow->transform().SetLocalPosition(face->eyesbrowPosition);
        skin.eyesbrow->transform().SetLocalScale({r.eyesbrowSize, r.eyesbrowSize, 1});
    }
    if (r.accessoriesId >= 0 && (skin.accessories = place(4, known("accessory", accessoriesPrfbs, r.accessoriesId)))) {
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
    // The width a hair had when the skin was saved.
    ApplyHairWidthRule(skin);
    skin.record = r;
    StartRoutine(Sorting(&root));
    MakeStoreEntry(root, index, true);
    StandInPlace(root);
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
    // The skin already stands in place (StandInPlace); the parts keep their places under the face.
    MoveSlotsUnderFace(*skin);
}

// The tabs are cycled on the home screen only: each switch selects a character, and a run that started
// meanwhile keeps the one it started with. A switch that falls in a run waits until the run is over.
Routine CreateSkin::SwitchSkinsFix() {
    co_await WaitForSeconds{kFixFirstWait};
    while (!AtHome(gameManager)) co_await NextFrame{};
    if (gameManager != nullptr) gameManager->SwitchSkins(0);
    co_await WaitForSeconds{kFixSecondWait};
    while (!AtHome(gameManager)) co_await NextFrame{};
    if (gameManager != nullptr) gameManager->SwitchSkins(1);
}

Routine CreateSkin::SwitchSkinsFix2() {
    co_await WaitForSeconds{kFixFirstWait};
    while (!AtHome(gameManager)) co_await NextFrame{};
    if (gameManager != nullptr) gameManager->SwitchSkins(1);
    co_await WaitForSeconds{kFixSecondWait};
    while (!AtHome(gameManager)) co_await NextFrame{};
    if (gameManager != nullptr) gameManager->SwitchSkins(0);
}

}  // namespace qb
