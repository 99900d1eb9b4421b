#pragma once
// What game components implement to hear about contacts and trigger overlaps. A component inherits
// PhysicsListener next to Component; the physics world finds it with dynamic_cast on the collider's
// object and on the object of the body that collider belongs to.
//
// Timing: every callback runs on the game-loop thread inside the engine's fixed step, after the
// simulation step has finished, so handlers may change bodies, colliders and transforms freely.
// Within one step: contact begins, contact ends, trigger enters, trigger stays, trigger exits.
#include <string>

#include "platform/core/Math.h"

namespace qb {

class Collider2D;
class Rigidbody2D;
class GameObject;

// One contact seen from the receiving side: `collider` is the other one, `otherCollider` ours.
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;       // the other collider's body; null when it has none
    Rigidbody2D* otherRigidbody = nullptr;  // ours
    Vec2 point{};                           // a contact point, world units
    Vec2 normal{};                          // unit normal from our side towards the other
    Vec2 relativeVelocity{};                // other body's velocity minus ours, world units per second

    GameObject& gameObject() const;  // the other collider's object
    const std::string& tag() const;  // its tag
};

class PhysicsListener {
public:
    virtual ~PhysicsListener() = default;
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    // Stay comes every step while two areas overlap, the first one included.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
};

}  // namespace qb
