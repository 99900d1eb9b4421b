#include "platform/gfx/src/TextureCache.h"

#include "platform/gfx/src/SurfaceRaster.h"
#include "platform/gfx/src/TextureShape.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace qb {
namespace {
constexpr float kGrowBeyond = 1.25f;
constexpr float kShrinkBelow = 0.75f;
// Nearest sampling shows a raster off its drawn size as dropped or doubled texel rows; within 4% that
// is one in 25, while a sprite scaled by an animation is not rasterised again every frame.
constexpr float kCloseGrowBeyond = 1.04f;
constexpr float kCloseShrinkBelow = 0.96f;
constexpr int kLargestRaster = 4096;              // pixels along either side
constexpr std::int64_t kForgetAfterFrames = 300;  // generated pictures nobody drew for this long
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, Resources& resources, bool keepPixels)
    : renderer_(renderer),
      resources_(&resources),
      keepPixels_(keepPixels),
      growBeyond_(keepPixels ? kCloseGrowBeyond : kGrowBeyond),
      shrinkBelow_(keepPixels ? kCloseShrinkBelow : kShrinkBelow) {
    InstallSpriteLoader(resources);
}

TextureCache::~TextureCache() {
    for (auto& [path, entry] : sprites_) Release(entry.texture);
    for (auto& [id, entry] : generated_) Release(entry.texture);
}

void TextureCache::Release(Texture& texture) {
    if (texture.handle_ != nullptr) SDL_DestroyTexture(texture.handle_);
    texture.handle_ = nullptr;
    texture.pixels_.clear();
    texture.pixels_.shrink_to_fit();
}

void TextureCache::Release(const Texture& texture) {
    if (texture.handle_ != nullptr) SDL_DestroyTexture(texture.handle_);
}

