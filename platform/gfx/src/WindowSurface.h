#pragma once
// The software path's window surface: where the Renderer's quad filler draws a window's frame, and how
// the boxes that changed reach the screen. The desktop uses SDL's own window surface; the browser keeps
// a surface of its own and puts the boxes into the page's canvas (src/web/WindowSurface.cpp).
#include <SDL.h>

namespace qb {

// The window's surface at its size in pixels, made again when that size changed (the old one is then
// gone). Null, with SDL's error set, when there is none.
SDL_Surface* GetWindowSurface(SDL_Window* window);
// Sends `count` rectangles of the surface (surface pixels) to the screen; no rectangles sends all of it.
// 0 on success, as SDL's calls.
int SendWindowSurface(SDL_Window* window, const SDL_Rect* rects, int count);

}  // namespace qb
