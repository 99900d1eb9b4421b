/*
 * Each frame this checks the pointer and buttons for activity, stamps it in unscaled time and
 * moves the engine's shared attractSpeed one bounded step towards 0 or 1.
 */
#include "gameplay/AttractRest.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace qb {

void AttractRest::OnEnable() {
    lastInput_ = Time().unscaledTime;
    lastPointer_ = engine().input().mousePosition();
}

// Update no longer runs once disabled, so a half-eased speed would stay.
void AttractRest::OnDisable() { engine().time().attractSpeed = 1; }

void AttractRest::Update() {
    FrameTime& time = engine().time();
    const Input& input = engine().input();
    const Vec2 pointer = input.mousePosition();
    const bool moved = pointer.x != lastPointer_.x || pointer.y != lastPointer_.y;
    lastPointer_ = pointer;
    if (moved || input.GetMouseButtonDown() || input.GetMouseButton() || input.GetMouseButtonUp() || input.AnyKeyDown())
        lastInput_ = time.unscaledTime;
    const float target = time.unscaledTime - lastInput_ > restAfter ? 0.0f : 1.0f;
    // With easeSeconds 1.2, a 0.06 s frame moves 0.05; zero or less jumps at once.
    const float step = easeSeconds > 0 ? time.unscaledDeltaTime / easeSeconds : 1.0f;
    const float now = time.attractSpeed;
    time.attractSpeed = target > now ? std::min(target, now + step) : std::max(target, now - step);
}

}  // namespace qb
