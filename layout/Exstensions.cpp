/*
 * Translates preset numbers into anchor and pivot coordinates by table lookup and applies them to
 * a rectangle.
 */
#include "layout/Exstensions.h"

#include <array>

#include "platform/core/RectTransform.h"

namespace qb {
namespace {

struct AnchorPair {
    Vec2 min, max;
};

// Indexed by the Anchors value, so rows must keep the enum's order. Equal min and max pin the
// element to a point; differing ones span the parent, as StretchTop (row 9) runs from x 0 to 1 at
// y 1.
constexpr std::array<AnchorPair, 16> kAnchors{{
    {{0, 1}, {0, 1}},
    {{0.5f, 1}, {0.5f, 1}},
    {{1, 1}, {1, 1}},
    {{0, 0.5f}, {0, 0.5f}},
    {{0.5f, 0.5f}, {0.5f, 0.5f}},
    {{1, 0.5f}, {1, 0.5f}},
    {{0, 0}, {0, 0}},
    {{0.5f, 0}, {0.5f, 0}},
    {{1, 0}, {1, 0}},
    {{0, 1}, {1, 1}},
    {{0, 0.5f}, {1, 0.5f}},
    {{0, 0}, {1, 0}},
    {{0, 0}, {0, 1}},
    {{0.5f, 0}, {0.5f, 1}},
    {{1, 0}, {1, 1}},
    {{0, 0}, {1, 1}},
}};

// Row order must match Pivot in the same way.
constexpr std::array<Vec2, 9> kPivots{{
    {0, 1},
    {0.5f, 1},
    {1, 1},
    {0, 0.5f},
    {0.5f, 0.5f},
    {1, 0.5f},
    {0, 0},
    {0.5f, 0},
    {1, 0},
}};

}  // namespace

void Exstensions::SetAnchors(RectTransform& rect, Anchors anchors) {
    const auto i = static_cast<std::int32_t>(anchors);
    if (i < 0 || i >= static_cast<std::int32_t>(kAnchors.size())) return;
    rect.SetAnchorMin(kAnchors[static_cast<std::size_t>(i)].min);
    rect.SetAnchorMax(kAnchors[static_cast<std::size_t>(i)].max);
}

void Exstensions::SetPivot(RectTransform& rect, Pivot pivot) {
    const auto i = static_cast<std::int32_t>(pivot);
    if (i < 0 || i >= static_cast<std::int32_t>(kPivots.size())) return;
    rect.SetPivot(kPivots[static_cast<std::size_t>(i)]);
}

}  // namespace qb
