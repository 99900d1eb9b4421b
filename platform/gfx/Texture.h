#pragma once
// A picture that the renderer can draw: a sprite's raster or a text's raster, uploaded to the
// renderer of the current target. Textures belong to the renderer's caches; components keep only the
// pointer they got for the current frame.
#include "platform/core/Math.h"

struct SDL_Texture;

namespace qb {

class Texture {
public:
    // The image's own size in pixels (an SVG's declared size, a PNG's pixel size, a text's raster).
    Vec2 size() const { return size_; }
    int rasterWidth() const { return rasterWidth_; }
    int rasterHeight() const { return rasterHeight_; }
    SDL_Texture* handle() const { return handle_; }

private:
    friend class TextureCache;
    Vec2 size_{};
    int rasterWidth_ = 0;
    int rasterHeight_ = 0;
    SDL_Texture* handle_ = nullptr;
};

}  // namespace qb
