#pragma once
// Fills quads straight into a 32-bit frame in memory, for targets with no GPU behind them (SDL's
// software triangle filler is far too slow for a full frame of turned sprites).
//
// Frame words are ARGB8888 and hold what SDL's blend mode would leave there, so the result matches
// the SDL path: dst = src * srcA + dst * (1 - srcA) on every channel, alpha included. Pictures keep
// their colours pre-multiplied by alpha, which makes that one multiply per channel.
//
// A pixel is covered when its centre lies inside the quad (left and top edges in, right and bottom
// out), so quads sharing an edge (text strips, the two halves of a quad) neither overlap nor gap.
// Sampling is nearest: the texture cache rasterises vector sprites close to their drawn size.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/RenderTarget.h"  // PixelBox

namespace qb {

struct FramePixels {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int stride = 0;  // words per row
};

// Pre-multiplied ARGB words, rows from the top.
struct PictureView {
    const std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
};

struct RasterQuad {
    // In frame pixels (y down): the picture's lower-left, upper-left, upper-right, lower-right corners.
    Vec2 corners[4];
    Rect uv{0, 0, 1, 1};                   // normalised, v downwards from the picture's top row
    Color32 tint{};                        // multiplies the picture (or is the colour of a flat quad); straight alpha
    const PictureView* picture = nullptr;  // null: a flat quad of the tint
};

// The word for `c` with its colour channels multiplied by its alpha.
std::uint32_t PremultipliedArgb(Color32 c);
// `c` as stored unchanged (what a clear leaves in the frame).
std::uint32_t StraightArgb(Color32 c);

// `image` as pre-multiplied words at width x height; where the sizes differ each word is the mean of
// the box of texels it covers (no texel is dropped, as nearest sampling would).
std::vector<std::uint32_t> PremultipliedPicture(const Bitmap& image, int width, int height);
// Rows [y0, y1) of PremultipliedPicture(image, width, height) into `out` (width words a row, row y0
// first), for an image of sourceWidth x sourceHeight of which `band` holds the rows from `bandRow0` on:
// they must cover the source rows those output rows box down from (SourceRows).
void PremultipliedRows(const Bitmap& band, int bandRow0, int sourceHeight, int width, int height, int y0, int y1,
                       std::uint32_t* out);
// The source rows [first, last) that output rows [y0, y1) of a picture boxed from sourceHeight rows
// down to `height` are made from.
std::pair<int, int> SourceRows(int sourceHeight, int height, int y0, int y1);

// Sets every pixel of `box` (clipped to the frame) to `word`, no blending.
void FillBox(const FramePixels& frame, PixelBox box, std::uint32_t word);

// Blends `quad` into the frame inside `clip` (clipped to the frame too). Quads that are not
// parallelograms are filled as the two triangles (0, 1, 2) and (0, 2, 3), as the GPU path does.
void FillQuad(const FramePixels& frame, const RasterQuad& quad, PixelBox clip);
// The pixels of that fill that lie inside `limit`, each exactly as the whole fill leaves it: a damaged
// part of the frame is redrawn to what a full redraw would give.
void FillQuadPart(const FramePixels& frame, const RasterQuad& quad, PixelBox clip, PixelBox limit);

}  // namespace qb
