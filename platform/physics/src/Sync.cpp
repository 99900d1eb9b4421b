// Before each step (and each query): components into Box2D. Moved transforms move their bodies and
// static colliders, changed shapes are rebuilt, missing bodies and joints are created.
#include <cmath>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/src/WorldImpl.h"

namespace qb::detail {
namespace {

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr float kDefaultFriction = 0.4f;

b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

// Round-off from writing a body into its transform and reading it back is not a move.
bool Near(float a, float b, float scale) { return std::fabs(a - b) <= 1e-5f * scale; }

// The linear part is compared relative to its own size. The translation scale starts at 1, so the
// tolerance does not vanish near the origin; at tx = 100, ty = 0 it is about 0.001.
bool Near(const Affine& m, const Affine& n) {
    const float linear = std::fabs(m.a) + std::fabs(m.b) + std::fabs(m.c) + std::fabs(m.d);
    const float place = 1 + std::fabs(m.tx) + std::fabs(m.ty);
    return Near(m.a, n.a, linear) && Near(m.b, n.b, linear) && Near(m.c, n.c, linear) && Near(m.d, n.d, linear) &&
           Near(m.tx, n.tx, place) && Near(m.ty, n.ty, place);
}

// The remainder takes out full turns: atan2 stays within half a turn while a body's angle keeps
// counting, so 0.1 and 2 pi + 0.1 must compare as equal.
bool SameAngle(float a, float b) { return std::fabs(std::remainder(a - b, 2 * std::numbers::pi_v<float>)) <= 1e-5f; }

// The direction of the transformed x axis: a = 0, b = 1 gives pi / 2.
float AngleOf(const Affine& m) { return std::atan2(m.b, m.a); }

// Whether a transform's world matrix stands at this place and angle (round-off aside).
bool ShowsPose(const Affine& m, Vec2 at, float angle) {
    const float scale = 1 + std::fabs(at.x) + std::fabs(at.y);
    return Near(m.tx, at.x, scale) && Near(m.ty, at.y, scale) && SameAngle(AngleOf(m), angle);
}

// Shape space of a static collider: the world matrix without its translation and rotation, which
// the collider's own static body carries.
Affine WithoutPlacement(const Affine& m) {
    // sx is the length of the transformed x axis, and the rest is turned back by its angle. A
    // quarter turn with scales 2 and 3 (a = 0, b = 2, c = -3, d = 0) gives a = 2, b = 0, c = 0, d
    // = 3.
    const float sx = std::sqrt(m.a * m.a + m.b * m.b);
    Affine r;
    if (sx > 0) {
        const float cs = m.a / sx, sn = m.b / sx;
        r.a = sx;
        r.b = 0;
        r.c = cs * m.c + sn * m.d;
        r.d = -sn * m.c + cs * m.d;
    }
    return r;
}

// Shape space of a collider on a body: the world matrix seen from the body's frame.
Affine InBodyFrame(const Affine& m, const b2Transform& xf) {
    // Applies the inverse of the body's rotation and position. With the body at (5, 0) turned by
    // 90 degrees, a collider at (7, 1) lands at (1, -2). A b2Transform holds no scale, so the
    // object's scale stays in the result and ends up in the shapes.
    const float cs = xf.q.c, sn = xf.q.s;
    const float dx = m.tx - xf.p.x, dy = m.ty - xf.p.y;
    Affine r;
    r.a = cs * m.a + sn * m.b;
    r.b = -sn * m.a + cs * m.b;
    r.c = cs * m.c + sn * m.d;
    r.d = -sn * m.c + cs * m.d;
    r.tx = cs * dx + sn * dy;
    r.ty = -sn * dx + cs * dy;
    return r;
}

}  // namespace

// The order matters: colliders need the bodies made by SyncBody, and joints need them too. Fixture
// changes just set massDirty_, so the mass is worked out once per body at the end, when its shapes
// are complete.
void WorldImpl::Sync() {
    if (structureDirty) ResolveAttachments();
    for (Rigidbody2D* b : bodies) SyncBody(*b);

    // Pooled items share a container: its world matrix is worked out once for all of its children.
    const GameObject* lastParent = nullptr;
    Affine parentWorld;
    for (Collider2D* c : colliders) {
        const GameObject& o = c->gameObject();
        const GameObject* parent = o.parent();
        // A cheap test for a collider moved to another parent; the walk up the hierarchy in
        // FindBodyFor is done just for those.
        if (parent != c->parentSeen_) {
            c->parentSeen_ = parent;
            if (Rigidbody2D* b = FindBodyFor(*c); b != c->body_) {
                // The fixtures go while body_ still names the old body, so that DestroyFixtures
                // marks the mass of the body that loses them.
                DestroyFixtures(*c);
                c->body_ = b;
            }
        }
        Affine placement = o.transform().LocalMatrix();
        if (parent != nullptr) {
            if (parent != lastParent) {
                parentWorld = parent->transform().WorldMatrix();
                lastParent = parent;
            }
            placement = parentWorld * placement;
        }
        SyncCollider(*c, placement);
    }

    for (DistanceJoint2D* j : joints) SyncJoint(*j);
    for (Rigidbody2D* b : bodies) {
        if (b->massDirty_) ApplyMass(*b);
    }
}

void WorldImpl::ResolveAttachments() {
    structureDirty = false;
    for (Collider2D* c : colliders) {
        // Recorded here too, so the loop in Sync does not search again for the same parent.
        c->parentSeen_ = c->gameObject().parent();
        Rigidbody2D* b = FindBodyFor(*c);
        if (b == c->body_) continue;
        DestroyFixtures(*c);
        c->body_ = b;
    }
}

// Finds the nearest body on the collider's own object or an ancestor. A body whose serial_ is 0 is
// passed over and the search goes on upwards.
Rigidbody2D* WorldImpl::FindBodyFor(const Collider2D& c) const {
    for (const GameObject* o = &c.gameObject(); o != nullptr; o = o->parent()) {
        for (const auto& comp : o->components()) {
            auto* b = dynamic_cast<Rigidbody2D*>(comp.get());
            if (b != nullptr && b->serial_ != 0) return b;
        }
    }
    return nullptr;
}

void WorldImpl::SyncBody(Rigidbody2D& b) {
    const Affine m = b.gameObject().transform().WorldMatrix();
    const bool collapsed = IsCollapsed(m);
    // Acts on a change of state alone, so a body that stays non-finite is logged once and not at
    // each step.
    if (collapsed != b.collapsed_) {
        b.collapsed_ = collapsed;
        // A scale of zero is how a closed panel is hidden: that is left out without a word. A placement
        // that is not a number is a fault, and said.
        if (collapsed && !IsFinite(m))
            Log(b.gameObject().Path() + ": Rigidbody2D: a non-finite placement, left out of the simulation");
        if (b.body_ != nullptr) b.body_->SetEnabled(b.simulated_ && !collapsed);
    }
    // Nothing of a collapsed matrix reaches Box2D: an existing body keeps its last pose, and a
    // missing one is not created until the scale is back.
    if (collapsed) return;
    const b2Vec2 position(m.tx, m.ty);
    const float angle = AngleOf(m);
    if (b.body_ == nullptr) {
        b2BodyDef def;
        def.type = ToBox2D(b.bodyType_);
        def.position = position;
        def.angle = angle;
        if (b.bodyType_ != RigidbodyType2D::Static) {
            def.linearVelocity = b2Vec2(b.velocity_.x, b.velocity_.y);
            def.angularVelocity = b.angularVelocity_ / kRadToDeg;
        }
        def.fixedRotation = b.constraints_.freezeRotation;
        def.gravityScale = b.gravityScale_;
        def.linearDamping = b.drag_;
        def.enabled = b.simulated_;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&b);
        b.body_ = world.CreateBody(&def);
        // The body has no fixtures yet, so its mass waits until the colliders have been synced.
        b.massDirty_ = true;
    } else if (b.showing_ && ShowsPose(m, b.shownAt_, b.shownAngle_)) {
        // The transform shows the body between two steps, as the physics left it: not a move.
    } else {
        // From here the transform leads and the body follows. SetTransform is skipped for
        // differences within round-off, which would otherwise be fed back into the body step after
        // step.
        b.showing_ = false;
        const b2Vec2 at = b.body_->GetPosition();
        const float scale = 1 + std::fabs(at.x) + std::fabs(at.y);
        if (!Near(at.x, position.x, scale) || !Near(at.y, position.y, scale) || !SameAngle(angle, b.body_->GetAngle()))
            b.body_->SetTransform(position, angle);
    }
    // Taken after any move from the transform, so a frozen body can still be placed by hand;
    // WriteBack returns the frozen axes to this point after the step.
    b.heldAt_ = {b.body_->GetPosition().x, b.body_->GetPosition().y};
    if (b.constraints_.freezePositionX || b.constraints_.freezePositionY) {
        b2Vec2 v = b.body_->GetLinearVelocity();
        if (b.constraints_.freezePositionX) v.x = 0;
        if (b.constraints_.freezePositionY) v.y = 0;
        // Set only on a real change, because Box2D wakes a sleeping body when it is given a
        // non-zero velocity.
        if (!(v == b.body_->GetLinearVelocity())) b.body_->SetLinearVelocity(v);
    }
}

