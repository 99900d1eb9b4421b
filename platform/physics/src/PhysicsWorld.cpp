// The physics world: registration of components, the step, the point query, scene settings.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/src/WorldImpl.h"

namespace qb {
namespace detail {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Keeps the order of the rest. As serials only grow and new items go to the end, the lists stay in
// registration order.
template <class T>
void Erase(std::vector<T*>& list, const T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

WorldImpl::WorldImpl(PhysicsWorld& o) : owner(&o), world(b2Vec2(kDefaultGravity.x, kDefaultGravity.y)) {
    // This object receives the contact callbacks, decides which fixtures may touch, and hears
    // about joints that Box2D destroys along with a body.
    world.SetContactListener(this);
    world.SetContactFilter(this);
    world.SetDestructionListener(this);
    // A default definition gives a static body at the origin, and without fixtures it collides
    // with nothing.
    b2BodyDef def;
    ground = world.CreateBody(&def);
}

WorldImpl::~WorldImpl() { DetachAll(); }

// A serial other than 0 means registered, so a repeated call changes nothing.
void WorldImpl::Add(Rigidbody2D& body) {
    if (body.serial_ != 0) return;
    body.serial_ = nextSerial++;
    bodies.push_back(&body);
    structureDirty = true;
}

void WorldImpl::Remove(Rigidbody2D& body) {
    if (body.serial_ == 0) return;
    // Must happen before the body is destroyed: Box2D frees a body's fixtures with it, which would
    // leave the colliders holding dangling pointers.
    for (Collider2D* c : colliders) {
        if (c->body_ == &body) DestroyFixtures(*c);
    }
    if (body.body_ != nullptr) {
        // Saved while the Box2D body still exists, so that the motion is kept while the component
        // is out of the world.
        body.velocity_ = body.velocity();
        body.angularVelocity_ = body.angularVelocity();
        world.DestroyBody(body.body_);  // its joints say goodbye through SayGoodbye
        body.body_ = nullptr;
    }
    body.serial_ = 0;
    Erase(bodies, &body);
    structureDirty = true;
}

void WorldImpl::Add(Collider2D& c) {
    if (c.serial_ != 0) return;
    c.serial_ = nextSerial++;
    // No fixtures are made here; the collider is only marked as needing its shape built.
    c.shapeDirty_ = true;
    c.body_ = FindBodyFor(c);
    c.parentSeen_ = c.gameObject().parent();
    colliders.push_back(&c);
}

// Fixtures go first, then the collider's own host body if it has one. Setting the serial to 0 is
// what makes Live refuse events already recorded for this collider.
void WorldImpl::Remove(Collider2D& c) {
    if (c.serial_ == 0) return;
    DestroyFixtures(c);
    if (c.host_ != nullptr) {
        world.DestroyBody(c.host_);
        c.host_ = nullptr;
    }
    c.serial_ = 0;
    c.body_ = nullptr;
    Erase(colliders, &c);
    auto involves = [&](const ColliderPair& p) { return p.a == &c || p.b == &c; };
    std::erase_if(touching, [&](const Touching& t) { return involves(t.pair); });
    // While callbacks run, the lists being walked are cleaned afterwards (the component's memory lives
    // until the end of the frame, and a zero serial marks it gone).
    if (!dispatching) {
        std::erase_if(triggersBefore, involves);
        std::erase_if(triggersNow, involves);
    }
}

void WorldImpl::Add(DistanceJoint2D& joint) {
    if (std::find(joints.begin(), joints.end(), &joint) == joints.end()) joints.push_back(&joint);
}

// The pointer is null when no Box2D joint exists, for instance after Box2D destroyed it with one
// of its bodies.
void WorldImpl::Remove(DistanceJoint2D& joint) {
    if (joint.joint_ != nullptr) {
        world.DestroyJoint(joint.joint_);
        joint.joint_ = nullptr;
    }
    Erase(joints, &joint);
}

// Empties the world but leaves it usable. Each Remove takes the item off its list, which is what
// ends the loops. Joints go first because destroying a body would destroy its joints as well.
// Clearing world_ keeps the components from calling into the world later.
void WorldImpl::DetachAll() {
    while (!joints.empty()) {
        DistanceJoint2D* j = joints.back();
        Remove(*j);
        j->world_ = nullptr;
    }
    while (!colliders.empty()) {
        Collider2D* c = colliders.back();
        Remove(*c);
        c->world_ = nullptr;
    }
    while (!bodies.empty()) {
        Rigidbody2D* b = bodies.back();
        Remove(*b);
        b->world_ = nullptr;
    }
    touching.clear();
    collisionEvents.clear();
    triggersBefore.clear();
    triggersNow.clear();
}

Collider2D* WorldImpl::QueryPoint(Vec2 p, std::uint32_t mask) {
    // Brings the world up to date with transforms and settings changed since the last step, so the
    // query sees them.
    Sync();
    // Gives the query box a small area around the point; the exact decision is left to TestPoint.
    constexpr float kPad = 1e-4f;
    b2AABB box;
    box.lowerBound = b2Vec2(p.x - kPad, p.y - kPad);
    box.upperBound = b2Vec2(p.x + kPad, p.y + kPad);
    // The buffer is shared with FindTriggerPairs. That pass has finished before callbacks run, so
    // a handler may query points.
    candidates.clear();
    world.QueryAABB(this, box);
    Collider2D* best = nullptr;
    for (b2Fixture* f : candidates) {
        Collider2D* c = ColliderOf(f);
        if (c == nullptr || c->serial_ == 0 || !f->GetBody()->IsEnabled()) continue;
        // The range check comes first because shifting by a negative amount or by more than 31 is
        // undefined. Layer 3, for example, is seen when the mask contains bit value 8.
        if (c->layer_ < 0 || c->layer_ > 31 || (mask & (1u << c->layer_)) == 0) continue;
        if (!f->TestPoint(b2Vec2(p.x, p.y))) continue;
        // The broad phase returns fixtures in no useful order, so the lowest serial is picked
        // explicitly to keep the answer stable.
        if (best == nullptr || c->serial_ < best->serial_) best = c;
    }
    return best;
}

// Returning true tells Box2D to go on, so the query collects every candidate instead of stopping
// at the first.
bool WorldImpl::ReportFixture(b2Fixture* fixture) {
    candidates.push_back(fixture);
    return true;
}

}  // namespace detail

// ---- PhysicsWorld -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::WorldImpl>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnFixedStep(Engine&, float dt) { Step(dt); }

void PhysicsWorld::OnFixedStepsDone(Engine& engine) { ShowInterpolated(engine.time().fixedStepFraction); }

void PhysicsWorld::ShowInterpolated(float fraction) { impl_->ShowInterpolated(fraction); }

void PhysicsWorld::Step(float dt) {
    // Also turns away NaN, which `dt <= 0` would let through.
    if (!(dt > 0)) return;
    detail::WorldImpl& w = *impl_;
    // The order matters: game changes go in first, the starting poses are noted before the bodies
    // move, and transforms are written back before the callbacks so that handlers see the new
    // placement.
    w.Sync();
    w.MarkStepStart();
    w.collisionEvents.clear();
    // Only contacts reported while this flag is set become events, so it encloses just the Box2D
    // step.
    w.stepping = true;
    w.world.Step(dt, detail::kVelocityIterations, detail::kPositionIterations);
    w.stepping = false;
    w.WriteBack();
    w.FindTriggerPairs();
    w.Dispatch();
}

void PhysicsWorld::OnSceneActivated(Engine& engine, Scene& scene) {
    const Json& s = scene.settings();
    // Starts from the default, so a scene without the setting does not inherit the gravity of the
    // scene before it.
    Vec2 g = kDefaultGravity;
    if (s.contains("gravity")) {
        if (auto err = ValueTraits<Vec2>::FromJson(s["gravity"], g, {}); !err || !detail::IsFinite(g)) {
            // A Status is true on success. Being true here means the value was read but is not
            // finite; otherwise the read itself failed and its own text is logged.
            Log("physics: scene " + scene.name() + ": settings.gravity: " + (err ? "not finite" : err.ErrorText()));
            // Needed because `g` may already hold the rejected value.
            g = kDefaultGravity;
        }
    }
    SetGravity(g);
    float step = kDefaultFixedDeltaTime;
    if (s.contains("fixedDeltaTime")) {
        // Zero, negative and NaN steps are all refused, and the default is used with a log line
        // instead of failing the scene.
        if (auto err = ValueTraits<float>::FromJson(s["fixedDeltaTime"], step, {}); !err || !(step > 0)) {
            Log("physics: scene " + scene.name() +
                ": settings.fixedDeltaTime: " + (err ? "must be above zero" : err.ErrorText()));
            step = kDefaultFixedDeltaTime;
        }
    }
    engine.time().fixedDeltaTime = step;
}

void PhysicsWorld::OnSceneClosing(Engine&, Scene&) { impl_->DetachAll(); }

Vec2 PhysicsWorld::gravity() const {
    const b2Vec2 g = impl_->world.GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 g) {
    // A vector that is not finite is ignored and the previous gravity stays.
    if (detail::IsFinite(g)) impl_->world.SetGravity(b2Vec2(g.x, g.y));
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 p, std::uint32_t layerMask) {
    if (!detail::IsFinite(p)) return nullptr;
    return impl_->QueryPoint(p, layerMask);
}

std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
std::size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

}  // namespace qb
