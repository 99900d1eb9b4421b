// The browser's frame pacing: the page's animation frames drive the loop and nothing may block the page,
// so a rest is a mark that the loop's next frames skip until it ends or an event (a touch, a key) arrives.
#include <SDL.h>
#include <emscripten.h>

#include "platform/gfx/Window.h"

namespace qb {

void Window::WaitForEvent(int ms) { restUntil_ = emscripten_get_now() + ms; }

void Window::Sleep(std::chrono::duration<double>) {}

bool Window::Resting() const {
    if (restUntil_ == 0 || emscripten_get_now() >= restUntil_) return false;
    SDL_PumpEvents();
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_FALSE;
}

}  // namespace qb
