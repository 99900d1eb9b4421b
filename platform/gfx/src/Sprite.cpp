#include "platform/gfx/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/ReadFile.h"
#include "platform/gfx/src/RasterDiskCache.h"
#include "platform/gfx/src/SdlSupport.h"

namespace qb {
namespace {

// A whole number of pixels written as digits only (SDL_image's nanosvg reads unit-less lengths as pixels).
// Any number of digits: a huge size is still a size, and reading it costs no raster.
std::optional<float> PlainPixels(std::string_view tag, std::string_view name) {
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t from = at + key.size(), end = tag.find('"', from);
    if (end == std::string_view::npos || end == from) return std::nullopt;
    double value = 0;
    for (std::size_t i = from; i < end; ++i) {
        if (tag[i] < '0' || tag[i] > '9') return std::nullopt;
        value = std::min(value * 10 + (tag[i] - '0'), 1e12);
    }
    if (value <= 0) return std::nullopt;
    return static_cast<float>(value);
}

// A length with a unit SDL_image's nanosvg knows, at its 96 pixels an inch, roughly: used only to
// tell whether a raster at the natural size would be too large to make just to learn that size.
std::optional<double> RoughPixels(std::string_view tag, std::string_view name) {
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t from = at + key.size(), end = tag.find('"', from);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string text(tag.substr(from, end - from));
    char* rest = nullptr;
    const double number = std::strtod(text.c_str(), &rest);
    if (rest == text.c_str() || !std::isfinite(number)) return std::nullopt;
    const std::string_view unit(rest);
    static constexpr std::pair<std::string_view, double> kUnits[] = {{"", 1},    {"px", 1},         {"pt", 96.0 / 72},
                                                                     {"pc", 16}, {"mm", 96 / 25.4}, {"cm", 96 / 2.54},
                                                                     {"in", 96}};
    for (const auto& [name_, factor] : kUnits)
        if (unit == name_) return number * factor;
    return std::nullopt;
}

// Beyond this many pixels a side, a size is not learnt by rasterising at it on the loop.
constexpr double kLargestProbe = 1024;

}  // namespace

std::optional<Vec2> DeclaredSize(std::string_view svg) {
    const std::size_t open = svg.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = svg.substr(open, close - open);
    const auto width = PlainPixels(tag, "width"), height = PlainPixels(tag, "height");
    if (!width || !height) return std::nullopt;
    return Vec2{*width, *height};
}

std::shared_ptr<Sprite> Sprite::Load(const std::filesystem::path& file, std::string_view path) {
    EnsureImageCodecs();
    auto sprite = std::make_shared<Sprite>();
    sprite->path_ = std::string(path);
    if (file.extension() == ".svg") {
        auto text = ReadText(file.string());
        if (!text) return nullptr;
        sprite->svg_ = std::move(text.Value());
        sprite->kind_ = SpriteKind::Vector;
        sprite->contentHash_ = ContentHash(sprite->svg_);
        // The declared size from the root element when it is given in plain pixels; otherwise one raster
        // at the declared size tells us that size (and that the file parses).
        if (const auto declared = DeclaredSize(sprite->svg_)) {
            sprite->size_ = *declared;
            return sprite;
        }
        // A root that asks for more than a probe's size (a width of "12000px", say) is taken at its word,
        // bounded as every raster is when it is drawn; rasterising it here would cost seconds and gigabytes.
        const std::size_t open = sprite->svg_.find("<svg");
        const std::size_t close = open == std::string::npos ? open : sprite->svg_.find('>', open);
        if (close != std::string::npos) {
            const std::string_view tag = std::string_view(sprite->svg_).substr(open, close - open);
            const auto w = RoughPixels(tag, "width"), h = RoughPixels(tag, "height");
            if (w && h && *w > 0 && *h > 0 && std::max(*w, *h) > kLargestProbe) {
                sprite->size_ = {static_cast<float>(std::min(*w, 1e12)), static_cast<float>(std::min(*h, 1e12))};
                return sprite;
            }
        }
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
    const RasterPixels size = RasterSize(scale);
    return RasteriseSized(size.width, size.height);
}

RasterPixels Sprite::RasterSize(float scale) const {
    return {std::max(1, static_cast<int>(std::ceil(size_.x * scale))),
            std::max(1, static_cast<int>(std::ceil(size_.y * scale)))};
}

Bitmap Sprite::RasteriseSized(int width, int height) const {
    if (kind_ == SpriteKind::Pixels) return pixels_;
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
