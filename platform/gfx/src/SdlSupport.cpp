/*
 * Turns SDL surfaces into tightly packed RGBA bitmaps, and sets up the image codecs behind a
 * run-once guard.
 */
#include "platform/gfx/src/SdlSupport.h"

#include <SDL_image.h>

#include <cstring>

namespace qb {

// The static's initialiser runs on the first call only; concurrent first callers wait for it.
void EnsureImageCodecs() {
    static const bool loaded = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)loaded;
}

Bitmap BitmapFromSurface(SDL_Surface* surface) {
    if (surface == nullptr) return {};
    // An SVG's raster is RGBA already: copied as it is, without a converted copy of a whole raster more.
    const bool same = surface->format->format == SDL_PIXELFORMAT_RGBA32;
    SDL_Surface* rgba = same ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) return {};
    // Leaving here leaks nothing, since `same` means no converted copy was made.
    if (same && SDL_MUSTLOCK(rgba) && SDL_LockSurface(rgba) != 0) return {};
    Bitmap out(rgba->w, rgba->h);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    // Row by row because pitch may include padding: a width of 3 copies 12 bytes even where pitch
    // is 16.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * row,
                    src + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch), row);
    }
    if (same && SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    // Only the converted copy is freed; the caller still owns `surface`.
    if (!same) SDL_FreeSurface(rgba);
    return out;
}

}  // namespace qb
