#pragma once
// Pins a bar to the top or the bottom edge of its parent, keeps the height it had at start and can
// lift it by a fixed amount. Works on every even frame, so it follows any change of the screen.
#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Value.h"

namespace qb {

class HorizontalLayoutGroup;

class ConstraintDevice : public Component {
public:
    enum class Align : std::int32_t { Top, Bottom };

    // Layout units of the result view's top strip (a scene value on the share bar). The screenshot no
    // longer reads it: it leaves out the share bar as drawn, which a fixed pixel count did only on
    // screens of 720 pixels' width and more.
    float shareSize = 0;
    float forThisProject = 0;  // layout units: upward shift added after each placement
    // The bar's own rectangle, set at start (hides Component::rectTransform() inside this class).
    RectTransform* rectTransform = nullptr;
    HorizontalLayoutGroup* horizontalLayoutGroup = nullptr;  // the bar's own group, if it has one
    Align align = Align::Top;
    bool stretch = true;  // false: anchored to the middle of the edge, keeping width and sideways place
    float sizeY = 0;      // layout units: the bar's height, taken at start

    // One placement (the even-frame step).
    void Place();

protected:
    void Start() override;
    void Update() override;
};

template <>
struct EnumNames<ConstraintDevice::Align> {
    static constexpr std::array<const char*, 2> names{"Top", "Bottom"};
};

}  // namespace qb
