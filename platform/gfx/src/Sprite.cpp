#include "platform/gfx/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <atomic>
#include <cstdio>
#include <cctype>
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

// The value of attribute `name` in a root element's text, when it has one.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const bool starts = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t');
        const std::size_t eq = at + name.size();
        if (!starts || eq + 1 >= tag.size() || tag[eq] != '=' || (tag[eq + 1] != '"' && tag[eq + 1] != '\'')) continue;
        const std::size_t end = tag.find(tag[eq + 1], eq + 2);
        if (end == std::string_view::npos) return std::nullopt;
        return tag.substr(eq + 2, end - eq - 2);
    }
    return std::nullopt;
}

// A number as nanosvg reads one (sign, digits, fraction, exponent) at the start of `text`; the rest is
// left in `text`.
std::optional<double> LeadingNumber(std::string_view& text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digits = i;
    while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) != 0 || text[i] == '.')) ++i;
    if (i == digits) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) != 0) {
            i = j;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0) ++i;
        }
    }
    const std::string number(text.substr(0, i));
    char* rest = nullptr;
    const double value = std::strtod(number.c_str(), &rest);
    if (rest == number.c_str() || !std::isfinite(value)) return std::nullopt;
    text.remove_prefix(i);
    return value;
}

// A root width or height in pixels as SDL_image's nanosvg takes it, at 96 pixels an inch: 0 when it
// gives none (missing, unreadable, or relative: em, ex and % of nothing come out as 0 there too).
double RootLength(std::string_view tag, std::string_view name) {
    std::optional<std::string_view> text = Attribute(tag, name);
    if (!text) return 0;
    const std::optional<double> number = LeadingNumber(*text);
    if (!number || !(*number > 0)) return 0;
    static constexpr std::pair<std::string_view, double> kUnits[] = {{"px", 1},         {"pt", 96.0 / 72}, {"pc", 16},
                                                                     {"mm", 96 / 25.4}, {"cm", 96 / 2.54}, {"in", 96},
                                                                     {"em", 0},         {"ex", 0},         {"%", 0}};
    for (const auto& [unit, factor] : kUnits)
        if (text->starts_with(unit)) return *number * factor;
    return *number;  // user units, which are pixels (nanosvg knows units in lower case only)
}

// The viewBox's four numbers, as many as are given.
std::array<double, 4> ViewBox(std::string_view tag, int* given = nullptr) {
    std::array<double, 4> values{0, 0, 0, 0};
    int count = 0;
    if (std::optional<std::string_view> text = Attribute(tag, "viewBox")) {
        for (double& v : values) {
            while (!text->empty() && (text->front() == ' ' || text->front() == ',' || text->front() == '%'))
                text->remove_prefix(1);
            const std::optional<double> number = LeadingNumber(*text);
            if (!number) break;
            v = *number;
            ++count;
        }
    }
    if (given != nullptr) *given = count;
    return values;
}

// The viewBox's width and height, each 0 when not given as a positive number.
std::pair<double, double> ViewBoxSize(std::string_view tag) {
    const std::array<double, 4> box = ViewBox(tag);
    return {std::max(box[2], 0.0), std::max(box[3], 0.0)};
}

// `tag` without attribute `name` (its first occurrence).
std::string WithoutAttribute(std::string tag, std::string_view name) {
    const std::optional<std::string_view> value = Attribute(tag, name);
    if (!value) return tag;
    const std::size_t valueAt = static_cast<std::size_t>(value->data() - tag.data());
    const std::size_t from = valueAt - name.size() - 2, to = valueAt + value->size() + 1;
    tag.erase(from, to - from);
    return tag;
}

std::string Number(double v) {
    // What to_chars writes in its general format at 10 digits; the browser's library has no floating to_chars.
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%.10g", v);
    return n > 0 && n < static_cast<int>(sizeof buffer) ? std::string(buffer, static_cast<std::size_t>(n))
                                                        : std::string("0");
}

std::atomic<std::int64_t> probePixels{0};

// Beyond this many pixels a side, a size is not learnt by rasterising at it on the loop.
constexpr double kLargestProbe = 1024;
// A root that gives no size (nanosvg then takes the drawing's own extent, which only a raster tells)
// is rasterised once fitted into a square this many pixels a side, and takes that fitted size.
constexpr int kSizelessProbe = 512;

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

