// The skin component types, and the controller's skin fields and operations, as scene data, buttons,
// delayed calls and the console see them.
#include "skins/Types.h"

#include "gameplay/GameManager.h"
#include "gameplay/Types.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "skins/CreateSkin.h"
#include "skins/HomeStripMine.h"
#include "skins/PanelWarmup.h"
#include "skins/SelfSkin.h"
#include "skins/SkinPanel.h"

namespace qb {
namespace {

// JSON keys of the five parts, matched by index with kStructureMembers below. Saved data uses
// these exact spellings, so changing one makes FromJson pass over the part in data written under
// the old key.
constexpr const char* kStructureParts[] = {"face", "hairs", "eyes", "eyesbrow", "accessories"};

// Pointers to members let one loop reach each part as `s.*kStructureMembers[i]`. The order has to
// follow kStructureParts: index 3 is "eyesbrow" in both. All entries have the same type, so two
// swapped lines would still compile and would store one part under the other's key.
GameObject* CreateSkin::SkinStructure::*const kStructureMembers[] = {&CreateSkin::SkinStructure::face,
                                                                     &CreateSkin::SkinStructure::hairs,
                                                                     &CreateSkin::SkinStructure::eyes,
                                                                     &CreateSkin::SkinStructure::eyesbrow,
                                                                     &CreateSkin::SkinStructure::accessories};

}  // namespace

// Writes all five keys whatever the parts hold; how a single reference looks in the JSON, set or
// not, is left to the GameObject* traits.
Json ValueTraits<CreateSkin::SkinStructure>::ToJson(const CreateSkin::SkinStructure& s) {
    Json out = Json::object();
    // The 5 here and in FromJson is the length of both tables, written by hand. A sixth part needs
    // an entry in each table and both bounds raised; Remap walks the member table itself and would
    // follow without a change.
    for (std::size_t i = 0; i < 5; ++i)
        out[kStructureParts[i]] = ValueTraits<GameObject*>::ToJson(s.*kStructureMembers[i]);
    return out;
}

// Reads into a local structure and hands it over only once every part present has been read, so an
// error leaves `out` as it was. The result replaces the whole structure instead of merging with
// it: {"face": ...} sets the face and gives the other four parts the values of a fresh
// SkinStructure, not those `out` held before.
Status ValueTraits<CreateSkin::SkinStructure>::FromJson(const Json& j, CreateSkin::SkinStructure& out,
                                                        const ValueContext& ctx) {
    // An empty object passes and gives a fresh structure, while null, an array or a string is an
    // error.
    if (!j.is_object()) return Error{"expected an object of the five parts, got " + DescribeJson(j)};
    CreateSkin::SkinStructure read;
    for (std::size_t i = 0; i < 5; ++i) {
        // A part may be left out. Keys outside the table are not looked at, so "eyebrow" in place
        // of "eyesbrow" raises no error and the part stays at its default.
        if (!j.contains(kStructureParts[i])) continue;
        // The status tests true on success, so `!err` is the failure branch. The first part that
        // fails ends the read, and its key is put before the message, as in "hairs: ...", because
        // the reference's own error cannot tell which of the five it belongs to.
        if (auto err = ValueTraits<GameObject*>::FromJson(j[kStructureParts[i]], read.*kStructureMembers[i], ctx); !err)
            return Error{std::string(kStructureParts[i]) + ": " + err.ErrorText()};
    }
    // The only write to `out`, placed after the loop so that no half-read structure is ever seen.
    out = read;
    return {};
}

// A copied structure still holds the pointers of its source. Each one is replaced in place by what
// the clone map gives for it, and a part missing from the member table would keep pointing at the
// source's object.
void ValueTraits<CreateSkin::SkinStructure>::Remap(CreateSkin::SkinStructure& s, const CloneMap& map) {
    for (auto member : kStructureMembers) s.*member = map.Map(s.*member);
}

// The strings are the names that data and the console use, separate from the C++ names beside
// them. Renaming a member is free as long as its string stays; changing a string breaks whatever
// refers to it. A member that is not listed here cannot be reached by name through the registry.
void RegisterSkinTypes() {
    RegisterGameplayTypes();  // the skin fields below extend GameManager
    Registry& r = Registry::Get();
    // Fields only: SelfSkin offers no operation to call by name.
    r.Add<SelfSkin>("SelfSkin")
        .Field("id", &SelfSkin::id)
        .Field("category", &SelfSkin::category)
        .Field("position", &SelfSkin::position)
        .Field("sizeDeltaX", &SelfSkin::sizeDeltaX)
        .Field("eyesPosition", &SelfSkin::eyesPosition)
        .Field("eyesbrowPosition", &SelfSkin::eyesbrowPosition)
        .Field("eyesScale", &SelfSkin::eyesScale)
        .Field("eyesbrowScale", &SelfSkin::eyesbrowScale)
        .Field("accessories", &SelfSkin::accessories)
        .Field("hatPosition", &SelfSkin::hatPosition)
        .Field("glassPosition", &SelfSkin::glassPosition)
        .Field("mustachePosition", &SelfSkin::mustachePosition)
        .Field("beardPosition", &SelfSkin::beardPosition)
        .Field("otherPosition", &SelfSkin::otherPosition);
    r.Add<PanelWarmup>("PanelWarmup")
        .Field("panels", &PanelWarmup::panels)
        .Field("panelsSoon", &PanelWarmup::panelsSoon)
        .Field("soonWhile", &PanelWarmup::soonWhile)
        .Field("panelsAtRest", &PanelWarmup::panelsAtRest)
        .Field("leaveOut", &PanelWarmup::leaveOut)
        .Field("startDelay", &PanelWarmup::startDelay)
        .Field("budgetMs", &PanelWarmup::budgetMs);
    // Select is the one operation here; the four fields are values to be set from data.
    r.Add<HomeStripMine>("HomeStripMine")
        .Field("entry", &HomeStripMine::entry)
        .Field("holder", &HomeStripMine::holder)
        .Field("previewScale", &HomeStripMine::previewScale)
        .Field("previewY", &HomeStripMine::previewY)
        .Op("Select", &HomeStripMine::Select);
    // The reverse of SelfSkin: two operations and no fields, so there is nothing to set by name
    // from here.
    r.Add<SkinPanel>("SkinPanel").Op("Open", &SkinPanel::Open).Op("Close", &SkinPanel::Close);
    // A field of type SkinStructure is read, written and remapped through the ValueTraits above,
    // so a change to the part tables changes its data format too. The operations are registered by
    // member pointer, so a changed signature alters what a caller has to pass by name.
    r.Add<CreateSkin>("CreateSkin")
        .Field("contents", &CreateSkin::contents)
        .Field("scrollViewContent", &CreateSkin::scrollViewContent)
        .Field("navBtns", &CreateSkin::navBtns)
        .Field("navBtnsSprites", &CreateSkin::navBtnsSprites)
        .Field("partSprites", &CreateSkin::partSprites)
        .Field("rightNav", &CreateSkin::rightNav)
        .Field("eyesSlider", &CreateSkin::eyesSlider)
        .Field("eyesbrowSlider", &CreateSkin::eyesbrowSlider)
        .Field("facesPrfbs", &CreateSkin::facesPrfbs)
        .Field("hairsPrfbs", &CreateSkin::hairsPrfbs)
        .Field("eyesPrfbs", &CreateSkin::eyesPrfbs)
        .Field("eyesbrowPrfbs", &CreateSkin::eyesbrowPrfbs)
        .Field("accessoriesPrfbs", &CreateSkin::accessoriesPrfbs)
        .Field("skinPrfb", &CreateSkin::skinPrfb)
        .Field("skinsParent", &CreateSkin::skinsParent)
        .Field("disableObjs", &CreateSkin::disableObjs)
        .Field("enableObjs", &CreateSkin::enableObjs)
        .Field("failMessage", &CreateSkin::failMessage)
        .Field("currentSkin", &CreateSkin::currentSkin)
        .Field("currentSkinStructure", &CreateSkin::currentSkinStructure)
        .Field("navId", &CreateSkin::navId)
        .Field("skins", &CreateSkin::skins)
        .Field("skinsStatus", &CreateSkin::skinsStatus)
        .Field("skinsElements", &CreateSkin::skinsElements)
        .Field("skinsElementsStore", &CreateSkin::skinsElementsStore)
        .Field("skinStorePrfb", &CreateSkin::skinStorePrfb)
        .Field("skinsStoreParent", &CreateSkin::skinsStoreParent)
        .Field("skinsParentPlay", &CreateSkin::skinsParentPlay)
        .Field("lastSibling", &CreateSkin::lastSibling)
        .Field("oldId", &CreateSkin::oldId)
        .Field("doneId", &CreateSkin::doneId)
        .Field("gameManager", &CreateSkin::gameManager)
        .Op("NewSkin", &CreateSkin::NewSkin)
        .Op("NavigateAction", &CreateSkin::NavigateAction)
        .Op("Instantiate", &CreateSkin::Instantiate)
        .Op("SliderOnValueChanged", &CreateSkin::SliderOnValueChanged)
        .Op("CancelSkin", &CreateSkin::CancelSkin)
        .Op("InstantiateSavingSkin", &CreateSkin::InstantiateSavingSkin)
        .Op("InvokeInstantiate", &CreateSkin::InvokeInstantiate)
        .Op("CloseFailMessage", &CreateSkin::CloseFailMessage)
        .Op("SaveSkin", &CreateSkin::SaveSkin)
        .Op("LoadSkins", &CreateSkin::LoadSkins)
        .Op("SelectSkin", &CreateSkin::SelectSkin)
        .Op("LoadSelectSkin", &CreateSkin::LoadSelectSkin)
        .Op("DeleteSkin", &CreateSkin::DeleteSkin);
    // Extend adds to the description that RegisterGameplayTypes made at the top of this function,
    // which is why that call comes first. GameManager and CreateSkin both register oldId and
    // doneId; these are separate members, told apart by the component name in front of the field.
    r.Extend<GameManager>()
        .Field("Skins", &GameManager::Skins)
        .Field("SkinsElements", &GameManager::SkinsElements)
        .Field("SkinsElementsHome", &GameManager::SkinsElementsHome)
        .Field("SkinsSubscribe", &GameManager::SkinsSubscribe)
        .Field("SkinsSimple", &GameManager::SkinsSimple)
        .Field("playerSource", &GameManager::playerSource)
        .Field("oldId", &GameManager::oldId)
        .Field("doneId", &GameManager::doneId)
        .Field("standartSkins", &GameManager::standartSkins)
        .Field("mySkins", &GameManager::mySkins)
        .Field("skinTypeObjs", &GameManager::skinTypeObjs)
        .Field("buttonSwitchImages", &GameManager::buttonSwitchImages)
        .Field("skinStoreDelete", &GameManager::skinStoreDelete)
        .Field("noSkinsFound", &GameManager::noSkinsFound)
        .Field("createSkin", &GameManager::createSkin)
        .Op("LoadData", &GameManager::LoadData)
        .Op("SkinAction", &GameManager::SkinAction)
        .Op("SwitchSkins", &GameManager::SwitchSkins)
        .Op("SwitchSkinsHelp", &GameManager::SwitchSkinsHelp)
        .Op("OpenCloseSelectFacesAction", &GameManager::OpenCloseSelectFacesAction)
        .Op("DoneSkinAction", &GameManager::DoneSkinAction)
        .Op("OpenCloseAddon", &GameManager::OpenCloseAddon)
        .Op("InvokeOpenCloseSelectFacesAction", &GameManager::InvokeOpenCloseSelectFacesAction);
}

}  // namespace qb
