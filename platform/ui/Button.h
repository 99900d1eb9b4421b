#pragma once
// Pressable controls. A Selectable tints its target graphic by state (normal, pressed, disabled);
// a Button fires onClick when a press and a release land on it while it is shown, enabled and
// interactable. Game code adds handlers at run time:
//
//   ListenerId id = button->onClick.AddListener([this] { SelectSkin(3); });
//   button->onClick.RemoveListener(id);
//
// and scene data binds operations by name ("onClick": [{target, type, op, arg}], see Events.h);
// the scene's bindings run first, then the handlers added at run time.
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Events.h"
#include "platform/ui/Graphic.h"

namespace qb {

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;  // defaults to a Graphic on the same object
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    bool pressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override { ApplyTint(); }
    void ApplyTint();

private:
    bool pressed_ = false;
};

class Button : public Selectable, public PointerClickHandler {
public:
    Event<> onClick;
    std::vector<OpBinding> onClickBindings;  // scene data "onClick"
    // Presses in the first this many real seconds after the button appears are ignored, so that taps
    // meant for what was on screen before do not land on a panel that has just opened.
    float guardSeconds = 0;

    void OnPointerClick(PointerEventData& data) override;
    // What a click does, without the pointer (an interactable, shown button only, past its guard).
    void Press();
    bool Guarded() const;

protected:
    void OnEnable() override;

private:
    double shownAt_ = -1e9;  // unscaled seconds when the button last appeared
};

}  // namespace qb
