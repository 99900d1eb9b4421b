#include "platform/gfx/src/SdlSupport.h"

#include <SDL_image.h>

#include <cstring>

namespace qb {

void EnsureImageCodecs() {
    static const bool loaded = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)loaded;
}

Bitmap BitmapFromSurface(SDL_Surface* surface) {
    if (surface == nullptr) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) return {};
    Bitmap out(rgba->w, rgba->h);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * row,
                    src + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch), row);
    }
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace qb
