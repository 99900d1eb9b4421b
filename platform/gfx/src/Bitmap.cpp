#include "platform/gfx/Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/core/Log.h"
#include "platform/gfx/src/SdlSupport.h"

namespace qb {

Bitmap::Bitmap(int w, int h)
    : width(w), height(h), rgba(w > 0 && h > 0 ? static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 : 0, 0) {}

Color32 Bitmap::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void Bitmap::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    rgba[i] = c.r;
    rgba[i + 1] = c.g;
    rgba[i + 2] = c.b;
    rgba[i + 3] = c.a;
}

namespace {
bool Save(const Bitmap& image, const std::string& path, int jpegQuality) {
    if (image.empty()) {
        Log("SaveImage: nothing to write to " + path);
        return false;
    }
    EnsureImageCodecs();
    // SDL only reads the pixels here, the surface is a view.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (view == nullptr) {
        Log("SaveImage: " + std::string(SDL_GetError()) + ": " + path);
        return false;
    }
    const int rc = jpegQuality < 0 ? IMG_SavePNG(view, path.c_str()) : IMG_SaveJPG(view, path.c_str(), jpegQuality);
    SDL_FreeSurface(view);
    if (rc != 0) {
        Log("SaveImage: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}
}  // namespace

bool SavePng(const Bitmap& image, const std::string& path) { return Save(image, path, -1); }

bool SaveJpg(const Bitmap& image, const std::string& path, int quality) {
    return Save(image, path, quality < 0 ? 0 : (quality > 100 ? 100 : quality));
}

Bitmap LoadBitmap(const std::string& path) {
    EnsureImageCodecs();
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return {};
    Bitmap out = BitmapFromSurface(loaded);
    SDL_FreeSurface(loaded);
    return out;
}

}  // namespace qb
