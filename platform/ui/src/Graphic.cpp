/*
 * Turns an anchor into fractions of a rectangle and finds how many pixels one layout unit covers.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"

namespace qb {

Vec2 AnchorFraction(TextAnchor anchor) {
    const int i = static_cast<int>(anchor);
    // Value 5 is column 2, row 1: {1, 0.5}.
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

float Graphic::PixelsPerLayoutUnit() const {
    const float axis = transform().WorldMatrix().AxisScale().y;
    const Camera* camera = Camera::Main(gameObject().scene());
    const float unitsPerPixel = camera != nullptr ? camera->WorldUnitsPerPixel() : 1.0f;
    const float ppu = axis / unitsPerPixel;
    // A ratio of zero or less falls back to 1.
    return ppu > 0 ? ppu : 1.0f;
}

}  // namespace qb
