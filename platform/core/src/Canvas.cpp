/*
 * Fits a root canvas to the main camera's view and converts between screen pixels and world units.
 * Canvas::Refresh multiplies the scaler's pixels per canvas unit by the camera's world units per
 * pixel and writes the product as the canvas's scale. Nothing is cached: each call reads the
 * engine's current screen size, so a canvas follows a change of screen, scaler or camera only at
 * its next Refresh.
 */
#include "platform/core/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace qb {

float CanvasScaler::ScaleFor(Vec2 screen) const {
    // Keeps zero or negative sizes away from the divisions and logarithms below; they give 1.
    // ConstantPixelSize also ends here, whatever the sizes.
    if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0 ||
        screen.x <= 0 || screen.y <= 0)
        return uiScaleMode == ScaleMode::ConstantPixelSize && scaleFactor > 0 ? scaleFactor : 1;
    // The smaller ratio keeps the whole reference area on screen.
    if (screenMatchMode == ScreenMatchMode::Expand)
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    // Blend the width and height ratios in log space, so halving one and doubling the other cancels out.
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    // Reference 800x600 on a 400x1200 screen: the logs are -1 and 1, so a match of 0.5 gives 2^0 =
    // 1.
    return std::exp2(Lerp(logW, logH, Clamp01(matchWidthOrHeight)));
}

float Canvas::scaleFactor() const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    const Vec2 screen{static_cast<float>(engine().screenWidth()), static_cast<float>(engine().screenHeight())};
    return scaler == nullptr ? 1.0f : scaler->ScaleFor(screen);
}

void Canvas::Refresh() {
    if (renderMode != RenderMode::ScreenSpaceCamera) return;
    RectTransform* rt = rectTransform();
    // The local values set below are meant as world values, which holds only without a parent.
    if (rt == nullptr || gameObject().parent() != nullptr) return;
    const Vec2 screen{static_cast<float>(engine().screenWidth()), static_cast<float>(engine().screenHeight())};
    const float factor = scaleFactor();
    const Camera* camera = Camera::Main(gameObject().scene());
    const float unitsPerPixel = camera != nullptr ? camera->WorldUnitsPerPixel() : 1.0f;
    const Vec3 cameraPos = camera != nullptr ? camera->transform().position() : Vec3{};
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    // 1600x1200 pixels at factor 2 make 800x600 canvas units; the scale below multiplies the
    // factor back in.
    rt->SetSizeDelta(screen / factor);
    rt->SetLocalRotation(0);
    const float s = unitsPerPixel * factor;
    rt->SetLocalScale({s, s, s});
    rt->SetLocalPosition({cameraPos.x, cameraPos.y, cameraPos.z + planeDistance});
}

float Camera::WorldUnitsPerPixel() const {
    const int h = engine().screenHeight();
    // orthographicSize is half the view's height: 5 on 1000 pixels gives 0.01.
    return h > 0 ? 2 * orthographicSize / static_cast<float>(h) : 1.0f;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const float w = static_cast<float>(engine().screenWidth()), h = static_cast<float>(engine().screenHeight());
    const Vec3 c = transform().position();
    const float upp = WorldUnitsPerPixel();
    // The screen's centre maps to the camera's position; screen.z is a distance from the camera
    // along z.
    return {c.x + (screen.x - w / 2) * upp, c.y + (screen.y - h / 2) * upp, c.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const float w = static_cast<float>(engine().screenWidth()), h = static_cast<float>(engine().screenHeight());
    const Vec3 c = transform().position();
    const float upp = WorldUnitsPerPixel();
    return {(world.x - c.x) / upp + w / 2, (world.y - c.y) / upp + h / 2, world.z - c.z};
}

Camera* Camera::Main(Scene& scene) {
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    scene.ForEach(
        [&](GameObject& o) {
            // Returning false skips only the children, so the walk still reaches later siblings
            // and roots.
            if (tagged != nullptr) return false;
            if (Camera* cam = o.GetComponent<Camera>(); cam != nullptr && cam->enabled()) {
                if (o.tag() == "MainCamera") tagged = cam;
                else if (first == nullptr) first = cam;
            }
            return true;
        },
        false);
    return tagged != nullptr ? tagged : first;
}

}  // namespace qb
