#pragma once
// Desktop key and gamepad presses to the engine's keys: Space, Up and W (the jump), Enter (either
// one), Esc and P on the keyboard; A, B and Start on a gamepad. A key held down repeats no press.
// F11 and Alt+Enter belong to the window, which goes fullscreen and back: they are no game key.
#include <optional>

#include "platform/core/Input.h"

union SDL_Event;

namespace qb {

// The game's key for a press, or nothing for any other event.
std::optional<Key> TranslateKeyEvent(const SDL_Event& event);

// F11 or Alt+Enter pressed (not repeated).
bool IsFullscreenToggle(const SDL_Event& event);

}  // namespace qb