std::optional<Vec2> NaturalSize(std::string_view svg) {
    const std::size_t open = svg.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = svg.substr(open, close - open);
    const auto [boxWidth, boxHeight] = ViewBoxSize(tag);
    double width = RootLength(tag, "width"), height = RootLength(tag, "height");
    if (width <= 0) width = boxWidth;
    if (height <= 0) height = boxHeight;
    if (!(width > 0) || !(height > 0)) return std::nullopt;
    // SDL_image rounds a fractional size up to whole pixels.
    return Vec2{static_cast<float>(std::ceil(std::min(width, 1e12))),
                static_cast<float>(std::ceil(std::min(height, 1e12)))};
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
        // The declared size from the root element when it is given in plain pixels.
        if (const auto declared = DeclaredSize(sprite->svg_)) {
            sprite->size_ = *declared;
            sprite->ReadRoot();
            return sprite;
        }
        // Otherwise the size comes from the root's width, height and viewBox in whatever units. One that
        // asks for more than a probe's size (a width of "12000px", a viewBox of 10^8) is taken at its
        // word, bounded as every raster is when it is drawn: rasterising it here would cost seconds and
        // gigabytes. A smaller one is rasterised once at it, which also tells that the file parses; that
        // raster is asked for at the size read, so a root that reads otherwise to SDL_image costs no more.
        const std::optional<Vec2> natural = NaturalSize(sprite->svg_);
        if (natural && std::max(natural->x, natural->y) > kLargestProbe) {
            sprite->size_ = *natural;
            sprite->ReadRoot();
            return sprite;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(sprite->svg_.data(), static_cast<int>(sprite->svg_.size()));
        const int probeWidth = natural ? static_cast<int>(natural->x) : kSizelessProbe;
        const int probeHeight = natural ? static_cast<int>(natural->y) : kSizelessProbe;
        SDL_Surface* probe = IMG_LoadSizedSVG_RW(rw, probeWidth, probeHeight);
        SDL_RWclose(rw);
        if (probe == nullptr) return nullptr;
        probePixels += std::int64_t{probe->w} * probe->h;
        sprite->size_ = natural ? *natural : Vec2{static_cast<float>(probe->w), static_cast<float>(probe->h)};
        SDL_FreeSurface(probe);
        sprite->ReadRoot();
        return sprite;
    }
    sprite->pixels_ = LoadBitmap(file.string());
    if (sprite->pixels_.empty()) return nullptr;
    sprite->kind_ = SpriteKind::Pixels;
    sprite->size_ = {static_cast<float>(sprite->pixels_.width), static_cast<float>(sprite->pixels_.height)};
    return sprite;
}

std::int64_t Sprite::ProbePixels() { return probePixels; }

void Sprite::ReadRoot() {
    const std::size_t open = svg_.find("<svg");
    const std::size_t close = open == std::string::npos ? open : svg_.find('>', open);
    if (close == std::string::npos || !(size_.x > 0) || !(size_.y > 0)) return;
    const std::string_view tag = std::string_view(svg_).substr(open, close - open);
    if (std::optional<std::string_view> text = Attribute(tag, "data-border")) {
        // More than half the picture would leave less than no middle: such a border is not taken.
        const std::optional<double> border = LeadingNumber(*text);
        if (border && *border > 0 && *border * 2 <= std::min(size_.x, size_.y)) border_ = static_cast<float>(*border);
    }
    int given = 0;
    const std::array<double, 4> box = ViewBox(tag, &given);
    if (given != 4 || !(box[2] > 0) || !(box[3] > 0) || Attribute(tag, "preserveAspectRatio")) return;
    // Only a size that scales the viewBox the same both ways: no centring in it to reproduce.
    const double sx = size_.x / box[2], sy = size_.y / box[3];
    if (std::abs(sx - sy) > 1e-6 * std::max(sx, sy)) return;
    std::string rest(tag.substr(4));
    for (std::string_view name : {"width", "height", "viewBox"}) rest = WithoutAttribute(std::move(rest), name);
    rowsBox_ = RowsBox{box[0], box[1], box[2], box[3], svg_.substr(0, open) + "<svg" + rest, svg_.substr(close)};
}

RasterPixels Sprite::SizedPixels(int width, int height) const {
    if (kind_ == SpriteKind::Pixels || !(size_.x > 0) || !(size_.y > 0)) return {width, height};
    // As SDL_image sizes it: the scale that fits both, the size rounded up.
    const float scale = std::min(static_cast<float>(width) / size_.x, static_cast<float>(height) / size_.y);
    return {static_cast<int>(std::ceil(size_.x * scale)), static_cast<int>(std::ceil(size_.y * scale))};
}

Bitmap Sprite::RasteriseRows(int width, int height, int row0, int rows) const {
    if (!rowsBox_ || rows < 1) return {};
    const RasterPixels full = SizedPixels(width, height);
    const double scale = std::min(static_cast<double>(width) / size_.x, static_cast<double>(height) / size_.y);
    const double pixelsPerUnit = scale * size_.x / rowsBox_->width;
    // The same picture in a frame of the band's height: the viewBox keeps the whole raster's size (what
    // lengths in percent refer to) moved down to the band, and is sliced, not fitted, into the frame.
    const std::string band = rowsBox_->before + " width=\"" + std::to_string(full.width) + "\" height=\"" +
                             std::to_string(rows) + "\" viewBox=\"" + Number(rowsBox_->x) + " " +
                             Number(rowsBox_->y + row0 / pixelsPerUnit) + " " + Number(full.width / pixelsPerUnit) +
                             " " + Number(full.height / pixelsPerUnit) + "\" preserveAspectRatio=\"xMinYMin slice\"" +
                             rowsBox_->after;
    SDL_RWops* rw = SDL_RWFromConstMem(band.data(), static_cast<int>(band.size()));
    SDL_Surface* raster = IMG_LoadSizedSVG_RW(rw, full.width, rows);
    SDL_RWclose(rw);
    Bitmap out = BitmapFromSurface(raster);
    if (raster != nullptr) SDL_FreeSurface(raster);
    return out;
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
