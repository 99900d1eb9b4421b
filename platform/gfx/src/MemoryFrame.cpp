/*
 * Redraws a frame straight in a surface's memory. FillDamage goes through the changed boxes and
 * has FillQuads paint the recorded quads again inside each, in the order they were drawn.
 * FirstFillFault checks a frame against a full redraw, and ReadFrame copies a block out as RGBA.
 * FrameOf and FillDamage treat pixels as 32-bit words, so WordSurface has to hold for the surface
 * first.
 */
#include "platform/gfx/src/MemoryFrame.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/gfx/Texture.h"
#include "platform/gfx/src/Damage.h"

namespace qb {

// Both formats take 32 bits a pixel, so rows can be indexed as words. A surface that must be
// locked is refused because its pixels may be touched only between lock and unlock.
bool WordSurface(const SDL_Surface* surface) {
    if (surface == nullptr || SDL_MUSTLOCK(surface)) return false;
    const Uint32 f = surface->format->format;
    return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888;
}

FramePixels FrameOf(SDL_Surface* surface, const RenderTarget& target) {
    // The pitch counts bytes, the stride words. The frame is cut to the surface: on a surface 800
    // wide, a target 750 wide starting at column 100 keeps 700 columns.
    const int stride = surface->pitch / 4;
    const int left = std::clamp(target.frameLeft(), 0, surface->w), top = std::clamp(target.frameTop(), 0, surface->h);
    return {static_cast<std::uint32_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(top) * stride + left,
            std::min(target.width(), surface->w - left), std::min(target.height(), surface->h - top), stride};
}

void FillDamage(SDL_Surface& surface, const FramePixels& frame, const Damage& damage, std::uint32_t clear) {
    const bool whole = damage.whole();
    // Here the clear covers the entire surface, so the loop below skips its own and only paints.
    if (whole) {
        FillBox({static_cast<std::uint32_t*>(surface.pixels), surface.w, surface.h, surface.pitch / 4},
                {0, 0, surface.w, surface.h}, clear);
    }
    for (const PixelBox& box : damage.boxes()) {
        // The clear comes before the quads: without it the last frame's pixels would stay wherever
        // no quad covers them now.
        if (!whole) FillBox(frame, box, clear);
        FillQuads(frame, damage.quads(), box);
    }
}

void FillQuads(const FramePixels& frame, const std::vector<DrawnQuad>& quads, const PixelBox& box) {
    for (const DrawnQuad& q : quads) {
        if (Intersection(q.bounds, box).empty()) continue;
        RasterQuad raster;
        for (int i = 0; i < 4; ++i) raster.corners[i] = q.corners[i];
        raster.uv = q.uv;
        raster.tint = q.tint;
        // Declared outside the branch because raster keeps only its address, which must stay valid
        // until FillQuadPart returns. A quad without a texture leaves raster.picture as it was
        // constructed.
        PictureView picture;
        if (q.texture != nullptr) {
            picture = {q.texture->pixels().data(), q.texture->rasterWidth(), q.texture->rasterHeight()};
            raster.picture = &picture;
        }
        FillQuadPart(frame, raster, q.clip, box);
    }
}

std::optional<std::string> FirstFillFault(const FramePixels& frame, const std::vector<DrawnQuad>& quads,
                                          std::uint32_t clear) {
    std::vector<std::uint32_t> whole(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height),
                                     clear);
    const FramePixels aside{whole.data(), frame.width, frame.height, frame.width};
    FillQuads(aside, quads, {0, 0, frame.width, frame.height});
    for (int y = 0; y < frame.height; ++y) {
        const std::uint32_t* drawn = frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.stride;
        const std::uint32_t* full = aside.pixels + static_cast<std::ptrdiff_t>(y) * aside.stride;
        for (int x = 0; x < frame.width; ++x) {
            if (drawn[x] == full[x]) continue;
            char text[128];
            std::snprintf(text, sizeof text, "pixel (%d, %d) from the top: %08x drawn, %08x in a full redraw", x, y,
                          drawn[x], full[x]);
            return std::string(text);
        }
    }
    return std::nullopt;
}

Bitmap ReadFrame(SDL_Surface* surface, const RenderTarget& target, int x0, int y0, int x1, int y1) {
    if (!WordSurface(surface)) return {};
    const FramePixels frame = FrameOf(surface, target);
    if (x1 > frame.width || y1 > frame.height) return {};
    const int fh = target.height();
    Bitmap out(x1 - x0, y1 - y0);
    // A window surface without alpha shows every pixel opaque, whatever its top byte holds.
    const bool alpha = surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    std::uint8_t* to = out.rgba.data();
    // For a target 600 high, y0 = 0 and y1 = 10 read rows 590 to 599, the bottom ten.
    for (int y = fh - y1; y < fh - y0; ++y) {  // lower-left origin to rows from the top
        const std::uint32_t* row = frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.stride;
        for (int x = x0; x < x1; ++x, to += 4) {
            const std::uint32_t word = row[x];
            to[0] = static_cast<std::uint8_t>(word >> 16);
            to[1] = static_cast<std::uint8_t>(word >> 8);
            to[2] = static_cast<std::uint8_t>(word);
            to[3] = alpha ? static_cast<std::uint8_t>(word >> 24) : 255;
        }
    }
    return out;
}

}  // namespace qb
