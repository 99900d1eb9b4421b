/*
 * Turns SDL mouse, touch and wheel events into the game's pointer events. Window points and
 * normalised touch positions are both brought to drawable pixels first, then to frame pixels
 * counted up from the lower edge. The caller keeps `finger` between calls: it names the one finger
 * being followed, and is negative when there is none.
 */
#include "platform/gfx/PointerBackend.h"

#include <SDL.h>

namespace qb {

std::optional<PointerEvent> TranslatePointerEvent(const SDL_Event& event, const PointerSpace& space,
                                                  std::int64_t& finger) {
    const FrameRect f =
        space.frame.w > 0 && space.frame.h > 0 ? space.frame : FrameRect{0, 0, space.pixelSize.x, space.pixelSize.y};
    // Drawable pixels (y down) to frame pixels (y up); outside the frame the values run past its edges.
    const auto fromPixels = [&](float px, float py) { return Vec2{px - f.x, f.h - (py - f.y)}; };
    // In a 400x300 window with 800x600 drawable pixels and a frame 500 high starting at (0, 50), a
    // click at (100, 75) is pixel (200, 150) and becomes (200, 400) in the frame.
    const auto fromWindow = [&](float x, float y) {
        const float sx = space.windowSize.x > 0 ? space.pixelSize.x / space.windowSize.x : 1;
        const float sy = space.windowSize.y > 0 ? space.pixelSize.y / space.windowSize.y : 1;
        return fromPixels(x * sx, y * sy);
    };
    const auto fromTouch = [&](float nx, float ny) { return fromPixels(nx * space.pixelSize.x, ny * space.pixelSize.y); };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports touches as mouse events under this id; letting them through would
            // deliver each tap twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
            return PointerEvent{event.type == SDL_MOUSEBUTTONDOWN ? PointerEventKind::Down : PointerEventKind::Up,
                                fromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y))};
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return PointerEvent{PointerEventKind::Move,
                                fromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))};
        case SDL_FINGERDOWN:
            // While one finger is down, others are ignored until it lifts; their motion and
            // release fail the id tests below.
            if (finger >= 0) return std::nullopt;
            finger = event.tfinger.fingerId;
            return PointerEvent{PointerEventKind::Down, fromTouch(event.tfinger.x, event.tfinger.y)};
        case SDL_FINGERMOTION:
            if (event.tfinger.fingerId != finger) return std::nullopt;
            return PointerEvent{PointerEventKind::Move, fromTouch(event.tfinger.x, event.tfinger.y)};
        case SDL_FINGERUP:
            if (event.tfinger.fingerId != finger) return std::nullopt;
            finger = -1;
            return PointerEvent{PointerEventKind::Up, fromTouch(event.tfinger.x, event.tfinger.y)};
        default: return std::nullopt;
    }
}

std::optional<Vec2> TranslateWheelEvent(const SDL_Event& event) {
    if (event.type != SDL_MOUSEWHEEL || event.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
    // SDL flags a flipped direction when the values come with reversed sign; negating them gives
    // one sense for both settings.
    const float turn = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    const Vec2 notches{event.wheel.preciseX * turn, event.wheel.preciseY * turn};
    if (notches == Vec2{}) return std::nullopt;
    return notches;
}

}  // namespace qb
