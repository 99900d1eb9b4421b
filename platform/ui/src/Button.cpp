/*
 * Turns pointer events into a press tint on the target graphic and, for buttons, into click
 * actions.
 */
#include "platform/ui/Button.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace qb {

void Selectable::Awake() {
    if (targetGraphic == nullptr) targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    if (targetGraphic == nullptr) return;
    targetGraphic->tint = !interactable ? disabledColor : (pressed_ ? pressedColor : normalColor);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

// Not gated on interactable, so a press still ends if the element was switched off while held.
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::OnEnable() { shownAt_ = Time().unscaledTime; }

// With guardSeconds 0.5 and shown at 10, a press at 10.25 is refused and one at 10.5 passes.
bool Button::Guarded() const { return guardSeconds > 0 && Time().unscaledTime - shownAt_ < guardSeconds; }

void Button::Press() {
    if (!IsInteractable() || Guarded()) return;
    InvokeBindings(onClickBindings);
    onClick.Invoke();
}

}  // namespace qb
