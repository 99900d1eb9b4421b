#pragma once
// The orthographic main camera. Its size is half the visible height in world units; the visible width
// follows the screen's aspect. Screen points are pixels from the lower-left corner, y upwards; the z
// of a screen point is the depth in front of the camera in world units.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace qb {

class Scene;

class Camera : public Component {
public:
    float orthographicSize = 5;  // world units from the centre to the top edge
    Color backgroundColor{0.55f, 0.8f, 0.95f, 1};

    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    float WorldUnitsPerPixel() const;

    // The camera tagged "MainCamera", else the first shown camera; null when the scene has none.
    static Camera* Main(Scene& scene);
};

}  // namespace qb
