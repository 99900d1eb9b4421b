// Rigidbody2D and DistanceJoint2D settings: kept on the component, pushed into Box2D when the body
// exists (outside a step, so the world is never locked here).
#include <cmath>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/src/WorldImpl.h"

namespace qb {

namespace {
// Box2D works in radians, the component in degrees: 90 degrees per second goes in as 90 / 57.2958,
// about 1.5708, and is multiplied back on reading.
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
PhysicsWorld* FindWorld(const Component& c) { return c.engine().Service<PhysicsWorld>(); }
}  // namespace

// A body that stops moving is shown where it really is, not a little behind.
void Rigidbody2D::ShowRealPose() {
    if (!showing_ || body_ == nullptr) return;
    showing_ = false;
    Transform& t = gameObject().transform();
    const Vec2 seen = t.position().xy();
    // The tolerance grows with the coordinates, as float round-off does: shown at (3, 4), the
    // scale is 8 and the limit 8e-5. Beyond it the transform was moved since it was shown, and
    // that move is kept.
    const float scale = 1 + std::fabs(shownAt_.x) + std::fabs(shownAt_.y);
    if (std::fabs(seen.x - shownAt_.x) > 1e-5f * scale || std::fabs(seen.y - shownAt_.y) > 1e-5f * scale) return;
    const b2Vec2 p = body_->GetPosition();
    t.SetPosition(Vec3{p.x, p.y, t.position().z});
    if (!constraints_.freezeRotation) t.SetRotation(body_->GetAngle() * kRadToDeg);
}

// The pose and both velocities are taken before SetEnabled(false): velocity() and
// angularVelocity() answer from the kept fields once the body is disabled, so the live values must
// be saved first.
void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated == simulated_) return;
    if (!simulated) ShowRealPose();
    if (!simulated && body_ != nullptr) {
        velocity_ = velocity();
        angularVelocity_ = angularVelocity();
    }
    simulated_ = simulated;
    // A collapsed body stays disabled even when simulated; SyncBody enables it again once its
    // scale is back.
    if (body_ != nullptr) body_->SetEnabled(simulated_ && !collapsed_);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    // WriteBack and ShowInterpolated skip static bodies, so an interpolated transform would stay
    // stuck between two steps if it were not brought up to date here.
    if (type == RigidbodyType2D::Static) ShowRealPose();
    bodyType_ = type;
    if (world_ != nullptr && body_ != nullptr) world_->impl().ApplyType(*this);
}

void Rigidbody2D::SetConstraints(BodyConstraints constraints) {
    constraints_ = constraints;
    if (body_ != nullptr) {
        // SetFixedRotation makes Box2D recompute the mass from the fixtures, so ApplyMass has to
        // follow it to put mass_ back. Position freezes need no push: SyncBody and WriteBack read
        // them from constraints_.
        body_->SetFixedRotation(constraints_.freezeRotation);
        if (world_ != nullptr) world_->impl().ApplyMass(*this);
    }
}

// Live while the body is enabled; otherwise the value last set, or saved by SetSimulated.
Vec2 Rigidbody2D::velocity() const {
    if (body_ == nullptr || !body_->IsEnabled()) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (!detail::IsFinite(v)) return;
    velocity_ = v;
    // A static body does not move, so the value is just kept in velocity_.
    if (body_ != nullptr && bodyType_ != RigidbodyType2D::Static) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const {
    if (body_ == nullptr || !body_->IsEnabled()) return angularVelocity_;
    return body_->GetAngularVelocity() * kRadToDeg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    angularVelocity_ = degreesPerSecond;
    if (body_ != nullptr && bodyType_ != RigidbodyType2D::Static)
        body_->SetAngularVelocity(degreesPerSecond / kRadToDeg);
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!std::isfinite(scale)) return;
    gravityScale_ = scale;
    if (body_ != nullptr) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetDrag(float drag) {
    // Zero means no damping. A negative value would speed the body up, so it is ignored like a
    // non-finite one.
    if (!std::isfinite(drag) || drag < 0) return;
    drag_ = drag;
    if (body_ != nullptr) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0) return;
    mass_ = mass;
    // A mass set before the body exists is not lost: SyncBody marks a new body massDirty_, and
    // Sync then applies mass_.
    if (world_ != nullptr && body_ != nullptr) world_->impl().ApplyMass(*this);
}

