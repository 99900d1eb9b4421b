/*
 * Turns SDL events into the game's own keys. Controller buttons and keyboard presses go through
 * separate tables, and whatever is in neither gives nullopt. Releases and auto-repeats are
 * dropped, so a held key counts once.
 */
#include "platform/gfx/KeyBackend.h"

#include <SDL.h>

namespace qb {
namespace {

// The type is tested first because SDL_Event is a union: event.key has meaning only for keyboard
// events.
bool FreshKeyDown(const SDL_Event& event) { return event.type == SDL_KEYDOWN && event.key.repeat == 0; }

std::optional<Key> KeyOf(const SDL_KeyboardEvent& k) {
    switch (k.keysym.sym) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_UP: return Key::Up;
        case SDLK_w: return Key::W;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_p: return Key::P;
        default: return std::nullopt;
    }
}

std::optional<Key> PadKeyOf(std::uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
        case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
        case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<Key> TranslateKeyEvent(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERBUTTONDOWN) return PadKeyOf(event.cbutton.button);
    // Filtered before the table, or Alt+Enter would toggle fullscreen and also arrive as
    // Key::Enter.
    if (!FreshKeyDown(event) || IsFullscreenToggle(event)) return std::nullopt;
    return KeyOf(event.key);
}

bool IsFullscreenToggle(const SDL_Event& event) {
    if (!FreshKeyDown(event)) return false;
    const SDL_Keycode sym = event.key.keysym.sym;
    // KMOD_ALT covers the left and the right Alt key.
    const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    return sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER));
}

}  // namespace qb
