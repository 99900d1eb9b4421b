// Contacts and triggers. Box2D reports solid contacts (recorded while it steps); trigger overlaps come
// from our own pass over its broad phase after the step, because Box2D forms no pair unless one side is
// dynamic and we want a kinematic or static body's trigger to see static colliders as well. Callbacks
// run last, in registration order of the colliders involved.
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/src/WorldImpl.h"

namespace qb {

GameObject& Collision2D::gameObject() const { return collider->gameObject(); }
const std::string& Collision2D::tag() const { return collider->gameObject().tag(); }

namespace detail {
namespace {

// The listeners of a collider: components on its object, then on its body's object.
template <class F>
void ForListeners(Collider2D& c, F&& call) {
    auto visit = [&](GameObject& o) {
        for (std::size_t i = 0; i < o.components().size(); ++i) {
            Component* comp = o.components()[i].get();
            if (comp->destroyed() || !comp->enabled()) continue;
            if (auto* l = dynamic_cast<PhysicsListener*>(comp)) call(*l);
        }
    };
    GameObject& own = c.gameObject();
    Rigidbody2D* body = c.attachedRigidbody();
    visit(own);
    // Visited only when it is a different object, otherwise listeners next to the body would hear
    // the same event twice.
    if (body != nullptr && &body->gameObject() != &own) visit(body->gameObject());
}

Vec2 ToVec(b2Vec2 v) { return {v.x, v.y}; }

}  // namespace

// Puts the lower serial first, so both orders of the same two colliders give one key: serials 9
// and 4 become (4, 9) either way.
ColliderPair WorldImpl::MakePair(Collider2D* a, Collider2D* b) const {
    if (b->serial_ < a->serial_) std::swap(a, b);
    return {a->serial_, b->serial_, a, b};
}

// Tells whether the collider is still in the registration the serial was taken from. Removal sets
// the serial to 0 and registering again hands out a new one, so old events never match a collider
// that was switched off and on. It reads the component, whose memory must still exist.
bool WorldImpl::Live(const Collider2D* c, std::uint64_t serial) const { return serial != 0 && c->serial_ == serial; }

// Replaces Box2D's default filter, so category and mask bits on fixtures have no say here.
bool WorldImpl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // Triggers never touch in Box2D; the trigger pass sees them.
    return !a->IsSensor() && !b->IsSensor();
}

// Box2D reports contacts per fixture, while listeners want them per collider. The first touching
// fixture pair creates the entry and the event, later ones only raise its count. A box resting on
// two pieces of one polygon gives a count of 2 and a single enter.
void WorldImpl::BeginContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (a == nullptr || b == nullptr || a == b) return;
    const ColliderPair pair = MakePair(a, b);
    for (Touching& t : touching) {
        if (t.pair.SameAs(pair)) {
            ++t.fixtureContacts;
            return;
        }
    }
    touching.push_back({pair, 1});
    // Outside the step only the count is kept, no event is raised.
    if (!stepping) return;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    CollisionEvent e;
    e.pair = pair;
    e.begins = true;
    e.point = ToVec(manifold.points[0]);
    e.normal = ToVec(manifold.normal);  // from fixture A towards fixture B
    const b2Body* bodyA = contact->GetFixtureA()->GetBody();
    const b2Body* bodyB = contact->GetFixtureB()->GetBody();
    // Copied now because the solver changes the velocities later in the same step; listeners get
    // the speed of the approach.
    e.velocityA = ToVec(bodyA->GetLinearVelocity());
    e.velocityB = ToVec(bodyB->GetLinearVelocity());
    // MakePair may have swapped the two. The event's normal must point from pair.a to pair.b and
    // velocityA must belong to pair.a, because Dispatch relies on that.
    if (pair.a != a) {
        e.normal = -e.normal;
        std::swap(e.velocityA, e.velocityB);
    }
    collisionEvents.push_back(e);
}

// Counterpart of BeginContact: the exit is recorded only when the last fixture contact of the pair
// is gone. Destroying a fixture between steps also comes through here and lowers the count without
// raising an event.
void WorldImpl::EndContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (a == nullptr || b == nullptr || a == b) return;
    const ColliderPair pair = MakePair(a, b);
    for (std::size_t i = 0; i < touching.size(); ++i) {
        if (!touching[i].pair.SameAs(pair)) continue;
        if (--touching[i].fixtureContacts > 0) return;
        // The last entry fills the gap. The order of `touching` does not matter, since entries are
        // found by pair.
        touching[i] = touching.back();
        touching.pop_back();
        if (stepping) {
            CollisionEvent e;
            e.pair = pair;
            e.begins = false;
            collisionEvents.push_back(e);
        }
        return;
    }
}

