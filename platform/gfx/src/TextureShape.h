#pragma once
// What the renderer learns about a picture when it is uploaded: a fresh content serial (so the frame's
// damage sees the change), whether every texel is opaque (no blending needed) and the box of texels
// that show at all (quads are trimmed to it, fully transparent ones skipped).
#include <cstdint>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Texture.h"

namespace qb {

// Call whenever `texture`'s pixels are replaced by `pixels` (8-bit RGBA, rows from the top).
void DescribeUpload(Texture& texture, const Bitmap& pixels);
// The same for pre-multiplied ARGB words (alpha in the top byte), `width` x `height`, rows from the top.
void DescribeUpload(Texture& texture, const std::vector<std::uint32_t>& words, int width, int height);

}  // namespace qb
