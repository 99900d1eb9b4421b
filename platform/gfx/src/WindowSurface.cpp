/*
 * Passes straight through to SDL's window surface; a count of zero or less sends everything and
 * ignores `rects`.
 */
#include "platform/gfx/src/WindowSurface.h"

namespace qb {

SDL_Surface* GetWindowSurface(SDL_Window* window) { return SDL_GetWindowSurface(window); }

int SendWindowSurface(SDL_Window* window, const SDL_Rect* rects, int count) {
    return count > 0 ? SDL_UpdateWindowSurfaceRects(window, rects, count) : SDL_UpdateWindowSurface(window);
}

}  // namespace qb
