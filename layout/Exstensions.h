#pragma once
// Named anchor and pivot presets for interface elements. The layout components re-anchor their
// elements at run time through these two calls; nothing else of the element is touched, so whatever
// the layout makes of the unchanged offsets with the new anchors or pivot is the result.
#include <cstdint>

namespace qb {

class RectTransform;

class Exstensions {
public:
    // Anchor rectangles in the parent's normalised space (x 0 left .. 1 right, y 0 bottom .. 1 top).
    enum class Anchors : std::int32_t {
        TopLeft,
        TopCenter,
        TopRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        BottomLeft,
        BottomCenter,
        BottomRight,
        StretchTop,
        StretchMiddle,
        StretchBottom,  // full width at one line
        StretchLeft,
        StretchCenter,
        StretchRight,  // full height at one line
        Stretch,
    };
    enum class Pivot : std::int32_t {
        TopLeft,
        TopCenter,
        TopRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        BottomLeft,
        BottomCenter,
        BottomRight,
    };

    // A value outside the presets (a stored number from elsewhere) changes nothing.
    static void SetAnchors(RectTransform& rect, Anchors anchors);
    static void SetPivot(RectTransform& rect, Pivot pivot);
};

}  // namespace qb