// With interpolation the transform may lag behind the body: shown at x = 0.5 on the way from 0 to
// 1, this returns the body's 1, unless the transform was moved since.
Vec2 Rigidbody2D::position() const {
    const Vec2 seen = gameObject().transform().position().xy();
    if (body_ == nullptr) return seen;
    if (interpolation == RigidbodyInterpolation2D::Interpolate) {
        // A transform moved away from where the physics put it is where the next step takes the body.
        const Vec2 placed = showing_ ? shownAt_ : stepTo_;
        const float scale = 1 + std::fabs(placed.x) + std::fabs(placed.y);
        if (std::fabs(seen.x - placed.x) > 1e-5f * scale || std::fabs(seen.y - placed.y) > 1e-5f * scale) return seen;
    }
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

bool Rigidbody2D::IsAwake() const { return body_ != nullptr && body_->IsEnabled() && body_->IsAwake(); }

void Rigidbody2D::OnEnable() {
    world_ = FindWorld(*this);
    if (world_ != nullptr) world_->impl().Add(*this);
}

void Rigidbody2D::OnDisable() {
    if (world_ != nullptr) world_->impl().Remove(*this);
    // With world_ cleared, a second call does nothing, so OnDestroy can run this again after a
    // disable.
    world_ = nullptr;
}

void Rigidbody2D::OnDestroy() { OnDisable(); }

const char* TypeName(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic: return "dynamic";
        case RigidbodyType2D::Kinematic: return "kinematic";
        case RigidbodyType2D::Static: return "static";
    }
    // Reached by a value outside the enum; ToBox2D falls back to dynamic as well.
    return "dynamic";
}

Json ValueTraits<BodyConstraints>::ToJson(const BodyConstraints& c) {
    Json out = Json::array();
    if (c.freezePositionX) out.push_back("freezePositionX");
    if (c.freezePositionY) out.push_back("freezePositionY");
    if (c.freezeRotation) out.push_back("freezeRotation");
    return out;
}

Status ValueTraits<BodyConstraints>::FromJson(const Json& j, BodyConstraints& out, const ValueContext&) {
    if (!j.is_array())
        return Error{"expected a list of freezePositionX, freezePositionY, freezeRotation, got " + DescribeJson(j)};
    // Filled aside and copied at the end, so an error leaves out as it was. An empty list clears
    // all three freezes, and a repeated name does no harm.
    BodyConstraints c;
    for (const Json& item : j) {
        // An item that is not a string gets an empty name, matches none of the three and ends in
        // the error below.
        const std::string name = item.is_string() ? item.get<std::string>() : std::string{};
        if (name == "freezePositionX") {
            c.freezePositionX = true;
        } else if (name == "freezePositionY") {
            c.freezePositionY = true;
        } else if (name == "freezeRotation") {
            c.freezeRotation = true;
        } else {
            return Error{"unknown constraint " + DescribeJson(item) +
                         " (expected freezePositionX, freezePositionY or freezeRotation)"};
        }
    }
    out = c;
    return {};
}

// ---- DistanceJoint2D ----------------------------------------------------------------------------

void DistanceJoint2D::SetDistance(float distance) {
    // A refused value leaves configured_ alone, so the automatic distance can still apply. Zero is
    // accepted; SyncJoint and ApplyDistance raise it to b2_linearSlop for Box2D.
    if (!std::isfinite(distance) || distance < 0) return;
    distance_ = distance;
    configured_ = true;  // an explicit distance wins over the automatic one
    if (world_ != nullptr && joint_ != nullptr) world_->impl().ApplyDistance(*this);
}

void DistanceJoint2D::OnEnable() {
    world_ = FindWorld(*this);
    if (world_ != nullptr) world_->impl().Add(*this);
}

void DistanceJoint2D::OnDisable() {
    if (world_ != nullptr) world_->impl().Remove(*this);
    world_ = nullptr;
}

void DistanceJoint2D::OnDestroy() { OnDisable(); }

}  // namespace qb
