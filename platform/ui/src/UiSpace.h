#pragma once
// Screen points to world points the way the renderer draws: through the given or the main camera,
// or one pixel per world unit around the screen centre when the scene has no camera.
#include "platform/core/Math.h"

namespace qb {

class Camera;
class Scene;
class GameObject;

Vec3 ScreenToWorld(Scene& scene, Vec2 screen, const Camera* camera = nullptr);
Vec2 WorldToScreen(Scene& scene, Vec3 world);

// Whether a screen point lies in an element's rectangle (false without a rectangle).
bool RectContainsScreenPoint(const GameObject& element, Vec2 screen, const Camera* camera = nullptr);

}  // namespace qb
