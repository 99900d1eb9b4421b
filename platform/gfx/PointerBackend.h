#pragma once
// Desktop pointer events to the engine's pointer queue. SDL gives window points with y downwards;
// the engine wants frame pixels with y upwards. Mouse events that SDL synthesises from touches are
// ignored (the touch itself is used), and only one finger drives the pointer.
#include <cstdint>
#include <optional>

#include "platform/core/Input.h"
#include "platform/gfx/Letterbox.h"

union SDL_Event;

namespace qb {

struct PointerSpace {
    Vec2 windowSize;  // points, as SDL reports mouse positions
    Vec2 pixelSize;   // the window's drawable pixels
    // The game's frame inside the drawable, in pixels from its upper-left corner (letterboxing); a
    // zero size means the frame fills the drawable. Positions come out relative to this frame.
    FrameRect frame{};
};

// `finger` is the touch currently driving the pointer (-1: none); the call updates it.
std::optional<PointerEvent> TranslatePointerEvent(const SDL_Event& event, const PointerSpace& space,
                                                  std::int64_t& finger);

// A wheel or touchpad scroll in notches, y above 0 away from the player, whatever way the system
// turns the wheel ("natural" scrolling comes flipped and is turned back); nothing for other events.
std::optional<Vec2> TranslateWheelEvent(const SDL_Event& event);

}  // namespace qb
