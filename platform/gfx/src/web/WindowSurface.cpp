// The browser's window surface. SDL's own copies the whole frame into the canvas at every present,
// about ten million bytes at a phone's pixel density even when one button changed. Ours is XRGB, as
// the quad filler draws, and only the boxes that changed go into the canvas: each is turned into the
// canvas's byte order a band of rows at a time and put with putImageData.
#include <SDL.h>
#include <emscripten.h>

#include "platform/gfx/src/WindowSurface.h"

namespace qb {
namespace {

constexpr const char* kSurfaceKey = "qb-surface";  // the window's data: the surface it owns

// clang-format off
EM_JS(void, qb_canvas_put, (const void* pixels, int pitch, const int* rects, int count), {
    const canvas = Module.canvas;
    let page = Module.qbCanvas2d;
    if (!page || page.canvas !== canvas) {
        page = Module.qbCanvas2d = {canvas: canvas, context: canvas.getContext("2d", {alpha: false}), words: null};
    }
    if (!page.context) return;
    const rowWords = pitch >> 2;
    const first = pixels >> 2;
    const source = HEAPU32;
    const bandWords = 1 << 16;  // one band's pixels at most: the buffer stays small whatever the box
    for (let r = 0; r < count; r++) {
        const x = HEAP32[(rects >> 2) + 4 * r], y = HEAP32[(rects >> 2) + 4 * r + 1];
        const w = HEAP32[(rects >> 2) + 4 * r + 2], h = HEAP32[(rects >> 2) + 4 * r + 3];
        if (w <= 0 || h <= 0) continue;
        const band = Math.max(1, Math.floor(bandWords / w));
        for (let top = y; top < y + h; top += band) {
            const rows = Math.min(band, y + h - top);
            if (!page.words || page.words.length < rows * w) page.words = new Uint32Array(Math.max(bandWords, rows * w));
            const words = page.words;
            let k = 0;
            for (let row = top; row < top + rows; row++) {
                let i = first + row * rowWords + x;
                const end = i + w;
                // XRGB words to the canvas's R, G, B, A bytes (a little-endian word reads A B G R).
                for (; i < end; i++) {
                    const p = source[i];
                    words[k++] = 0xff000000 | (p & 0xff00) | ((p >>> 16) & 0xff) | ((p & 0xff) << 16);
                }
            }
            const bytes = new Uint8ClampedArray(words.buffer, 0, rows * w * 4);
            page.context.putImageData(new ImageData(bytes, w, rows), x, top);
        }
    }
});
// clang-format on

}  // namespace

SDL_Surface* GetWindowSurface(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    auto* surface = static_cast<SDL_Surface*>(SDL_GetWindowData(window, kSurfaceKey));
    if (surface != nullptr && surface->w == w && surface->h == h) return surface;
    SDL_FreeSurface(surface);
    surface = w > 0 && h > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888) : nullptr;
    if (surface == nullptr && (w <= 0 || h <= 0)) SDL_SetError("the canvas has no pixels");
    SDL_SetWindowData(window, kSurfaceKey, surface);
    return surface;
}

int SendWindowSurface(SDL_Window* window, const SDL_Rect* rects, int count) {
    auto* surface = static_cast<SDL_Surface*>(SDL_GetWindowData(window, kSurfaceKey));
    if (surface == nullptr) return SDL_SetError("the window has no surface");
    const SDL_Rect all{0, 0, surface->w, surface->h};
    if (count <= 0) {
        rects = &all;
        count = 1;
    }
    qb_canvas_put(surface->pixels, surface->pitch, &rects[0].x, count);
    return 0;
}

}  // namespace qb