// A collider hangs on the body found for it, or on a static host body of its own. Either way its
// placement is split into what the Box2D body carries and a shape space, and fixtures are rebuilt
// just when the shape space or the settings change.
void WorldImpl::SyncCollider(Collider2D& c, const Affine& placement) {
    Rigidbody2D* b = c.body_;
    b2Body* target = nullptr;
    Affine shapeSpace;
    if (b != nullptr) {
        if (c.host_ != nullptr) {
            // The fixtures go first: DestroyBody would free them and leave fixtures_ full of
            // dangling pointers.
            DestroyFixtures(c);
            world.DestroyBody(c.host_);
            c.host_ = nullptr;
        }
        if (b->body_ == nullptr || b->collapsed_) {
            // DestroyFixtures also sets shapeDirty_, so the shapes are built again once the body
            // is usable.
            DestroyFixtures(c);
            return;
        }
        target = b->body_;
        // A body shown between steps carries its colliders where it is shown: their shapes in its own
        // frame are the same as at the step.
        const b2Transform frame = b->showing_ ? b2Transform(b2Vec2(b->shownAt_.x, b->shownAt_.y), b2Rot(b->shownAngle_))
                                              : target->GetTransform();
        shapeSpace = InBodyFrame(placement, frame);
    } else {
        // A scrolling item changes only its translation: the rest of the work is skipped then.
        const Affine& seen = c.worldSeen_;
        // An exact comparison is enough, as a wrong "changed" just costs the longer path. A dirty
        // shape must take that path, or its fixtures would not be rebuilt.
        const bool sameLinear = c.host_ != nullptr && !c.shapeDirty_ && placement.a == seen.a &&
                                placement.b == seen.b && placement.c == seen.c && placement.d == seen.d;
        if (sameLinear) {
            const b2Vec2 position(placement.tx, placement.ty);
            if (!(c.host_->GetPosition() == position)) c.host_->SetTransform(position, c.angleSeen_);
            c.worldSeen_ = placement;
            return;
        }
        if (IsCollapsed(placement)) {
            // The host body stays for later use; just its fixtures are removed.
            DestroyFixtures(c);
            if (!IsFinite(placement)) Report(c, "a non-finite placement");
            return;
        }
        const b2Vec2 position(placement.tx, placement.ty);
        const float angle = AngleOf(placement);
        c.worldSeen_ = placement;
        c.angleSeen_ = angle;
        if (c.host_ == nullptr) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = position;
            def.angle = angle;
            c.host_ = world.CreateBody(&def);
        } else if (!(c.host_->GetPosition() == position) || c.host_->GetAngle() != angle) {
            c.host_->SetTransform(position, angle);
        }
        target = c.host_;
        shapeSpace = WithoutPlacement(placement);
    }
    // Catches a collider scaled to zero on its own below a body that is itself fine.
    if (IsCollapsed(shapeSpace)) {
        DestroyFixtures(c);
        if (!IsFinite(shapeSpace)) Report(c, "a non-finite placement");
        return;
    }
    if (!c.shapeDirty_ && Near(shapeSpace, c.placed_)) return;  // unchanged (or still as badly as reported)

    DestroyFixtures(c);
    // Both fields are set after DestroyFixtures, which raises shapeDirty_, and before BuildShapes,
    // so a shape that fails is not tried again until its settings or placement change.
    c.placed_ = shapeSpace;
    c.shapeDirty_ = false;
    ShapeSink sink(pieces);
    if (auto built = c.BuildShapes(shapeSpace, sink); !built) {
        Report(c, built.ErrorText());
        return;
    }
    // A good build arms Report again, so a later fault is logged anew.
    c.reported_ = false;
    for (const ConvexPiece& piece : pieces) {
        // Both shapes live until CreateFixture, which copies the one def.shape points to.
        b2PolygonShape polygon;
        b2CircleShape circle;
        b2FixtureDef def;
        if (piece.circle) {
            circle.m_p.Set(piece.center.x, piece.center.y);
            circle.m_radius = piece.radius;
            def.shape = &circle;
        } else {
            b2Vec2 v[kMaxPieceVertices];
            for (int i = 0; i < piece.count; ++i) v[i].Set(piece.points[i].x, piece.points[i].y);
            polygon.Set(v, piece.count);
            def.shape = &polygon;
        }
        def.isSensor = c.isTrigger_;
        // With density 1 the mass from Box2D equals the area; ApplyMass then scales it to the
        // body's own mass.
        def.density = 1;
        def.friction = kDefaultFriction;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
        c.fixtures_.push_back(target->CreateFixture(&def));
    }
    if (b != nullptr) b->massDirty_ = true;
}

