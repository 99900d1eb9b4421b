#pragma once
// A body in the 2D simulation. Its object's transform is its placement: the simulation moves the
// transform of a simulated dynamic or kinematic body after every step, and moving the transform moves
// the body before the next one. Settings persist while the body is out of the simulation.
#include <array>
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Value.h"

class b2Body;

namespace qb {

class PhysicsWorld;

namespace detail {
struct WorldImpl;
}

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

template <>
struct EnumNames<RigidbodyType2D> {
    static constexpr std::array<const char*, 3> names{"Dynamic", "Kinematic", "Static"};
};

// How a moving body's transform follows the simulation between its fixed steps.
//   None         the transform jumps to the body at each step and stands still between them (with
//                50 steps a second and 60 frames, one frame in six shows no motion).
//   Interpolate  every frame the transform shows the body between its last two steps, as far as the
//                time since the last step goes; it trails the simulation by less than one step. The
//                simulation itself is unchanged: the body goes on from where it really is.
enum class RigidbodyInterpolation2D { None, Interpolate };

template <>
struct EnumNames<RigidbodyInterpolation2D> {
    static constexpr std::array<const char*, 2> names{"None", "Interpolate"};
};

// Axes the body may not move along (world axes) and whether it may turn; any combination.
struct BodyConstraints {
    bool freezePositionX = false;
    bool freezePositionY = false;
    bool freezeRotation = false;
    bool operator==(const BodyConstraints&) const = default;
    static constexpr BodyConstraints None() { return {}; }
    static constexpr BodyConstraints FreezeXAndRotation() { return {true, false, true}; }
};

class Rigidbody2D : public Component {
public:
    // Off: the body and its colliders leave the simulation (no contacts, no triggers, no motion).
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);
    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    BodyConstraints constraints() const { return constraints_; }
    void SetConstraints(BodyConstraints constraints);

    // World units per second. Setting replaces the whole velocity, both axes.
    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    float angularVelocity() const;  // degrees per second, counter-clockwise
    void SetAngularVelocity(float degreesPerSecond);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    // Linear damping per second: the velocity loses this fraction of itself each second (0: none), so
    // a falling body approaches gravity / drag instead of gaining speed for ever.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    // Mass in kilograms, independent of the collider shapes (the inertia follows their layout).
    float mass() const { return mass_; }
    void SetMass(float mass);

    // World units: where the simulation has the body. A transform shown between steps (interpolation)
    // trails it; a transform moved by game code since the last step is where the next step takes it.
    Vec2 position() const;
    bool IsAwake() const;

    RigidbodyInterpolation2D interpolation = RigidbodyInterpolation2D::None;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct detail::WorldImpl;
    void ShowRealPose();
    bool simulated_ = true;
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    BodyConstraints constraints_{};
    Vec2 velocity_{};  // kept while the body is not in the world
    float angularVelocity_ = 0;
    float gravityScale_ = 1;
    float drag_ = 0;
    float mass_ = 1;

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    Vec2 heldAt_{};             // the position frozen axes are held at during a step
    std::uint64_t serial_ = 0;  // registration order; 0 while unregistered
    bool collapsed_ = false;    // scaled to zero: kept out of the simulation and reported once
    bool massDirty_ = true;
    // Interpolation: the body's place before and after the last step, and the pose last shown on the
    // transform between steps (while `showing_`, the transform is the physics' and not a move).
    Vec2 stepFrom_{}, stepTo_{};
    float angleFrom_ = 0, angleTo_ = 0;  // radians
    bool showing_ = false;
    Vec2 shownAt_{};
    float shownAngle_ = 0;  // radians
};

template <>
struct ValueTraits<BodyConstraints> {
    static constexpr const char* Name() { return "constraints"; }
    // A list of "freezePositionX", "freezePositionY", "freezeRotation".
    static Json ToJson(const BodyConstraints& c);
    static Status FromJson(const Json& j, BodyConstraints& out, const ValueContext& ctx);
    static void Remap(BodyConstraints&, const CloneMap&) {}
};

const char* TypeName(RigidbodyType2D type);  // "dynamic", "kinematic", "static"

}  // namespace qb
