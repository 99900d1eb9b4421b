#include "platform/gfx/src/Damage.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace qb {
namespace {

// Joining two boxes into one may redraw pixels neither needed; this many are cheaper than another
// pass over the frame's quads.
constexpr std::int64_t kFreePixels = 4096;

std::int64_t Area(const PixelBox& b) { return b.empty() ? 0 : std::int64_t{b.x1 - b.x0} * std::int64_t{b.y1 - b.y0}; }

// Pixels drawn needlessly when a and b are drawn as one box.
std::int64_t Waste(const PixelBox& a, const PixelBox& b) {
    return Area(Union(a, b)) - Area(a) - Area(b) + Area(Intersection(a, b));
}

void JoinCheapest(std::vector<PixelBox>& boxes) {
    std::size_t bestI = 0, bestJ = 1;
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const std::int64_t w = Waste(boxes[i], boxes[j]);
            if (w < best) {
                best = w;
                bestI = i;
                bestJ = j;
            }
        }
    }
    boxes[bestI] = Union(boxes[bestI], boxes[bestJ]);
    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bestJ));
}

}  // namespace

PixelBox Union(const PixelBox& a, const PixelBox& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

PixelBox Intersection(const PixelBox& a, const PixelBox& b) {
    const PixelBox r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    return r.empty() ? PixelBox{} : r;
}

std::vector<PixelBox> MergeDamage(const std::vector<PixelBox>& boxes, std::size_t maxBoxes) {
    maxBoxes = std::max<std::size_t>(1, maxBoxes);
    std::vector<PixelBox> out;
    for (PixelBox box : boxes) {
        if (box.empty()) continue;
        // A joined box may now reach others: keep joining until none is cheap.
        for (bool joined = true; joined;) {
            joined = false;
            for (std::size_t i = 0; i < out.size(); ++i) {
                if (Waste(out[i], box) > kFreePixels) continue;
                box = Union(out[i], box);
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
                joined = true;
                break;
            }
        }
        out.push_back(box);
        if (out.size() > 2 * maxBoxes) JoinCheapest(out);
    }
    while (out.size() > maxBoxes) JoinCheapest(out);
    return out;
}

}  // namespace qb
