#include "platform/gfx/src/Damage.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace qb {
namespace {

// More boxes than this are joined: each one is a pass over the frame's quads.
constexpr std::size_t kMostDamageBoxes = 32;
// How far ahead the comparison looks for a quad that moved along the list (others came or went before it).
constexpr std::size_t kLookAhead = 8;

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

bool DrawnQuad::operator==(const DrawnQuad& o) const {
    for (int i = 0; i < 4; ++i)
        if (corners[i].x != o.corners[i].x || corners[i].y != o.corners[i].y) return false;
    return texture == o.texture && serial == o.serial && uv.x == o.uv.x && uv.y == o.uv.y && uv.width == o.uv.width &&
           uv.height == o.uv.height && tint == o.tint && clip == o.clip;
}

void Damage::BeginFrame() {
    std::swap(drawn_, lastDrawn_);
    drawn_.clear();
}

void Damage::EndFrame(const FrameGround& ground) {
    whole_ = !ended_ || !(ground == ground_);
    FrameGround tinted = ground_;
    tinted.background = ground.background;
    wholeForBackground_ = whole_ && ended_ && tinted == ground;
    if (whole_) {
        boxes_.assign(1, PixelBox{0, 0, ground.width, ground.height});
        differs_ = true;
    } else {
        boxes_ = MergeDamage(ChangedBoxes(), kMostDamageBoxes);
    }
    ended_ = true;
    ground_ = ground;
}

// Compares this frame's quads with the last frame's: a common prefix and suffix are the same on
// screen; what differs between them (in either frame) is damaged. A pixel outside every damaged box
// is covered by the same quads in the same order in both frames, so it is what it was.
std::vector<PixelBox> Damage::ChangedBoxes() {
    const std::size_t n = drawn_.size(), m = lastDrawn_.size();
    std::size_t prefix = 0;
    while (prefix < n && prefix < m && drawn_[prefix] == lastDrawn_[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < n - prefix && suffix < m - prefix && drawn_[n - 1 - suffix] == lastDrawn_[m - 1 - suffix]) ++suffix;
    differs_ = prefix + suffix < n || prefix + suffix < m;
    std::vector<PixelBox> boxes;
    if (n == m) {
        // The same number of quads between: each one against its counterpart, so a quad that moved
        // damages only its old and new places, not everything drawn after it.
        for (std::size_t i = prefix; i < n - suffix; ++i) {
            if (drawn_[i] == lastDrawn_[i]) continue;
            boxes.push_back(drawn_[i].bounds);
            boxes.push_back(lastDrawn_[i].bounds);
        }
        return boxes;
    }
    // Quads came or went (a particle born or gone): pair the rest up in order, looking a few quads
    // ahead for the next match; what pairs with nothing is damaged. Paired quads are equal and keep
    // their order, so a pixel covered only by paired quads is unchanged.
    std::size_t i = prefix, j = prefix;
    const std::size_t endNew = n - suffix, endOld = m - suffix;
    while (i < endNew && j < endOld) {
        if (drawn_[i] == lastDrawn_[j]) {
            ++i;
            ++j;
            continue;
        }
        std::size_t skipNew = 0, skipOld = 0;
        for (std::size_t k = 1; k <= kLookAhead && skipNew + skipOld == 0; ++k) {
            if (i + k < endNew && drawn_[i + k] == lastDrawn_[j]) skipNew = k;
            else if (j + k < endOld && drawn_[i] == lastDrawn_[j + k]) skipOld = k;
        }
        if (skipNew + skipOld == 0) skipNew = skipOld = 1;  // both changed in place
        for (; skipNew > 0; --skipNew) boxes.push_back(drawn_[i++].bounds);
        for (; skipOld > 0; --skipOld) boxes.push_back(lastDrawn_[j++].bounds);
    }
    for (; i < endNew; ++i) boxes.push_back(drawn_[i].bounds);
    for (; j < endOld; ++j) boxes.push_back(lastDrawn_[j].bounds);
    return boxes;
}

}  // namespace qb
