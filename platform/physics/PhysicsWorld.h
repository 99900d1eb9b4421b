#pragma once
// The 2D physics module: one simulated world per engine, stepped by the engine's fixed step.
//
//   PhysicsWorld physics;
//   engine.AddSystem(physics);
//   engine.Provide<PhysicsWorld>(&physics);   // components find the world through the engine
//
// Scene settings read when a scene becomes active: "gravity" [x, y] in world units per second squared
// (default [0, -9.81]) and "fixedDeltaTime" in seconds (default 0.02), which becomes the engine's step.
// Each step: transforms that moved push their colliders and bodies, the simulation runs, simulated
// bodies write their transforms back, trigger overlaps are worked out, then the callbacks of
// PhysicsListener run (never while the simulation is in progress).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace qb {

class Collider2D;
class Rigidbody2D;
class DistanceJoint2D;
class Scene;

namespace detail {
struct WorldImpl;
}

constexpr std::uint32_t kAllLayers = 0xffffffffu;
constexpr Vec2 kDefaultGravity{0, -9.81f};
constexpr float kDefaultFixedDeltaTime = 0.02f;

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    void OnFixedStep(Engine& engine, float dt) override;
    void OnFixedStepsDone(Engine& engine) override;  // interpolated bodies' transforms, between steps
    void OnSceneActivated(Engine& engine, Scene& scene) override;
    void OnSceneClosing(Engine& engine, Scene& scene) override;

    // One simulation step of `dt` seconds with its callbacks (what the fixed step runs).
    void Step(float dt);
    // Shows every interpolated body `fraction` (0 to 1) of the way from its place before the last step
    // to its place after it.
    void ShowInterpolated(float fraction);

    Vec2 gravity() const;
    void SetGravity(Vec2 gravity);

    // The collider at a world point (a zero-length ray from it), triggers included; of several, the one
    // registered first. Layers outside `layerMask` are not seen.
    Collider2D* OverlapPoint(Vec2 worldPoint, std::uint32_t layerMask = kAllLayers);

    std::size_t bodyCount() const;
    std::size_t colliderCount() const;

    detail::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<detail::WorldImpl> impl_;
};

// Checks every collider and body of a loaded scene: degenerate shapes and bodies scaled to zero.
// Fails with one line per problem, each with the object path.
[[nodiscard]] Status ValidatePhysics(const Scene& scene);

}  // namespace qb
