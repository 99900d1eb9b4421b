/*
 * Converts points between screen and world, and uses that to tell whether an element's rectangle
 * covers a screen point. The test carries the point back into the element's own space, so a turned
 * or scaled rectangle needs no special case.
 */
#include "platform/ui/src/UiSpace.h"

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace qb {

Vec3 ScreenToWorld(Scene& scene, Vec2 screen, const Camera* camera) {
    if (camera == nullptr) camera = Camera::Main(scene);
    if (camera != nullptr) return camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    const Engine& e = scene.engine();
    // On an 800 by 600 screen the point (500, 300) becomes (100, 0); WorldToScreen adds the same
    // halves back.
    return {screen.x - static_cast<float>(e.screenWidth()) / 2, screen.y - static_cast<float>(e.screenHeight()) / 2, 0};
}

Vec2 WorldToScreen(Scene& scene, Vec3 world) {
    if (const Camera* camera = Camera::Main(scene)) return camera->WorldToScreenPoint(world).xy();
    const Engine& e = scene.engine();
    return {world.x + static_cast<float>(e.screenWidth()) / 2, world.y + static_cast<float>(e.screenHeight()) / 2};
}

bool RectContainsScreenPoint(const GameObject& element, Vec2 screen, const Camera* camera) {
    const RectTransform* rt = element.rectTransform();
    if (rt == nullptr) return false;
    // An element scaled to nothing covers no point (its placement has no inverse).
    const Affine m = rt->WorldMatrix();
    if (m.a * m.d - m.b * m.c == 0) return false;
    const Vec3 local = rt->InverseTransformPoint(ScreenToWorld(element.scene(), screen, camera));
    return rt->rect().Contains(local.xy());
}

}  // namespace qb
