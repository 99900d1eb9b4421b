// The skin editor: a live skin root with five slots, parts copied from the templates into them, the
// placement rules that keep the parts on the chosen face, and the hat and hair rules.
#include <cmath>
#include <iterator>

#include "gameplay/GameAccess.h"
#include "gameplay/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "skins/CreateSkin.h"
#include "skins/SelfSkin.h"

namespace qb {
namespace {

// The sliders' start value in a new skin, and the part scale used where a slider is missing.
constexpr float kNewSkinSliderValue = 0.85f;
constexpr float kInstantiateDelay = 0.05f;  // seconds before face 0 is placed in a new skin
constexpr float kWideHair = 220;            // layout units a hair from 10 up grows on faces 0 and 11 up
constexpr float kHatDrop = 150;             // layout units a small hat sinks without hair

// Hat ids fall into three groups: these cover the hair completely, those of SitsOnHair rest on it
// and sink without it, and the rest, such as 6, leave the hair visible and keep their height.
bool HidesHair(std::int32_t hat) { return hat == 0 || hat == 1 || hat == 2 || hat == 5 || hat == 10; }
bool SitsOnHair(std::int32_t hat) { return hat == 3 || hat == 4 || hat == 7 || hat == 8 || hat == 9; }

SelfSkin* PartOf(GameObject* o) { return o != nullptr ? o->GetComponent<SelfSkin>() : nullptr; }

// Only the picture is switched off. The hair object stays in its slot and in currentSkinStructure,
// so it can be shown again when the hat changes.
void SetImageShown(GameObject* o, bool shown) {
    if (o == nullptr) return;
    if (auto* image = o->GetComponent<Image>()) image->SetEnabled(shown);
}

float SliderValue(const Slider* slider) { return slider != nullptr ? slider->value() : kNewSkinSliderValue; }

}  // namespace

// The order is that of SelfSkin::Category, which the tabs, the pages and the slots of the skin
// root share. Outside 0 to 4 the result is null, which Instantiate checks.
std::vector<GameObject*>* CreateSkin::TemplatesOf(std::int32_t category) {
    switch (category) {
        case 0: return &facesPrfbs;
        case 1: return &hairsPrfbs;
        case 2: return &eyesPrfbs;
        case 3: return &eyesbrowPrfbs;
        case 4: return &accessoriesPrfbs;
        default: return nullptr;
    }
}

// The worn face holds the positions of the eyes, eyebrows and accessories, so placing those parts
// starts from here.
SelfSkin* CreateSkin::FacePart() const { return PartOf(currentSkinStructure.face); }

// The first of the enableObjs stands for all of them, since NewSkin and CloseEditor switch them
// together.
bool CreateSkin::IsEditorOpen() const { return !enableObjs.empty() && Shown(enableObjs[0]); }

// Opens the editor with an empty skin root. Face 0 follows after a short delay, so for that moment
// no part is worn.
void CreateSkin::NewSkin() {
    for (GameObject* o : disableObjs) Hide(o);
    for (GameObject* o : enableObjs) Show(o);
    if (skinPrfb == nullptr || skinsParent == nullptr) return;
    if (currentSkin != nullptr) gameObject().scene().Destroy(*currentSkin);  // an unsaved skin left open
    GameObject& root = gameObject().scene().Instantiate(*skinPrfb, skinsParent);
    root.SetActive(true);
    root.transform().SetPosition(skinsParent->transform().position());
    // z keeps scale 1: a zero depth scale would make the placement impossible to invert.
    root.transform().SetLocalScale({1, 1, 1});
    if (RectTransform* r = root.rectTransform(); r != nullptr && skinsParent->rectTransform() != nullptr)
        r->SetSizeDelta(skinsParent->rectTransform()->size());
    currentSkin = &root;
    // Instantiate takes its category from navId, so this must be 0 for the delayed call to put on
    // a face.
    navId = 0;
    Invoke("InvokeInstantiate", kInstantiateDelay);
    NavigateAction(0);
    // The two size controls stay hidden until Instantiate has put on eyes or eyebrows for them to
    // act on.
    for (GameObject* o : rightNav) Hide(o);
    // The old pointers lead to parts of the destroyed root. They are cleared before MarkWornParts
    // reads them, and before the sliders move, so that SliderOnValueChanged finds no part to
    // scale.
    currentSkinStructure = {};
    MarkWornParts();
    if (eyesSlider != nullptr) eyesSlider->SetValue(kNewSkinSliderValue);
    if (eyesbrowSlider != nullptr) eyesbrowSlider->SetValue(kNewSkinSliderValue);
}

// Invoke calls by name and passes no argument, hence this wrapper.
void CreateSkin::InvokeInstantiate() { Instantiate(0); }

// Opens the page of one category. navId then decides which templates and which slot the next
// Instantiate uses.
void CreateSkin::NavigateAction(std::int32_t id) {
    if (id < 0 || id >= kSlotCount) return;
    const auto page = static_cast<std::size_t>(id);
    for (GameObject* o : contents) Hide(o);
    if (page < contents.size() && contents[page] != nullptr) {
        Show(contents[page]);
        if (scrollViewContent != nullptr) {
            scrollViewContent->content = contents[page];
            // Otherwise a scroll still running on the old page would carry on in the new one.
            scrollViewContent->StopMovement();
        }
    }
    // All tabs get the idle sprite [1] first, then the chosen one gets the active sprite [0].
    for (Image* tab : navBtns) {
        if (tab != nullptr && navBtnsSprites.size() > 1) tab->sprite = navBtnsSprites[1];
    }
    navId = id;
    if (page < navBtns.size() && navBtns[page] != nullptr && !navBtnsSprites.empty())
        navBtns[page]->sprite = navBtnsSprites[0];
}

// Handles a tap on part button `id` of the open page. With navId 2 and id 5, eyes template 5 goes
// into child 2 of the skin root.
void CreateSkin::Instantiate(std::int32_t id) {
    std::vector<GameObject*>* templates = TemplatesOf(navId);
    // The order matters: the list and the range are checked before the list is indexed.
    // currentSkin is null if the editor was cancelled before the delayed first face came.
    if (templates == nullptr || id < 0 || static_cast<std::size_t>(id) >= templates->size() ||
        (*templates)[static_cast<std::size_t>(id)] == nullptr || currentSkin == nullptr) {
        Log("CreateSkin: no part " + std::to_string(id) + " in category " + std::to_string(navId));
        return;
    }
    InstantiateCheck(navId, id, navId, (*templates)[static_cast<std::size_t>(id)]);
    if (navId == 2 && !rightNav.empty()) Show(rightNav[0]);
    if (navId == 3 && rightNav.size() > 1) Show(rightNav[1]);
    MarkWornParts();
}

// Redraws all pages from currentSkinStructure, so it has to run after each change to that
// structure. Sprite [0] marks a worn part, [1] the others.
void CreateSkin::MarkWornParts() {
    if (partSprites.size() < 2) return;
    GameObject* const worn[] = {currentSkinStructure.face, currentSkinStructure.hairs, currentSkinStructure.eyes,
                                currentSkinStructure.eyesbrow, currentSkinStructure.accessories};
    for (std::size_t c = 0; c < contents.size() && c < std::size(worn); ++c) {
        if (contents[c] == nullptr) continue;
        const SelfSkin* part = PartOf(worn[c]);
        // No button has index -1, so on a page without a worn part all buttons get the plain
        // sprite.
        const std::int32_t wornId = part != nullptr ? part->id : -1;
        // Part button i picks part i of its page.
        for (std::size_t i = 0; i < contents[c]->childCount(); ++i) {
            auto* image = contents[c]->child(i)->GetComponent<Image>();
            const std::string& wanted = partSprites[static_cast<std::int32_t>(i) == wornId ? 0 : 1];
            if (image != nullptr && image->sprite != wanted) image->sprite = wanted;
        }
    }
}

// Adds the take-off rule in front of InstantiateFunc. Only hair and accessories can be taken off;
// a face, eyes or eyebrows can only be exchanged for others.
void CreateSkin::InstantiateCheck(std::int32_t category, std::int32_t id, std::int32_t childIndex, GameObject* prefab) {
    GameObject* slot = currentSkin != nullptr ? currentSkin->child(static_cast<std::size_t>(childIndex)) : nullptr;
    if (slot == nullptr || prefab == nullptr) return;
    GameObject* first = nullptr;
    for (std::size_t i = 0; i < slot->childCount() && first == nullptr; ++i) {
        // A destroyed part may still be listed under its slot, so the first live child is the worn
        // one.
        if (!slot->child(i)->destroyed()) first = slot->child(i);
    }
    // Names can be compared because InstantiateFunc gives each copy the name of its template.
    if ((category == 1 || category == 4) && first != nullptr && first->name() == prefab->name()) {
        // Picking the worn hair or accessory again takes it off.
        gameObject().scene().Destroy(*first);
        if (category == 4) {
            currentSkinStructure.accessories = nullptr;
            // The accessory may have been a hat that hid the hair.
            SetImageShown(currentSkinStructure.hairs, true);
        } else {
            currentSkinStructure.hairs = nullptr;
            // A hat that rests on hair must sink now. The hair pointer is cleared first because
            // PlaceHat reads it.
            SelfSkin* accessory = PartOf(currentSkinStructure.accessories);
            if (accessory != nullptr && accessory->accessories == SelfSkin::Accessories::Hat)
                PlaceHat(currentSkinStructure.accessories);
        }
        return;
    }
    InstantiateFunc(category, id, childIndex, prefab);
}

// Replaces the part in the slot with a copy of the template, then places all worn parts again,
// since a new face moves the eyes, eyebrows and accessory as well.
void CreateSkin::InstantiateFunc(std::int32_t category, std::int32_t, std::int32_t childIndex, GameObject* prefab) {
    GameObject* slot = currentSkin != nullptr ? currentSkin->child(static_cast<std::size_t>(childIndex)) : nullptr;
    if (slot == nullptr || prefab == nullptr) return;
    Scene& scene = gameObject().scene();
    for (std::size_t i = 0; i < slot->childCount(); ++i) {
        GameObject* part = slot->child(i);
        if (part->destroyed()) continue;
        if (part->name() == prefab->name()) return;  // already worn
        scene.Destroy(*part);
    }
    GameObject& copy = scene.Instantiate(*prefab, slot);
    // The copy must carry the template's name, or the "already worn" and take-off checks would not
    // recognise it.
    copy.SetName(prefab->name());
    copy.SetActive(true);
    SelfSkin* self = PartOf(&copy);
    switch (category) {
        case 0: {
            currentSkinStructure.face = &copy;
            copy.transform().SetLocalPosition({0, 0, 0});
            if (auto* animator = copy.GetComponentInChildren<Animator>(true)) animator->SetEnabled(false);
            copy.transform().SetLocalScale({1, 1, 1});
            if (self != nullptr) {
                // A fresh face copy does not know the chosen sizes. Taking them from the sliders
                // keeps them when the face changes.
                self->eyesScale = SliderValue(eyesSlider);
                self->eyesbrowScale = SliderValue(eyesbrowSlider);
            }
            break;
        }
        case 1:
            currentSkinStructure.hairs = &copy;
            if (self != nullptr) copy.transform().SetLocalPosition(self->position);
            copy.transform().SetLocalScale({1, 1, 1});
            break;
        case 2:
        case 3: {
            const bool eyes = category == 2;
            (eyes ? currentSkinStructure.eyes : currentSkinStructure.eyesbrow) = &copy;
            // At 0.85 the part is drawn at scale {0.85, 0.85, 1}, and the same value is noted on
            // the face, if there is one.
            const float v = SliderValue(eyes ? eyesSlider : eyesbrowSlider);
            if (SelfSkin* face = FacePart()) {
                copy.transform().SetLocalPosition(eyes ? face->eyesPosition : face->eyesbrowPosition);
                (eyes ? face->eyesScale : face->eyesbrowScale) = v;
            }
            copy.transform().SetLocalScale({v, v, 1});
            break;
        }
        case 4: currentSkinStructure.accessories = &copy; break;
        default: break;
    }
    // Runs for each category, because the width depends on both the hair and the face.
    ApplyHairWidthRule(currentSkinStructure);
    SelfSkin* face = FacePart();
    if (face != nullptr && currentSkinStructure.eyes != nullptr)
        currentSkinStructure.eyes->transform().SetLocalPosition(face->eyesPosition);
    if (face != nullptr && currentSkinStructure.eyesbrow != nullptr)
        currentSkinStructure.eyesbrow->transform().SetLocalPosition(face->eyesbrowPosition);
    GameObject* accessory = currentSkinStructure.accessories;
    SelfSkin* kind = PartOf(accessory);
    // Accessory positions belong to the face, so without one the accessory stays where it is.
    if (kind == nullptr || face == nullptr) return;
    switch (kind->accessories) {
        case SelfSkin::Accessories::Hat: PlaceHat(accessory); break;
        case SelfSkin::Accessories::Glass:
        case SelfSkin::Accessories::Mustache:
        case SelfSkin::Accessories::Beard: {
            const Vec3 at = kind->accessories == SelfSkin::Accessories::Glass      ? face->glassPosition
                            : kind->accessories == SelfSkin::Accessories::Mustache ? face->mustachePosition
                                                                                   : face->beardPosition;
            accessory->transform().SetLocalPosition(at);
            // Brings the hair back if the accessory replaced here was a hat that hid it.
            SetImageShown(currentSkinStructure.hairs, true);
            break;
        }
        case SelfSkin::Accessories::Other: break;  // stays where its template puts it
    }
}

// Sets the hat's height and the hair's visibility from the worn face and hair. It starts from the
// face's position each time, so repeated calls do not add up.
void CreateSkin::PlaceHat(GameObject* hat) {
    SelfSkin* self = PartOf(hat);
    SelfSkin* face = FacePart();
    if (self == nullptr || face == nullptr) return;
    const bool hasHair = currentSkinStructure.hairs != nullptr;
    // Set in both directions: changing from hat 0 to hat 3 makes the hair visible again.
    if (hasHair) SetImageShown(currentSkinStructure.hairs, !HidesHair(self->id));
    Vec3 at = face->hatPosition;
    // With a face whose hat position has y 400, hat 3 sits at 400 on hair and at 250 without; hat
    // 0 stays at 400 either way.
    if (!hasHair && SitsOnHair(self->id)) at.y -= kHatDrop;
    hat->transform().SetLocalPosition(at);
}

// Hairs from id 10 up are widened except on faces 1 to 10. For example, hair 12 created 500 wide
// becomes 720 on face 0 and goes back to 500 on face 5. Comparing with the width at creation shows
// whether it is already widened, so calling this again changes nothing.
void CreateSkin::ApplyHairWidthRule(const SkinStructure& skin) {
    GameObject* hair = skin.hairs;
    SelfSkin* self = PartOf(hair);
    SelfSkin* face = PartOf(skin.face);
    RectTransform* r = hair != nullptr ? hair->rectTransform() : nullptr;
    if (self == nullptr || face == nullptr || r == nullptr) return;
    // Widths compare as whole layout units.
    const float w = r->sizeDelta().x;
    const bool atTemplateWidth = std::trunc(w) == std::trunc(self->sizeDeltaX);
    const std::int32_t f = face->id;
    if (f >= 1 && f <= 10) {
        if (!atTemplateWidth) r->SetSizeDelta({w - kWideHair, r->sizeDelta().y});
    } else if (atTemplateWidth && self->id >= 10) {
        r->SetSizeDelta({w + kWideHair, r->sizeDelta().y});
    }
}

// Id 0 is the eyes, 1 the eyebrows. The size goes to the part for display and to the face, where
// it is kept.
void CreateSkin::SliderOnValueChanged(std::int32_t id) {
    if (id != 0 && id != 1) return;
    GameObject* part = id == 0 ? currentSkinStructure.eyes : currentSkinStructure.eyesbrow;
    if (part == nullptr) return;
    const float v = SliderValue(id == 0 ? eyesSlider : eyesbrowSlider);
    part->transform().SetLocalScale({v, v, 1});
    if (SelfSkin* face = FacePart()) (id == 0 ? face->eyesScale : face->eyesbrowScale) = v;
}

// Undoes the switch of the screen made by NewSkin; the skin being edited is left alone.
void CreateSkin::CloseEditor() {
    for (GameObject* o : disableObjs) Show(o);
    for (GameObject* o : enableObjs) Hide(o);
}

// Discards the skin. Both the root and the part pointers are cleared, so that nothing refers to
// destroyed objects and no button stays marked.
void CreateSkin::CancelSkin() {
    CloseEditor();
    if (currentSkin != nullptr) gameObject().scene().Destroy(*currentSkin);
    currentSkin = nullptr;
    currentSkinStructure = {};
    MarkWornParts();
}

// Eyes and eyebrows are required; hair and accessory are optional.
void CreateSkin::InstantiateSavingSkin() {
    if (currentSkinStructure.eyes == nullptr || currentSkinStructure.eyesbrow == nullptr) {
        // Repeated taps while the notice shows do not restart its timer.
        if (failMessage != nullptr && !failMessage->activeSelf()) {
            Show(failMessage);
            Invoke("CloseFailMessage", kFailMessageSeconds);
        }
        return;
    }
    SaveSkin("new");
}

// Called by name from the timer started in InstantiateSavingSkin.
void CreateSkin::CloseFailMessage() { Hide(failMessage); }

}  // namespace qb
