#pragma once
// Inside the physics world: the Box2D world, the registered components and the per-step buffers.
// Every buffer keeps its capacity from step to step, so a steady step allocates nothing.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/physics/Collider2D.h"
#include "platform/physics/DistanceJoint2D.h"
#include "platform/physics/PhysicsListener.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/src/Shapes.h"

namespace qb {
class Engine;
class PhysicsWorld;
}  // namespace qb

namespace qb::detail {

// A pair of colliders, ordered by registration serial so that callbacks come in a repeatable order.
struct ColliderPair {
    std::uint64_t serialA = 0, serialB = 0;
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    bool operator<(const ColliderPair& o) const {
        return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB;
    }
    bool SameAs(const ColliderPair& o) const { return serialA == o.serialA && serialB == o.serialB; }
};

struct Touching {
    ColliderPair pair;
    int fixtureContacts = 0;  // one collider pair may touch through several convex pieces
};

struct CollisionEvent {
    ColliderPair pair;
    bool begins = true;
    Vec2 point{}, normal{};  // normal from a towards b
    Vec2 velocityA{}, velocityB{};
};

struct WorldImpl final : b2ContactListener, b2ContactFilter, b2DestructionListener, b2QueryCallback {
    explicit WorldImpl(PhysicsWorld& owner);
    ~WorldImpl() override;

    // Registration, from the components' OnEnable / OnDisable.
    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body);
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    void Add(DistanceJoint2D& joint);
    void Remove(DistanceJoint2D& joint);
    void DetachAll();  // the scene closes or the world goes away

    // Sync.cpp: transforms and settings into Box2D before a step or a query.
    void Sync();
    void SyncBody(Rigidbody2D& body);
    void SyncCollider(Collider2D& c, const Affine& placement);
    void SyncJoint(DistanceJoint2D& joint);
    void ResolveAttachments();
    Rigidbody2D* FindBodyFor(const Collider2D& c) const;
    void DestroyFixtures(Collider2D& c);
    void ApplyMass(Rigidbody2D& body);
    void ApplyType(Rigidbody2D& body);
    void ApplyDistance(DistanceJoint2D& joint);
    void Report(Collider2D& c, const std::string& problem);
    // After the step: bodies into their transforms.
    void WriteBack();
    // Interpolation: where each interpolated body starts the step, and its transform between steps.
    void MarkStepStart();
    void ShowInterpolated(float fraction);

    // Events.cpp: trigger pass and callbacks.
    void FindTriggerPairs();
    void Dispatch();
    void PurgeDead();
    bool Live(const Collider2D* c, std::uint64_t serial) const;

    Collider2D* QueryPoint(Vec2 p, std::uint32_t mask);

    // Box2D callbacks; they only record, game code never runs inside them.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture*) override {}
    bool ReportFixture(b2Fixture* fixture) override;

    static Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
    ColliderPair MakePair(Collider2D* a, Collider2D* b) const;

    PhysicsWorld* owner;
    b2World world;
    b2Body* ground = nullptr;  // the world end of joints without a connected body
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<DistanceJoint2D*> joints;
    std::uint64_t nextSerial = 1;
    bool structureDirty = true;
    bool stepping = false;
    bool dispatching = false;

    std::vector<Touching> touching;
    std::vector<CollisionEvent> collisionEvents;
    std::vector<ColliderPair> triggersBefore, triggersNow;
    std::vector<b2Fixture*> candidates;
    std::vector<ConvexPiece> pieces;
};

}  // namespace qb::detail
