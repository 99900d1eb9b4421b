#pragma once
// The skin editor and the custom skin store, on the object "GameManager" beside the controller.
//
// Editor: a skin root (a copy of `skinPrfb`) has five slots, one per part category; each slot holds
// at most one part, a copy of a template named exactly like it. Store: four parallel lists indexed by
// custom skin (`skins`, `skinsStatus`, `skinsElements`, `skinsElementsStore`), kept in Data.dat in the
// data folder and rebuilt from it at start.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Value.h"

namespace qb {

class GameManager;
class Button;
class Image;
class ScrollRect;
class Slider;
class SelfSkin;

class CreateSkin : public Component {
public:
    // One custom skin as Data.dat stores it; -1 for a part the skin does not wear.
    struct SkinDataSerializable {
        std::int32_t faceId = 0;
        std::int32_t hairsId = -1;
        std::int32_t eyesId = -1;
        std::int32_t eyesbrowId = -1;
        std::int32_t accessoriesId = -1;
        std::int32_t accessoriesType = 0;
        float eyesSize = 0;
        float eyesbrowSize = 0;
        bool operator==(const SkinDataSerializable&) const = default;
    };

    // The live parts of one skin: each the part object in its slot, or null.
    struct SkinStructure {
        GameObject* face = nullptr;
        GameObject* hairs = nullptr;
        GameObject* eyes = nullptr;
        GameObject* eyesbrow = nullptr;
        GameObject* accessories = nullptr;
        // The record a skin was rebuilt from, written back as it is: a saved skin never changes, and a
        // part this game does not have (a file from a build with more parts) is kept in the file.
        std::optional<SkinDataSerializable> record;
        bool operator==(const SkinStructure&) const = default;
    };

    static constexpr std::int32_t kSlotCount = 5;
    static constexpr float kFailMessageSeconds = 1.15f;

    // Editor, set in the scene.
    std::vector<GameObject*> contents;  // the five category pages
    ScrollRect* scrollViewContent = nullptr;
    std::vector<Image*> navBtns;
    std::vector<std::string> navBtnsSprites;  // 0 the current tab, 1 the others
    std::vector<std::string> partSprites;     // a page's part buttons: 0 the part worn, 1 the others
    std::vector<GameObject*> rightNav;        // 0 the eye size control, 1 the eyebrow size control
    Slider* eyesSlider = nullptr;
    Slider* eyesbrowSlider = nullptr;
    std::vector<GameObject*> facesPrfbs;
    std::vector<GameObject*> hairsPrfbs;
    std::vector<GameObject*> eyesPrfbs;
    std::vector<GameObject*> eyesbrowPrfbs;
    std::vector<GameObject*> accessoriesPrfbs;
    GameObject* skinPrfb = nullptr;
    GameObject* skinsParent = nullptr;  // the editor's preview area
    std::vector<GameObject*> disableObjs;
    std::vector<GameObject*> enableObjs;
    GameObject* failMessage = nullptr;
    // Editor, at run time.
    GameObject* currentSkin = nullptr;
    SkinStructure currentSkinStructure;
    std::int32_t navId = 0;

    // Store.
    std::vector<SkinStructure> skins;
    std::vector<std::int32_t> skinsStatus;        // 1 selected, 0 not; anything else cannot be selected
    std::vector<GameObject*> skinsElements;       // play roots under skinsParentPlay
    std::vector<GameObject*> skinsElementsStore;  // store entries under skinsStoreParent
    GameObject* skinStorePrfb = nullptr;
    GameObject* skinsStoreParent = nullptr;
    GameObject* skinsParentPlay = nullptr;
    GameObject* lastSibling = nullptr;
    std::int32_t oldId = 0;
    std::int32_t doneId = 0;
    GameManager* gameManager = nullptr;

    // Editor operations.
    void NewSkin();
    void NavigateAction(std::int32_t id);
    void Instantiate(std::int32_t id);
    void SliderOnValueChanged(std::int32_t id);
    void CancelSkin();
    void InstantiateSavingSkin();
    void InvokeInstantiate();
    void CloseFailMessage();
    void InstantiateCheck(std::int32_t navId, std::int32_t id, std::int32_t childIndex, GameObject* prefab);
    void InstantiateFunc(std::int32_t navId, std::int32_t id, std::int32_t childIndex, GameObject* prefab);
    // The editor is open while its first enableObjs entry is shown.
    bool IsEditorOpen() const;

    // Store operations.
    void SaveSkin(const std::string& type);
    void LoadSkins();
    void SelectSkin(std::int32_t id);
    void LoadSelectSkin();
    void DeleteSkin(std::int32_t id);
    void AddListener(Button* button, std::int32_t value);
    void RemoveListener(Button* button);
    Routine Sorting(GameObject* skin);
    Routine SwitchSkinsFix();
    Routine SwitchSkinsFix2();

    // The record of one live skin, as SaveSkin writes it: the record it was rebuilt from, if any.
    static SkinDataSerializable ToRecord(const SkinStructure& skin);
    // Where Data.dat lives: the data folder joined with "/Data.dat".
    std::string DataPath() const;

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<GameObject*>* TemplatesOf(std::int32_t category);
    SelfSkin* FacePart() const;
    // Lights, on every page, the button of the part the edited character wears.
    void MarkWornParts();
    void PlaceHat(GameObject* hat);
    // Hairs from 10 up are drawn wider on faces 0 and 11 up: in the editor and on a rebuilt skin alike.
    static void ApplyHairWidthRule(const SkinStructure& skin);
    void CloseEditor();
    void MoveSlotsUnderFace(GameObject& root);
    // Puts a custom character where the ready-made ones stand (see SkinStore.cpp).
    void StandInPlace(GameObject& root);
    void MakeStoreEntry(GameObject& root, std::int32_t index, bool rebuilt);
    bool Rebuild(const SkinDataSerializable& record, std::int32_t index);
    void MakePlayer(std::size_t index);
    std::vector<std::int32_t> RecoverRecords(std::vector<SkinDataSerializable>& records);
};

template <>
struct ValueTraits<CreateSkin::SkinStructure> {
    static constexpr const char* Name() { return "skin structure"; }
    static Json ToJson(const CreateSkin::SkinStructure& s);
    static Status FromJson(const Json& j, CreateSkin::SkinStructure& out, const ValueContext& ctx);
    static void Remap(CreateSkin::SkinStructure& s, const CloneMap& map);
};

}  // namespace qb
