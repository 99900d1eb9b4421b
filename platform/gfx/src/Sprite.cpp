#include "platform/gfx/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/core/ReadFile.h"
#include "platform/gfx/src/SdlSupport.h"

namespace qb {

std::shared_ptr<Sprite> Sprite::Load(const std::filesystem::path& file, std::string_view path) {
    EnsureImageCodecs();
    auto sprite = std::make_shared<Sprite>();
    sprite->path_ = std::string(path);
    if (file.extension() == ".svg") {
        auto text = ReadText(file.string());
        if (!text) return nullptr;
        sprite->svg_ = std::move(text.Value());
        sprite->kind_ = SpriteKind::Vector;
        // One raster at the declared size tells us that size (and that the file parses).
        SDL_RWops* rw = SDL_RWFromConstMem(sprite->svg_.data(), static_cast<int>(sprite->svg_.size()));
        SDL_Surface* natural = IMG_LoadSVG_RW(rw);
        SDL_RWclose(rw);
        if (natural == nullptr) return nullptr;
        sprite->size_ = {static_cast<float>(natural->w), static_cast<float>(natural->h)};
        SDL_FreeSurface(natural);
        return sprite;
    }
    sprite->pixels_ = LoadBitmap(file.string());
    if (sprite->pixels_.empty()) return nullptr;
    sprite->kind_ = SpriteKind::Pixels;
    sprite->size_ = {static_cast<float>(sprite->pixels_.width), static_cast<float>(sprite->pixels_.height)};
    return sprite;
}

Bitmap Sprite::Rasterise(float scale) const {
    if (kind_ == SpriteKind::Pixels) return pixels_;
    const int width = std::max(1, static_cast<int>(std::ceil(size_.x * scale)));
    const int height = std::max(1, static_cast<int>(std::ceil(size_.y * scale)));
    SDL_RWops* rw = SDL_RWFromConstMem(svg_.data(), static_cast<int>(svg_.size()));
    SDL_Surface* raster = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    Bitmap out = BitmapFromSurface(raster);
    if (raster != nullptr) SDL_FreeSurface(raster);
    return out;
}

void InstallSpriteLoader(Resources& resources) {
    if (resources.HasLoader<Sprite>()) return;
    resources.SetLoader<Sprite>({".svg", ".png"}, [](const std::filesystem::path& file, std::string_view path) {
        return Sprite::Load(file, path);
    });
}

}  // namespace qb