// Safe to call with no fixtures: the mass is then left alone, but the shape is still marked for
// rebuilding. The emptiness test has to come before clear().
void WorldImpl::DestroyFixtures(Collider2D& c) {
    for (b2Fixture* f : c.fixtures_) f->GetBody()->DestroyFixture(f);
    if (!c.fixtures_.empty() && c.body_ != nullptr) c.body_->massDirty_ = true;
    c.fixtures_.clear();
    c.shapeDirty_ = true;
}

// Logs one problem per collider and then stays silent until a build succeeds, since a bad
// placement comes by at each Sync.
void WorldImpl::Report(Collider2D& c, const std::string& problem) {
    if (c.reported_) return;
    c.reported_ = true;
    Log(c.gameObject().Path() + ": " + std::string(c.TypeName()) + ": " + problem + "; the collider is left out");
}

// Needs an existing body_. SetType makes Box2D recompute the mass from the fixtures, so ApplyMass
// comes last.
void WorldImpl::ApplyType(Rigidbody2D& b) {
    b.body_->SetType(ToBox2D(b.bodyType_));
    if (b.bodyType_ != RigidbodyType2D::Static) b.body_->SetAwake(true);
    ApplyMass(b);
}

void WorldImpl::ApplyMass(Rigidbody2D& b) {
    b.massDirty_ = false;
    if (b.body_ == nullptr || b.bodyType_ != RigidbodyType2D::Dynamic) return;
    // ResetMassData gives mass, centre and inertia for density 1, and the inertia is scaled along
    // with the mass. For shapes of area 2 and mass_ 3, it is multiplied by 1.5 while the centre
    // stays.
    b.body_->ResetMassData();
    b2MassData md;
    b.body_->GetMassData(&md);
    if (md.mass > 0) {
        md.I *= b.mass_ / md.mass;
    } else {
        // Without fixtures there is no shape to take an inertia from: the mass sits at the body's
        // origin and torque does not turn it.
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = b.mass_;
    b.body_->SetMassData(&md);
}

void WorldImpl::SyncJoint(DistanceJoint2D& j) {
    // Each early return leaves joint_ null, so the joint is tried again at the next Sync, for
    // example once the connected body exists.
    if (j.joint_ != nullptr) return;
    Rigidbody2D* own = j.gameObject().GetComponent<Rigidbody2D>();
    if (own == nullptr || own->serial_ == 0 || own->body_ == nullptr) return;
    b2Body* other = ground;
    // Without a connected body the joint holds on to ground, and connectedAnchor is used as a
    // world point as it stands.
    Vec2 otherAnchor = j.connectedAnchor;
    if (j.connectedBody != nullptr) {
        // Only a registered body is looked at; a reference to one that went away joins nothing.
        if (std::find(bodies.begin(), bodies.end(), j.connectedBody) == bodies.end()) return;
        if (j.connectedBody->body_ == nullptr) return;
        other = j.connectedBody->body_;
        otherAnchor = j.connectedBody->gameObject().transform().TransformPoint(Vec3{j.connectedAnchor}).xy();
    }
    // Box2D does not accept a joint between a body and itself.
    if (other == own->body_) return;
    const Vec2 ownAnchor = j.gameObject().transform().TransformPoint(Vec3{j.anchor}).xy();
    if (!IsFinite(ownAnchor) || !IsFinite(otherAnchor)) return;
    b2DistanceJointDef def;
    def.Initialize(own->body_, other, b2Vec2(ownAnchor.x, ownAnchor.y), b2Vec2(otherAnchor.x, otherAnchor.y));
    // Initialize has measured the gap between the anchors: (0, 0) and (3, 4) give 5. Setting
    // configured_ keeps that value if the joint has to be created again later.
    if (j.autoConfigureDistance && !j.configured_) {
        j.distance_ = def.length;
        j.configured_ = true;
    }
    def.length = std::max(j.distance_, b2_linearSlop);
    def.maxLength = def.length;
    // A minimum of zero makes a rope that can go slack; a minimum equal to the maximum makes a
    // rigid rod. Zero stiffness means no spring in either case.
    def.minLength = j.maxDistanceOnly ? 0.0f : def.length;
    def.stiffness = 0;
    def.damping = 0;
    def.collideConnected = j.enableCollision;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&j);
    j.joint_ = world.CreateJoint(&def);
}

