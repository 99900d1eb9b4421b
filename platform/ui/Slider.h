#pragma once
// A value between minValue and maxValue, set by code or by pressing and dragging along the slider.
// Every change of the value fires onValueChanged with the new value (scene bindings first, then the
// handlers added at run time); setting the value it already has fires nothing. The fill stretches from
// the start to the value and the handle stands at the value.
#include <array>

#include "platform/ui/Button.h"

namespace qb {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<SliderDirection> {
    static constexpr std::array<const char*, 4> names{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};

class Slider : public Selectable, public DragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    GameObject* fillRect = nullptr;    // anchors follow the value
    GameObject* handleRect = nullptr;  // its parent's rectangle is the track the pointer moves along

    Event<float> onValueChanged;
    std::vector<OpBinding> onValueChangedBindings;  // scene data "onValueChanged"

    float value() const { return value_; }
    void SetValue(float v);               // fires onValueChanged when the value changes
    void SetValueWithoutNotify(float v);  // moves the fill and handle only
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(Lerp(minValue, maxValue, t)); }

    // Scene data sets the stored value as written; it is brought into range when the slider wakes.
    void SetStoredValue(float v) { value_ = v; }

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

protected:
    void Awake() override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void MoveTo(const PointerEventData& data);
    float value_ = 0;
};

}  // namespace qb
