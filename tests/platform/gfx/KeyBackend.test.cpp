/*
 * Feeds hand-made SDL events to the two key translators and compares both answers with a table.
 * Small builders make the events, each row pairs one with the expected game key and fullscreen
 * answer, and a single parameterised test runs over the rows. The events are plain structs filled
 * in here, so no window or real input is needed.
 */
#include "platform/gfx/KeyBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace qb {
namespace {

SDL_Event KeyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event PadDown(Uint8 button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    return e;
}

struct KeyCase {
    const char* name;
    SDL_Event event;
    // Empty when the event must press no game key.
    std::optional<Key> key;
    bool fullscreen;
};

class KeyEvents : public ::testing::TestWithParam<KeyCase> {};

// Both translators see the same event, so a row also shows that they do not overlap: Alt+Enter
// toggles fullscreen and must not arrive as Key::Enter too.
TEST_P(KeyEvents, BecomeTheGameKeysOrTheWindowsFullscreen) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(TranslateKeyEvent(c.event), c.key);
    EXPECT_EQ(IsFullscreenToggle(c.event), c.fullscreen);
}

// Differs from a press only in its type, so the release row fails if the translator looks at the
// key alone.
SDL_Event KeyUp(SDL_Keycode sym) {
    SDL_Event e = KeyDown(sym);
    e.type = SDL_KEYUP;
    return e;
}

// The last argument names each test after its row, so row names must be unique and free of spaces.
// The repeated F11 row keeps a held key from toggling back and forth.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyEvents,
    ::testing::Values(KeyCase{"Space", KeyDown(SDLK_SPACE), Key::Space, false},
                      KeyCase{"Up", KeyDown(SDLK_UP), Key::Up, false}, KeyCase{"W", KeyDown(SDLK_w), Key::W, false},
                      KeyCase{"Enter", KeyDown(SDLK_RETURN), Key::Enter, false},
                      KeyCase{"KeypadEnter", KeyDown(SDLK_KP_ENTER), Key::Enter, false},
                      KeyCase{"Escape", KeyDown(SDLK_ESCAPE), Key::Escape, false},
                      KeyCase{"P", KeyDown(SDLK_p), Key::P, false},
                      KeyCase{"OtherKeysAreNone", KeyDown(SDLK_a), std::nullopt, false},
                      KeyCase{"ARepeatIsNoPress", KeyDown(SDLK_SPACE, KMOD_NONE, 1), std::nullopt, false},
                      KeyCase{"AReleaseIsNoPress", KeyUp(SDLK_SPACE), std::nullopt, false},
                      KeyCase{"F11", KeyDown(SDLK_F11), std::nullopt, true},
                      KeyCase{"AltEnter", KeyDown(SDLK_RETURN, KMOD_LALT), std::nullopt, true},
                      KeyCase{"AltKeypadEnter", KeyDown(SDLK_KP_ENTER, KMOD_RALT), std::nullopt, true},
                      KeyCase{"ARepeatedF11", KeyDown(SDLK_F11, KMOD_NONE, 1), std::nullopt, false},
                      KeyCase{"PadA", PadDown(SDL_CONTROLLER_BUTTON_A), Key::PadA, false},
                      KeyCase{"PadB", PadDown(SDL_CONTROLLER_BUTTON_B), Key::PadB, false},
                      KeyCase{"PadStart", PadDown(SDL_CONTROLLER_BUTTON_START), Key::PadStart, false},
                      KeyCase{"OtherPadButtonsAreNone", PadDown(SDL_CONTROLLER_BUTTON_X), std::nullopt, false}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace qb
