/*
 * Waits through SDL and the standard library; the null event leaves whatever arrived in SDL's
 * queue.
 */
#include <SDL.h>

#include <thread>

#include "platform/gfx/Window.h"

namespace qb {

void Window::WaitForEvent(int ms) { SDL_WaitEventTimeout(nullptr, ms); }

void Window::Sleep(std::chrono::duration<double> time) { std::this_thread::sleep_for(time); }

bool Window::Resting() const { return false; }

}  // namespace qb
