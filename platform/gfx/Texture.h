#pragma once
// A picture that the renderer can draw: a sprite's raster or a text's raster, uploaded to the
// renderer of the current target (or, for a target in memory, kept as pre-multiplied ARGB words that
// the renderer fills quads from itself). Textures belong to the renderer's caches; components keep only the
// pointer they got for the current frame.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

struct SDL_Texture;

namespace qb {

struct Bitmap;

class Texture {
public:
    // The image's own size in pixels (an SVG's declared size, a PNG's pixel size, a text's raster).
    Vec2 size() const { return size_; }
    int rasterWidth() const { return rasterWidth_; }
    int rasterHeight() const { return rasterHeight_; }
    SDL_Texture* handle() const { return handle_; }  // null on targets in memory
    // Rows from the top, rasterWidth() words each; empty on targets that draw through SDL.
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }

    // Changes whenever the pixels are replaced; never the same for two different pictures in one
    // process, so a texture drawn again at a reused address still counts as changed.
    std::uint64_t serial() const { return serial_; }
    // Every texel fully opaque: drawn without blending on the GPU.
    bool opaque() const { return opaque_; }
    // The box of texels with any alpha (normalised, v downwards); empty for a fully transparent picture.
    Rect visible() const { return visible_; }
    bool transparent() const { return visible_.width <= 0 || visible_.height <= 0; }

private:
    friend class TextureCache;
    friend void DescribeUpload(Texture& texture, const Bitmap& pixels);
    friend void DescribeUpload(Texture& texture, const std::vector<std::uint32_t>& words, int width, int height);
    std::uint64_t serial_ = 0;
    bool opaque_ = false;
    Rect visible_{0, 0, 1, 1};
    Vec2 size_{};
    int rasterWidth_ = 0;
    int rasterHeight_ = 0;
    SDL_Texture* handle_ = nullptr;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace qb
