#pragma once
// Keeps a point of this object's body at a fixed distance from a point of another body (or of the
// world when there is no connected body). Needs a Rigidbody2D on the same object.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class b2Joint;

namespace qb {

class PhysicsWorld;
class Rigidbody2D;

namespace detail {
struct WorldImpl;
}

class DistanceJoint2D : public Component {
public:
    Rigidbody2D* connectedBody = nullptr;  // null: connectedAnchor is a world point
    Vec2 anchor{};                         // in this object's own space
    Vec2 connectedAnchor{};                // in the connected object's own space, or world units
    bool autoConfigureDistance = true;     // take the distance from the placement when first joined
    bool maxDistanceOnly = false;          // a rope: may come closer, never further
    bool enableCollision = false;          // whether the two bodies still collide with each other

    // World units.
    float distance() const { return distance_; }
    void SetDistance(float distance);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct detail::WorldImpl;
    float distance_ = 1;
    PhysicsWorld* world_ = nullptr;
    b2Joint* joint_ = nullptr;
    bool configured_ = false;  // the automatic distance was taken
};

}  // namespace qb
