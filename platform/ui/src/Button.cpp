#include "platform/ui/Button.h"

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

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsInteractable()) return;
    InvokeBindings(onClickBindings);
    onClick.Invoke();
}

}  // namespace qb
