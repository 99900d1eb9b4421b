#pragma once
// A scroll view: dragging moves `content` inside `viewport` (its own rectangle when unset) along the
// enabled axes; released, the content keeps moving with the release velocity, slowing down by
// decelerationRate per second, and springs back inside the viewport (Elastic) or stops at its edges
// (Clamped). Positions and velocities are layout units of the viewport.
//
// The content's position is read every frame, so code may set its anchored or local position at any
// time (jump to the top); StopMovement() ends the coasting.
//
// The mouse wheel (and a touchpad) under the pointer moves the content scrollSensitivity units a
// notch, never past the edges: scrolling towards the player shows what lies below (or, in a view that
// scrolls sideways only, to the right).
#include <array>

#include "platform/core/Component.h"
#include "platform/gfx/Renderable.h"
#include "platform/ui/EventSystem.h"

namespace qb {

enum class MovementType { Unrestricted, Elastic, Clamped };

template <>
struct EnumNames<MovementType> {
    static constexpr std::array<const char*, 3> names{"Unrestricted", "Elastic", "Clamped"};
};

class ScrollRect : public Component,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
public:
    GameObject* content = nullptr;
    GameObject* viewport = nullptr;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 120;    // layout units of the viewport a wheel notch moves the content

    Vec2 velocity{};
    bool dragging() const { return dragging_; }
    void StopMovement() { velocity = {}; }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vec2 min, max;
    };
    bool PointerToViewport(const PointerEventData& data, Vec2& out) const;
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    Vec2 OffsetFor(Vec2 delta) const;  // how far the content must move to sit inside the view
    void SetContentPosition(Vec2 p);

    bool dragging_ = false;
    Vec2 pointerStart_{};
    Vec2 contentStart_{};
    Vec2 previousPosition_{};
    bool hasPrevious_ = false;
};

// Clips what its object's children draw, and their pointer hits, to its rectangle (a viewport).
class RectMask2D : public Component, public ClipArea {
public:
    bool ClipCorners(Vec3 out[4]) const override;
};

}  // namespace qb