void WorldImpl::ApplyDistance(DistanceJoint2D& j) {
    auto* joint = static_cast<b2DistanceJoint*>(j.joint_);
    const float d = std::max(j.distance_, b2_linearSlop);
    // Box2D keeps the minimum and maximum in order by clamping, so the minimum is dropped first:
    // shortening a rod from 5 to 2 would otherwise leave the maximum at 5.
    joint->SetMinLength(0);
    joint->SetMaxLength(d);
    joint->SetMinLength(j.maxDistanceOnly ? 0.0f : d);
    joint->SetLength(d);
    // Sleeping bodies are not solved, so without this a new length would show no effect until
    // something else woke them.
    joint->GetBodyA()->SetAwake(true);
    joint->GetBodyB()->SetAwake(true);
}

// Clears the component's pointer to a joint that is going away, so it does not dangle and
// SyncJoint can create a new one.
void WorldImpl::SayGoodbye(b2Joint* joint) {
    if (auto* j = reinterpret_cast<DistanceJoint2D*>(joint->GetUserData().pointer)) j->joint_ = nullptr;
}

// Runs after the step: it undoes movement on frozen axes, records the end pose for interpolation
// and moves the transforms of awake bodies.
void WorldImpl::WriteBack() {
    for (Rigidbody2D* b : bodies) {
        b2Body* body = b->body_;
        if (body == nullptr || !body->IsEnabled() || b->bodyType_ == RigidbodyType2D::Static) continue;
        const BodyConstraints k = b->constraints_;
        if (k.freezePositionX || k.freezePositionY) {
            // Zero velocity before the step is not enough, as contacts and gravity act during it,
            // so the held coordinate is put back as well.
            b2Vec2 p = body->GetPosition();
            b2Vec2 v = body->GetLinearVelocity();
            if (k.freezePositionX) {
                p.x = b->heldAt_.x;
                v.x = 0;
            }
            if (k.freezePositionY) {
                p.y = b->heldAt_.y;
                v.y = 0;
            }
            if (!(p == body->GetPosition())) body->SetTransform(p, body->GetAngle());
            if (!(v == body->GetLinearVelocity())) body->SetLinearVelocity(v);
        }
        // Recorded before sleeping bodies are skipped, because ShowInterpolated compares their
        // transforms with it too.
        b->stepTo_ = {body->GetPosition().x, body->GetPosition().y};
        b->angleTo_ = body->GetAngle();
        if (!body->IsAwake()) continue;
        Transform& t = b->gameObject().transform();
        const b2Vec2 p = body->GetPosition();
        // Box2D knows x and y alone, so the transform's own z is kept.
        t.SetPosition(Vec3{p.x, p.y, t.position().z});
        if (!k.freezeRotation) t.SetRotation(body->GetAngle() * kRadToDeg);
        // The transform now stands at the real pose, and SyncBody must compare it with the body
        // and not with an old shown pose.
        b->showing_ = false;
    }
}

