#pragma once
// The boxes a frame changed in, merged into a few rectangles to redraw and send: overlapping or
// touching boxes join, and while there are more than `maxBoxes` the pair that wastes the fewest
// pixels joins. Every pixel of every input box stays inside the result.
#include <vector>

#include "platform/gfx/RenderTarget.h"

namespace qb {

[[nodiscard]] std::vector<PixelBox> MergeDamage(const std::vector<PixelBox>& boxes, std::size_t maxBoxes);

// The smallest box holding both.
PixelBox Union(const PixelBox& a, const PixelBox& b);
PixelBox Intersection(const PixelBox& a, const PixelBox& b);

}  // namespace qb
