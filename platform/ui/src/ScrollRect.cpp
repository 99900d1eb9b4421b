/*
 * Scrolls a content rectangle under a viewport by drag, by wheel and by leftover speed, and
 * supplies a mask's clip corners. The drag and wheel handlers work out a wanted anchored position,
 * ask OffsetFor for the correction that keeps the viewport covered, and write the result through
 * SetContentPosition. Between events LateUpdate springs or coasts the content, or, during a drag,
 * measures its speed so that a release carries on from it. Edges are compared in the viewport's
 * local space.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/src/UiSpace.h"

namespace qb {
namespace {

// Pulling content past an edge moves it less and less (the view's size is the limit).
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // Pulled 100 units past the edge of a 200 unit view, this gives (1 - 1 / 1.275) * 200, about
    // 43.
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target`, as smooth following is usually written.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // A step that would pass the target lands exactly on it and loses its speed, so the content
    // does not swing to the other side.
    if ((target - current > 0) == (out > target)) {
        out = target;
        speed = 0;
    }
    return out;
}

RectTransform* RectOf(GameObject* o) { return o != nullptr ? o->rectTransform() : nullptr; }

// The reference lets one loop write either axis; it needs a mutable vector, hence the local copies
// such as `pv` and `vv`.
float& Axis(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

bool RectMask2D::ClipCorners(Vec3 out[4]) const {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) return false;
    rt->GetWorldCorners(out);
    return true;
}

void ScrollRect::OnDisable() {
    // A drag cut off here stays off: OnDrag does nothing until the next OnBeginDrag.
    dragging_ = false;
    velocity = {};
}

bool ScrollRect::PointerToViewport(const PointerEventData& data, Vec2& out) const {
    // With no usable viewport the element's own rectangle stands in; ViewBounds and ContentBounds
    // fall back the same way, so all three share one space.
    const RectTransform* view = RectOf(viewport) != nullptr ? RectOf(viewport) : rectTransform();
    if (view == nullptr) return false;
    out = view->InverseTransformPoint(ScreenToWorld(gameObject().scene(), data.position, data.pressEventCamera)).xy();
    return true;
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const RectTransform* view = RectOf(viewport) != nullptr ? RectOf(viewport) : rectTransform();
    if (view == nullptr) return {};
    const Rect r = view->rect();
    return {r.Min(), r.Max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    const RectTransform* view = RectOf(viewport) != nullptr ? RectOf(viewport) : rectTransform();
    const RectTransform* c = RectOf(content);
    if (view == nullptr || c == nullptr) return {};
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    // Starts inside out, so the first corner sets both ends. Taking all four corners keeps the box
    // right for rotated content.
    Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (const Vec3& w : corners) {
        const Vec2 p = view->InverseTransformPoint(w).xy();
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // Content smaller than the view counts as view-sized, grown around its pivot.
    const Bounds v = ViewBounds();
    const Vec2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        Vec2 viewSize = v.max - v.min, size = b.max - b.min;
        const float diff = Axis(viewSize, axis) - Axis(size, axis);
        if (diff > 0) {
            Vec2 pv = pivot;
            // Content 100 high in a view 300 high with pivot y 1 gets all 200 added below, so its
            // top edge is the one that is held.
            Axis(b.min, axis) -= diff * Axis(pv, axis);
            Axis(b.max, axis) += diff * (1 - Axis(pv, axis));
        }
    }
    return b;
}

Vec2 ScrollRect::OffsetFor(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted || RectOf(content) == nullptr) return offset;
    const Bounds v = ViewBounds();
    Bounds c = ContentBounds();
    c.min += delta;
    c.max += delta;
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        Bounds vv = v;
        // Content spanning 20 to 220 in a view from 0 to 100 gets -20. Since ContentBounds is at
        // least view-sized, both edges cannot fall short at once, and one correction is enough.
        if (Axis(c.min, axis) > Axis(vv.min, axis)) Axis(offset, axis) = Axis(vv.min, axis) - Axis(c.min, axis);
        else if (Axis(c.max, axis) < Axis(vv.max, axis)) Axis(offset, axis) = Axis(vv.max, axis) - Axis(c.max, axis);
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = RectOf(content);
    if (c == nullptr) return;
    Vec2 now = c->anchoredPosition();
    if (horizontal) now.x = p.x;
    if (vertical) now.y = p.y;
    c->SetAnchoredPosition(now);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    const RectTransform* c = RectOf(content);
    if (!IsActiveAndEnabled() || c == nullptr || !PointerToViewport(data, pointerStart_)) return;
    velocity = {};
    contentStart_ = c->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    Vec2 local;
    const RectTransform* c = RectOf(content);
    if (!dragging_ || !IsActiveAndEnabled() || c == nullptr || !PointerToViewport(data, local)) return;
    // Measured from where the drag began, not from the last event, so the edge corrections below
    // do not add up from event to event.
    Vec2 position = contentStart_ + (local - pointerStart_);
    const Vec2 offset = OffsetFor(position - c->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Bounds v = ViewBounds();
        // The offset has already put the content back at the edge; this lets it out again by the
        // softened distance, in the direction of the pull.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, v.max.x - v.min.x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, v.max.y - v.min.y);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& data) {
    const RectTransform* c = RectOf(content);
    if (!IsActiveAndEnabled() || c == nullptr || dragging_) return;
    Vec2 notches = data.scrollDelta;
    // A view that scrolls sideways only takes the wheel as well as a touchpad's sideways scroll.
    if (horizontal && !vertical && std::abs(notches.y) > std::abs(notches.x)) notches.x = -notches.y;
    Vec2 position = c->anchoredPosition();
    if (horizontal) position.x -= notches.x * scrollSensitivity;
    if (vertical) position.y -= notches.y * scrollSensitivity;
    // The wheel stops at the edges even in Elastic mode; only dragging stretches past them.
    if (movementType != MovementType::Unrestricted) position += OffsetFor(position - c->anchoredPosition());
    velocity = {};
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = RectOf(content);
    if (c == nullptr) return;
    const float dt = Time().unscaledDeltaTime;
    if (dt <= 0) return;
    const Vec2 offset = OffsetFor({});
    Vec2 position = c->anchoredPosition();
    if (!dragging_ && (offset != Vec2{} || velocity != Vec2{})) {
        for (int axis = 0; axis < 2; ++axis) {
            Vec2 off = offset;
            float& speed = Axis(velocity, axis);
            float& p = Axis(position, axis);
            if (movementType == MovementType::Elastic && Axis(off, axis) != 0) {
                // The spring starts from the current speed, so content flung past an edge slows
                // and returns without a jolt.
                p = SmoothDamp(p, p + Axis(off, axis), speed, elasticity, dt);
                if (std::abs(speed) < 1) speed = 0;
            } else if (inertia) {
                // The power of dt makes the slowdown independent of frame rate: at a rate of 0.1,
                // a speed of 1000 is 100 after one second.
                speed *= std::pow(decelerationRate, dt);
                if (std::abs(speed) < 1) speed = 0;
                p += speed * dt;
            } else {
                speed = 0;
            }
        }
        // Must come before SetContentPosition: OffsetFor adds the planned move to bounds read from
        // the content where it still stands.
        if (movementType == MovementType::Clamped) position += OffsetFor(position - c->anchoredPosition());
        SetContentPosition(position);
        // Read back because a locked axis keeps its old coordinate.
        position = c->anchoredPosition();
    }
    if (dragging_ && inertia && hasPrevious_) {
        const Vec2 fresh = (position - previousPosition_) / dt;
        // Blends the measured speed in gradually, a fifth of the way for a frame of 0.02 s, so one
        // uneven frame does not decide the fling.
        const float k = std::min(1.0f, dt * 10);
        velocity = velocity + (fresh - velocity) * k;
    }
    if (!horizontal) velocity.x = 0;
    if (!vertical) velocity.y = 0;
    // Kept up outside drags too, so the first frame of a drag is not measured against an old
    // position.
    previousPosition_ = position;
    hasPrevious_ = true;
}

}  // namespace qb
