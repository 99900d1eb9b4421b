/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle. Pointer
 * presses and drags go through MoveTo, which turns the pointer's place on the track into a
 * fraction; Set is where a new value is clamped, stored, drawn and then announced.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/src/UiSpace.h"

namespace qb {

void Slider::Awake() {
    Selectable::Awake();
    // Brings the initial value into range without notifying listeners.
    value_ = Clamp(value_);
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    // The limits may be given in either order, but std::clamp requires the lower one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // Avoids dividing by zero. A descending range works below: from 10 to 0, a value of 7.5 gives
    // 0.25.
    if (maxValue == minValue) return 0;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    const float next = Clamp(v);
    // Listeners hear only of real changes, and one that sets the same value again ends here
    // instead of looping.
    if (next == value_) return;
    value_ = next;
    // Drawn before the listeners run, so they find the value and the visuals in step.
    UpdateVisuals();
    if (!notify) return;
    InvokeBindings(onValueChangedBindings, &value_);
    onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const auto set = [axis](Vec2 v, float x) {
        if (axis == 0) v.x = x;
        else v.y = x;
        return v;
    };
    if (RectTransform* fill = fillRect != nullptr ? fillRect->rectTransform() : nullptr) {
        // At 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed; anchors across the slide axis
        // stay as they were.
        fill->SetAnchorMin(set(fill->anchorMin(), reversed ? 1 - t : 0));
        fill->SetAnchorMax(set(fill->anchorMax(), reversed ? 1 : t));
    }
    if (RectTransform* handle = handleRect != nullptr ? handleRect->rectTransform() : nullptr) {
        const float at = reversed ? 1 - t : t;
        handle->SetAnchorMin(set(handle->anchorMin(), at));
        handle->SetAnchorMax(set(handle->anchorMax(), at));
    }
}

void Slider::MoveTo(const PointerEventData& data) {
    // The track: the handle's parent, else the fill's parent, else the slider itself.
    GameObject* track = &gameObject();
    // Anchors are fractions of the parent's rectangle, so measuring the pointer there puts the
    // handle under it.
    if (handleRect != nullptr && handleRect->parent() != nullptr) track = handleRect->parent();
    else if (fillRect != nullptr && fillRect->parent() != nullptr) track = fillRect->parent();
    const RectTransform* rt = track->rectTransform();
    if (rt == nullptr) return;
    const Rect r = rt->rect();
    const Vec3 local =
        rt->InverseTransformPoint(ScreenToWorld(gameObject().scene(), data.position, data.pressEventCamera));
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const float length = vertical ? r.height : r.width;
    if (length <= 0) return;
    // On a track 200 wide starting at x -100, a pointer at -50 gives 0.25, which becomes 0.75 for
    // RightToLeft.
    float t = Clamp01(vertical ? (local.y - r.y) / r.height : (local.x - r.x) / r.width);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    // A press moves the value at once, without waiting for a drag.
    if (IsInteractable()) MoveTo(data);
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) MoveTo(data);
}

}  // namespace qb