bool TextureCache::Upload(Texture& texture, const Bitmap& pixels, int width, int height) {
    if (pixels.empty()) return false;
    DescribeUpload(texture, pixels);
    if (keepPixels_) {
        if (width <= 0 || height <= 0) {
            width = pixels.width;
            height = pixels.height;
        }
        texture.pixels_ = PremultipliedPicture(pixels, width, height);
        texture.rasterWidth_ = width;
        texture.rasterHeight_ = height;
        return true;
    }
    if (texture.handle_ == nullptr || texture.rasterWidth_ != pixels.width || texture.rasterHeight_ != pixels.height) {
        Release(texture);
        texture.handle_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
        if (texture.handle_ == nullptr) return false;
        SDL_SetTextureBlendMode(texture.handle_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.handle_, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(texture.handle_, nullptr, pixels.rgba.data(), pixels.width * 4);
    texture.rasterWidth_ = pixels.width;
    texture.rasterHeight_ = pixels.height;
    return true;
}

void TextureCache::Rasterise(SpriteEntry& entry, float scale) {
    const Vec2 natural = entry.sprite->size();
    const float longest = std::max(natural.x, natural.y);
    if (longest * scale > kLargestRaster) scale = kLargestRaster / longest;
    if (!Upload(entry.texture, entry.sprite->Rasterise(scale))) return;
    entry.rasterScale = scale;
    ++stats_.rasterised;
}

void TextureCache::RasteriseAt(SpriteEntry& entry, Vec2 pixels) {
    const Vec2 natural = entry.sprite->size();
    const int width = std::clamp(static_cast<int>(std::lround(pixels.x)), 1, kLargestRaster);
    const int height = std::clamp(static_cast<int>(std::lround(pixels.y)), 1, kLargestRaster);
    // The SVG keeps its aspect: rasterise fine enough for both axes, then box it down to the drawn size.
    float scale = 1;
    if (natural.x > 0 && natural.y > 0)
        scale = std::max(static_cast<float>(width) / natural.x, static_cast<float>(height) / natural.y);
    const float longest = std::max(natural.x, natural.y);
    if (longest * scale > kLargestRaster) scale = kLargestRaster / longest;
    if (!Upload(entry.texture, entry.sprite->Rasterise(scale), width, height)) return;
    entry.rasterScale = scale;
    ++stats_.rasterised;
}

const Texture* TextureCache::DrawnSizeSprite(SpriteEntry& entry, Vec2 pixelSize) {
    const Vec2 natural = entry.sprite->size();
    Vec2 want = natural;
    if (natural.x > 0 && natural.y > 0 && pixelSize.x != 0 && pixelSize.y != 0)
        want = {std::abs(pixelSize.x), std::abs(pixelSize.y)};
    // A request beyond the largest raster is served by the largest raster, not rasterised again.
    const float longest = std::max(want.x, want.y);
    if (longest > kLargestRaster) want = want * (kLargestRaster / longest);
    entry.largestPixels = {std::max(entry.largestPixels.x, want.x), std::max(entry.largestPixels.y, want.y)};
    const auto w = static_cast<float>(entry.texture.rasterWidth_), h = static_cast<float>(entry.texture.rasterHeight_);
    if (!Loaded(entry.texture) || want.x > w * growBeyond_ || want.y > h * growBeyond_)
        RasteriseAt(entry, entry.largestPixels);
    entry.texture.size_ = natural;
    return Loaded(entry.texture) ? &entry.texture : nullptr;
}

const Texture* TextureCache::Sprite(std::string_view path, Vec2 pixelSize, std::int64_t frame) {
    auto it = sprites_.find(path);
    if (it == sprites_.end()) {
        SpriteEntry entry;
        entry.sprite = resources_->Load<qb::Sprite>(path);
        it = sprites_.emplace(std::string(path), std::move(entry)).first;
    }
    SpriteEntry& entry = it->second;
    if (entry.sprite == nullptr) return nullptr;
    if (entry.lastUsed != frame) {
        entry.largestThisFrame = 0;
        entry.largestPixels = {};
    }
    entry.lastUsed = frame;
    if (entry.sprite->kind() == SpriteKind::Pixels) {
        if (!Loaded(entry.texture)) {
            if (!Upload(entry.texture, entry.sprite->pixels())) return nullptr;
            entry.texture.size_ = entry.sprite->size();
            entry.rasterScale = 1;
            ++stats_.rasterised;
        }
        return &entry.texture;
    }
    if (keepPixels_) return DrawnSizeSprite(entry, pixelSize);
    // Vector: the scale that makes the raster at least as fine as the screen needs, both ways.
    const Vec2 natural = entry.sprite->size();
    float scale = 1;
    if (natural.x > 0 && natural.y > 0 && pixelSize.x > 0 && pixelSize.y > 0)
        scale = std::max(std::abs(pixelSize.x) / natural.x, std::abs(pixelSize.y) / natural.y);
    // A request beyond the largest raster is served by the largest raster, not rasterised again.
    const float longest = std::max(natural.x, natural.y);
    if (longest * scale > kLargestRaster) scale = kLargestRaster / longest;
    entry.largestThisFrame = std::max(entry.largestThisFrame, scale);
    if (!Loaded(entry.texture) || scale > entry.rasterScale * growBeyond_) Rasterise(entry, scale);
    entry.texture.size_ = natural;
    return Loaded(entry.texture) ? &entry.texture : nullptr;
}

const Texture* TextureCache::Generated(std::uint64_t id, std::uint64_t version, const std::function<Bitmap()>& make,
                                       std::int64_t frame) {
    auto [it, fresh] = generated_.try_emplace(id);
    GeneratedEntry& entry = it->second;
    entry.lastUsed = frame;
    if (fresh || entry.version != version || !Loaded(entry.texture)) {
        entry.version = version;
        const Bitmap pixels = make();
        if (!Upload(entry.texture, pixels)) {
            Release(entry.texture);
            return nullptr;
        }
        entry.texture.size_ = {static_cast<float>(pixels.width), static_cast<float>(pixels.height)};
        ++stats_.generated;
    }
    return &entry.texture;
}

void TextureCache::EndFrame(std::int64_t frame) {
    for (auto& [path, entry] : sprites_) {
        if (entry.sprite == nullptr || entry.sprite->kind() != SpriteKind::Vector || entry.lastUsed != frame) continue;
        if (keepPixels_) {
            const Vec2 largest = entry.largestPixels;
            const auto w = static_cast<float>(entry.texture.rasterWidth_),
                       h = static_cast<float>(entry.texture.rasterHeight_);
            if (largest.x > 0 && largest.y > 0 && (largest.x < w * shrinkBelow_ || largest.y < h * shrinkBelow_))
                RasteriseAt(entry, largest);
            continue;
        }
        if (entry.largestThisFrame > 0 && entry.largestThisFrame < entry.rasterScale * shrinkBelow_)
            Rasterise(entry, entry.largestThisFrame);
    }
    std::erase_if(generated_, [&](const auto& item) {
        if (frame - item.second.lastUsed <= kForgetAfterFrames) return false;
        Release(item.second.texture);
        return true;
    });
}

void TextureCache::DropUndrawn(std::int64_t frame) {
    std::erase_if(sprites_, [&](const auto& item) {
        if (item.second.lastUsed >= frame) return false;
        Release(item.second.texture);
        return true;
    });
}

}  // namespace qb
