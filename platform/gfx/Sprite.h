#pragma once
// A sprite resource: an image file found by resource path under the asset root, SVG first, then PNG.
// Vector sprites keep their SVG text and are rasterised at the size they are drawn at (see the
// renderer's texture cache); bitmap sprites keep their decoded pixels.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/Resources.h"
#include "platform/core/Math.h"
#include "platform/gfx/Bitmap.h"

namespace qb {

enum class SpriteKind { Vector, Pixels };

struct RasterPixels {
    int width = 0;
    int height = 0;
};

class Sprite {
public:
    SpriteKind kind() const { return kind_; }
    const std::string& path() const { return path_; }  // the resource path it was loaded by
    Vec2 size() const { return size_; }                // own size in pixels (an SVG's declared size)

    // Vector sprites: a raster at `scale` times the declared size (aspect kept); pixel sprites: their
    // pixels (scale ignored).
    [[nodiscard]] Bitmap Rasterise(float scale) const;
    // The pixel size Rasterise(scale) makes, and a vector raster of exactly that size. Both may be called
    // from any thread: a loaded sprite does not change.
    [[nodiscard]] RasterPixels RasterSize(float scale) const;
    [[nodiscard]] Bitmap RasteriseSized(int width, int height) const;
    // The pixel size RasteriseSized(width, height) makes (the aspect kept, rounded up).
    [[nodiscard]] RasterPixels SizedPixels(int width, int height) const;
    // Rows [row0, row0 + rows) of RasteriseSized(width, height), made on their own, so that a large
    // raster can be made in bands side by side; empty when the root does not allow it. It does when it
    // has a viewBox that its size scales evenly and no preserveAspectRatio (as tools/make-art writes).
    [[nodiscard]] bool CanRasteriseInRows() const { return rowsBox_.has_value(); }
    [[nodiscard]] Bitmap RasteriseRows(int width, int height, int row0, int rows) const;
    const Bitmap& pixels() const { return pixels_; }
    // How much of each edge, in the sprite's own size units, is drawn unstretched when the sprite
    // covers a rectangle of another shape (a panel's round corners and its rim): "data-border" on an
    // SVG's root. 0: the whole picture stretches.
    float border() const { return border_; }
    // Vector sprites: a hash of the SVG file's bytes (the key of its kept rasters).
    std::uint64_t contentHash() const { return contentHash_; }

    // Reads one file; null when it is not a readable image.
    [[nodiscard]] static std::shared_ptr<Sprite> Load(const std::filesystem::path& file, std::string_view path);
    // Pixels rasterised by Load since start to learn sizes and that files parse (loads run on any thread).
    [[nodiscard]] static std::int64_t ProbePixels();

private:
    SpriteKind kind_ = SpriteKind::Pixels;
    std::string path_;
    Vec2 size_{};
    std::string svg_;
    // For RasteriseRows: the viewBox, and the file with its root's size and viewBox left out, split
    // where they go back in.
    struct RowsBox {
        double x = 0, y = 0, width = 0, height = 0;
        std::string before, after;
    };
    std::optional<RowsBox> rowsBox_;
    float border_ = 0;
    void ReadRoot();  // rowsBox_ and border_ from the root element
    std::uint64_t contentHash_ = 0;
    Bitmap pixels_;
};

// The width and height of an SVG's root element when both are whole pixels written as digits (as
// tools/make-art writes them): the size a raster at scale 1 has, without rasterising.
[[nodiscard]] std::optional<Vec2> DeclaredSize(std::string_view svg);

// The size SDL_image gives a raster of `svg` at scale 1, read from the root element's width, height
// (any unit) and viewBox without rasterising; none when the root gives no size and the drawing's own
// extent would decide it.
[[nodiscard]] std::optional<Vec2> NaturalSize(std::string_view svg);

// Teaches `resources` to load sprites (".svg", then ".png"); harmless when done twice.
void InstallSpriteLoader(Resources& resources);

}  // namespace qb
