// The browser's window surface. SDL's own copies the whole frame into the canvas at every present,
// about ten million bytes at a phone's pixel density even when one button changed. Ours is XRGB, as
// the quad filler draws, and only the boxes that changed go into the canvas: each is turned into the
// canvas's byte order a band of rows at a time and put with putImageData straight from wasm memory.
#include <SDL.h>
#include <emscripten.h>
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gfx/src/WindowSurface.h"

namespace qb {
namespace {

constexpr const char* kSurfaceKey = "qb-surface";  // the window's data: its PageSurface
constexpr int kBandPixels = 1 << 16;               // one band at most: the buffer stays small whatever the box

struct PageSurface {
    SDL_Surface* surface = nullptr;
    std::vector<std::uint32_t> band;  // R, G, B, A bytes, as the canvas takes them
};

// clang-format off
EM_JS(void, qb_canvas_put, (const void* rgba, int x, int y, int w, int h), {
    let page = Module.qbCanvas2d;
    if (!page || page.canvas !== Module.canvas) {
        page = Module.qbCanvas2d = {canvas: Module.canvas, context: Module.canvas.getContext("2d", {alpha: false})};
    }
    if (!page.context) return;
    page.context.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h), x, y);
});
// clang-format on

PageSurface& PageSurfaceOf(SDL_Window* window) {
    auto* page = static_cast<PageSurface*>(SDL_GetWindowData(window, kSurfaceKey));
    if (page == nullptr) {
        page = new PageSurface();  // lives as long as the page: the browser never closes its one window
        SDL_SetWindowData(window, kSurfaceKey, page);
    }
    return *page;
}

// XRGB words to R, G, B, A bytes (a little-endian word of those reads A B G R).
void ToCanvasOrder(const std::uint32_t* in, std::uint32_t* out, int count) {
    int i = 0;
#if defined(__wasm_simd128__)
    // Four pixels a step: each word's bytes B G R X become R G B FF.
    const v128_t opaque = wasm_i32x4_splat(static_cast<int>(0xff000000u));
    for (; i + 4 <= count; i += 4) {
        const v128_t p = wasm_v128_load(in + i);
        wasm_v128_store(out + i,
                        wasm_v128_or(wasm_i8x16_shuffle(p, p, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15),
                                     opaque));
    }
#endif
    for (; i < count; ++i) {
        const std::uint32_t p = in[i];
        out[i] = 0xff000000u | (p & 0xff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
    }
}

void PutBox(PageSurface& page, const SDL_Rect& box) {
    const SDL_Surface* s = page.surface;
    const int x0 = std::max(0, box.x), y0 = std::max(0, box.y);
    const int x1 = std::min(s->w, box.x + box.w), y1 = std::min(s->h, box.y + box.h);
    const int w = x1 - x0;
    if (w <= 0 || y1 <= y0) return;
    const int bandRows = std::max(1, kBandPixels / w);
    page.band.resize(static_cast<std::size_t>(bandRows) * static_cast<std::size_t>(w));
    for (int top = y0; top < y1; top += bandRows) {
        const int rows = std::min(bandRows, y1 - top);
        std::uint32_t* out = page.band.data();
        for (int y = top; y < top + rows; ++y) {
            const auto* in = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                    static_cast<std::ptrdiff_t>(y) * s->pitch) +
                             x0;
            ToCanvasOrder(in, out, w);
            out += w;
        }
        qb_canvas_put(page.band.data(), x0, top, w, rows);
    }
}

}  // namespace

SDL_Surface* GetWindowSurface(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    PageSurface& page = PageSurfaceOf(window);
    if (page.surface != nullptr && page.surface->w == w && page.surface->h == h) return page.surface;
    SDL_FreeSurface(page.surface);
    page.surface = nullptr;
    if (w <= 0 || h <= 0) {
        SDL_SetError("the canvas has no pixels");
        return nullptr;
    }
    page.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    return page.surface;
}

int SendWindowSurface(SDL_Window* window, const SDL_Rect* rects, int count) {
    PageSurface& page = PageSurfaceOf(window);
    if (page.surface == nullptr) return SDL_SetError("the window has no surface");
    if (count <= 0) PutBox(page, {0, 0, page.surface->w, page.surface->h});
    for (int i = 0; i < count; ++i) PutBox(page, rects[i]);
    return 0;
}

}  // namespace qb