// Builds the sorted, duplicate-free list of overlapping pairs that Dispatch compares with the
// previous step's. For each fixture of each trigger, the broad phase fills `candidates` through
// ReportFixture, then the tests go from cheap to exact.
void WorldImpl::FindTriggerPairs() {
    triggersNow.clear();
    for (Collider2D* c : colliders) {
        if (!c->isTrigger_ || c->fixtures_.empty()) continue;
        const b2Body* host = c->fixtures_.front()->GetBody();
        if (!host->IsEnabled()) continue;
        for (b2Fixture* f : c->fixtures_) {
            candidates.clear();
            world.QueryAABB(this, f->GetAABB(0));
            for (b2Fixture* g : candidates) {
                Collider2D* o = ColliderOf(g);
                if (o == nullptr || o == c || o->serial_ == 0) continue;
                // With two triggers of serials 3 and 7, the pass for 7 skips 3 and the pass for 3
                // records the pair.
                if (o->isTrigger_ && o->serial_ < c->serial_) continue;     // that side finds the pair
                if (c->body_ == nullptr && o->body_ == nullptr) continue;   // two static colliders
                if (c->body_ != nullptr && c->body_ == o->body_) continue;  // parts of one body
                // The broad phase works with enlarged boxes and can return fixtures that are
                // merely near, so the fixtures' own boxes are compared before the costlier shape
                // test.
                if (!g->GetBody()->IsEnabled() || !b2TestOverlap(f->GetAABB(0), g->GetAABB(0))) continue;
                if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, host->GetTransform(), g->GetBody()->GetTransform()))
                    continue;
                triggersNow.push_back(MakePair(c, o));
            }
        }
    }
    // Colliders made of several pieces can yield the same pair repeatedly. Sorting brings the
    // repeats together for `unique` and also gives the order that the binary searches in Dispatch
    // need.
    std::sort(triggersNow.begin(), triggersNow.end());
    triggersNow.erase(std::unique(triggersNow.begin(), triggersNow.end(),
                                  [](const ColliderPair& x, const ColliderPair& y) { return x.SameAs(y); }),
                      triggersNow.end());
}

void WorldImpl::Dispatch() {
    // While this is set, Remove leaves the trigger lists alone, so a handler can disable a
    // collider without invalidating the loops below. PurgeDead catches up at the end.
    dispatching = true;
    for (std::size_t i = 0; i < collisionEvents.size(); ++i) {
        const CollisionEvent e = collisionEvents[i];
        Collider2D* a = e.pair.a;
        Collider2D* b = e.pair.b;
        auto deliver = [&](Collider2D& self, Collider2D& other, std::uint64_t selfSerial, std::uint64_t otherSerial,
                           Vec2 normal, Vec2 relative) {
            // Checked anew for each side, so if the first side's handler removes either collider,
            // the second side is not called. A removed collider therefore causes no exit callback
            // either.
            if (!Live(&self, selfSerial) || !Live(&other, otherSerial)) return;
            Collision2D info;
            info.collider = &other;
            info.otherCollider = &self;
            info.rigidbody = other.attachedRigidbody();
            info.otherRigidbody = self.attachedRigidbody();
            info.point = e.point;
            info.normal = normal;
            info.relativeVelocity = relative;
            ForListeners(self, [&](PhysicsListener& l) {
                if (e.begins) {
                    l.OnCollisionEnter2D(info);
                } else {
                    l.OnCollisionExit2D(info);
                }
            });
        };
        // Relative velocity is the other's minus ours: if `a` falls at (0, -5) onto a resting `b`,
        // a's listeners get (0, 5) and b's get (0, -5).
        deliver(*a, *b, e.pair.serialA, e.pair.serialB, e.normal, e.velocityB - e.velocityA);
        deliver(*b, *a, e.pair.serialB, e.pair.serialA, -e.normal, e.velocityA - e.velocityB);
    }

    enum class Phase { Enter, Stay, Exit };
    auto notify = [&](const ColliderPair& p, Phase phase) {
        auto one = [&](Collider2D& self, Collider2D& other, std::uint64_t selfSerial, std::uint64_t otherSerial) {
            if (!Live(&self, selfSerial) || !Live(&other, otherSerial)) return;
            ForListeners(self, [&](PhysicsListener& l) {
                switch (phase) {
                    case Phase::Enter: l.OnTriggerEnter2D(other); break;
                    case Phase::Stay: l.OnTriggerStay2D(other); break;
                    case Phase::Exit: l.OnTriggerExit2D(other); break;
                }
            });
        };
        one(*p.a, *p.b, p.serialA, p.serialB);
        one(*p.b, *p.a, p.serialB, p.serialA);
    };
    // Both lists are sorted, so membership is a binary search. With pairs {P, Q} before and {Q, R}
    // now, R enters, Q and R stay, and P exits.
    for (const ColliderPair& p : triggersNow) {
        if (!std::binary_search(triggersBefore.begin(), triggersBefore.end(), p)) notify(p, Phase::Enter);
    }
    for (const ColliderPair& p : triggersNow) notify(p, Phase::Stay);
    for (const ColliderPair& p : triggersBefore) {
        if (!std::binary_search(triggersNow.begin(), triggersNow.end(), p)) notify(p, Phase::Exit);
    }
    dispatching = false;
    // This step's pairs become the basis for the next comparison. The swap reuses both buffers,
    // and PurgeDead empties the outdated one.
    std::swap(triggersBefore, triggersNow);
    collisionEvents.clear();
    PurgeDead();
}

// Drops pairs whose colliders were removed during the callbacks, before their memory is released
// and the pointers dangle. Erasing keeps the remaining pairs in sorted order.
void WorldImpl::PurgeDead() {
    std::erase_if(triggersBefore, [&](const ColliderPair& p) { return !Live(p.a, p.serialA) || !Live(p.b, p.serialB); });
    triggersNow.clear();
}

}  // namespace detail
}  // namespace qb
