#pragma once
// Layout placement of a user-interface element, in layout units of its canvas.
//
// The element's anchors are a rectangle in the parent's normalised space (anchorMin..anchorMax), its
// pivot is a point in its own normalised space. With the parent rectangle P:
//   anchor rectangle A   = P.min + P.size * anchorMin .. P.min + P.size * anchorMax
//   own size             = A.size + sizeDelta
//   reference point      = A.min + A.size * pivot
//   local position (x,y) = reference point + anchoredPosition     (the pivot's place in parent space)
//   rect (own space)     = (-pivot * size, size)
//   offsetMin            = anchoredPosition - sizeDelta * pivot         (lower-left corner vs A.min)
//   offsetMax            = anchoredPosition + sizeDelta * (1 - pivot)   (upper-right corner vs A.max)
// Setting an offset moves that corner only; setting sizeDelta keeps the pivot in place; setting the pivot
// keeps anchoredPosition, so the rectangle moves around the fixed pivot point.
// A parent without a rectangle counts as a zero-size rectangle at its origin.
#include "platform/core/Transform.h"

namespace qb {

class RectTransform : public Transform {
public:
    using Transform::Transform;
    RectTransform* AsRect() override { return this; }

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
    void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
    void SetPivot(Vec2 v) { pivot_ = v; }
    void SetAnchoredPosition(Vec2 v) { anchoredPosition_ = v; }
    void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }

    Vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_.Scale(pivot_); }
    Vec2 offsetMax() const { return anchoredPosition_ + sizeDelta_.Scale(Vec2{1, 1} - pivot_); }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // Size along one axis, keeping the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(bool vertical, float size);

    Vec3 localPosition() const override;
    void SetLocalPosition(Vec3 p) override;

    Rect ParentRect() const;  // the parent's rect in the parent's own space
    Rect rect() const;        // own rectangle in own space (pivot at the origin)
    Vec2 size() const { return rect().Size(); }
    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec3 out[4]) const;

private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};
};

}  // namespace qb
