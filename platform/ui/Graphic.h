#pragma once
// Shared parts of drawn user-interface elements (Image, Text): a colour, whether the element takes
// pointer hits, and the press tint that buttons put on their target graphic.
#include <array>
#include <cstdint>

#include "platform/core/RectTransform.h"
#include "platform/core/Value.h"
#include "platform/anim/Tintable.h"
#include "platform/gfx/Renderable.h"

namespace qb {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array<const char*, 9> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                      "LowerLeft",  "LowerCenter",  "LowerRight"};
};

// 0, 0.5 or 1 along x (left to right) and y (top to bottom) for an anchor.
Vec2 AnchorFraction(TextAnchor anchor);

// An animator's colour and alpha curves drive `color` through Tintable.
class Graphic : public Renderable, public Tintable {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;  // takes pointer hits (and blocks what lies below it)
    Color tint{1, 1, 1, 1};     // set by a button's transitions; multiplies `color`; not scene data

    Color DrawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }
    Color GetTint() const override { return color; }
    void SetTint(Color c) override { color = c; }

    // Pixels per layout unit of this element on screen now (its world scale through the main camera).
    float PixelsPerLayoutUnit() const;
};

}  // namespace qb
