/*
 * Places a rectangle relative to its parent's rectangle. Size and local position are computed on
 * demand from the anchors, pivot, sizeDelta_ and anchoredPosition_, so a new parent size shows up
 * in the children without an update step. The setters work backwards from the wanted result to
 * those stored values.
 */
#include "platform/core/RectTransform.h"

namespace qb {

Rect RectTransform::ParentRect() const {
    Transform* p = parent();
    RectTransform* pr = p == nullptr ? nullptr : p->AsRect();
    return pr == nullptr ? Rect{} : pr->rect();
}

Rect RectTransform::rect() const {
    const Rect p = ParentRect();
    // Parent width 100, anchors 0.25 to 0.75 and sizeDelta 10 give a width of 60; with pivot 0.5,
    // x then starts at -30.
    const Vec2 size = p.Size().Scale(anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec3 RectTransform::localPosition() const {
    const Rect p = ParentRect();
    const Vec2 anchorMin = p.Min() + p.Size().Scale(anchorMin_);
    const Vec2 anchorSize = p.Size().Scale(anchorMax_ - anchorMin_);
    const Vec2 reference = anchorMin + anchorSize.Scale(pivot_);
    return {reference + anchoredPosition_, localPosition_.z};
}

void RectTransform::SetLocalPosition(Vec3 lp) {
    const Vec3 current = localPosition();
    // x and y are derived, so a move is stored as a change of the anchored position; z is stored
    // directly.
    anchoredPosition_ += lp.xy() - current.xy();
    localPosition_.z = lp.z;
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // The opposite corner is read before sizeDelta_ changes, as it is the one to keep in place.
    const Vec2 max = offsetMax();
    sizeDelta_ = max - v;
    anchoredPosition_ = v + sizeDelta_.Scale(pivot_);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 min = offsetMin();
    sizeDelta_ = v - min;
    anchoredPosition_ = min + sizeDelta_.Scale(pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(bool vertical, float size) {
    const Vec2 parentSize = ParentRect().Size();
    if (vertical) {
        sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    } else {
        sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    }
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    const Rect r = rect();
    const Affine m = WorldMatrix();
    // Corner order: minimum x and y, then maximum y, then both maximum, then maximum x with
    // minimum y.
    out[0] = m.Apply({r.x, r.y, 0});
    out[1] = m.Apply({r.x, r.y + r.height, 0});
    out[2] = m.Apply({r.x + r.width, r.y + r.height, 0});
    out[3] = m.Apply({r.x + r.width, r.y, 0});
}

}  // namespace qb