// Has to run before the step moves the bodies, or the starting pose for ShowInterpolated is lost.
void WorldImpl::MarkStepStart() {
    for (Rigidbody2D* b : bodies) {
        if (b->interpolation == RigidbodyInterpolation2D::None || b->body_ == nullptr) continue;
        b->stepFrom_ = {b->body_->GetPosition().x, b->body_->GetPosition().y};
        b->angleFrom_ = b->body_->GetAngle();
        // Until the step writes it back, the body is where it starts (a static body stays there).
        b->stepTo_ = b->stepFrom_;
        b->angleTo_ = b->angleFrom_;
    }
}

void WorldImpl::ShowInterpolated(float fraction) {
    for (Rigidbody2D* b : bodies) {
        b2Body* body = b->body_;
        if (b->interpolation == RigidbodyInterpolation2D::None || body == nullptr || !body->IsEnabled() ||
            b->bodyType_ == RigidbodyType2D::Static || b->collapsed_)
            continue;
        Transform& t = b->gameObject().transform();
        const Affine m = t.WorldMatrix();
        // Only a transform the physics placed is moved: the step's own pose, or the one shown last.
        // One that game code moved since keeps its place and moves the body at the next step.
        const bool placed =
            b->showing_ ? ShowsPose(m, b->shownAt_, b->shownAngle_) : ShowsPose(m, b->stepTo_, b->angleTo_);
        // With showing_ cleared, SyncBody takes the transform's place as a move.
        if (!placed) {
            b->showing_ = false;
            continue;
        }
        // Fraction 0 is the start of the step and 1 its end: from x = 2 to 4, a fraction of 0.25
        // shows 2.5.
        const Vec2 at = b->stepFrom_ + (b->stepTo_ - b->stepFrom_) * fraction;
        const bool turns = !b->constraints_.freezeRotation;
        // The remainder turns the short way round: from 3.1 to -3.1 it goes forward by about
        // 0.083, not back by 6.2.
        const float angle =
            turns ? b->angleFrom_ + std::remainder(b->angleTo_ - b->angleFrom_, 2 * std::numbers::pi_v<float>) * fraction
                  : AngleOf(m);
        t.SetPosition(Vec3{at.x, at.y, t.position().z});
        if (turns) t.SetRotation(angle * kRadToDeg);
        b->showing_ = true;
        // Read back from the transform and not taken from at and angle, so that later ShowsPose
        // checks compare with what the transform really yields after round-off.
        const Affine shown = t.WorldMatrix();
        b->shownAt_ = {shown.tx, shown.ty};
        b->shownAngle_ = AngleOf(shown);
    }
}

}  // namespace qb::detail
