// One physics step of a run in progress: 60 pooled capsules moved by their container, the character
// (one dynamic body with two polygon colliders and a sensor child) and five triggers in all.
// Reports the time per step and the heap allocations per step (counted by the global operator new).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsListener.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/core/Types.h"
#include "platform/physics/Types.h"

namespace {
// Runs from program start and counts every caller, so a reading means something only as the
// difference between two.
std::size_t allocations = 0;
}  // namespace

// A request for zero bytes asks malloc for one, because malloc(0) may return null and that would
// be taken here for exhausted memory and throw. The default array form forwards here and is
// counted too; direct malloc calls are not.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Memory from the operator new above came from malloc, so both forms must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace qb;

class Counter : public Component, public PhysicsListener {
public:
    int events = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++events; }
    void OnTriggerStay2D(Collider2D&) override { ++events; }
    void OnCollisionEnter2D(const Collision2D&) override { ++events; }
};

constexpr float kStep = 0.02f;
constexpr float kItemLength = 230;  // layout units; the container scales them by 0.01

// The engine is given the physics world by reference and pointer. Declaring physics first means it
// is destroyed last and outlives the engine.
struct Run {
    PhysicsWorld physics;
    Engine engine;
    GameObject* container = nullptr;
    float travelled = 0;

    Run() {
        RegisterCoreTypes();
        RegisterPhysicsTypes();
        engine.AddSystem(physics);
        engine.Provide<PhysicsWorld>(&physics);
        engine.SetScene(std::make_unique<Scene>(engine, "Bench"));
        Scene& s = engine.scene();

        container = &s.CreateObject("Generator");
        container->transform().SetLocalScale({0.01f, 0.01f, 1});
        for (int i = 0; i < 60; ++i) {
            GameObject& item = s.CreateObject("Sausage", container);
            item.SetTag("Sausage");
            // Spacing equals capsule length, so the chain runs from x = -1150 to 12420, or -11.5
            // to 124.2 in world units. Heights cycle by 7 and tilts by 5, so a pairing recurs only
            // after 35 items.
            item.transform().SetLocalPosition(
                {kItemLength * static_cast<float>(i - 5), -150.0f + static_cast<float>(i % 7) * 40, 0});
            item.transform().SetLocalRotation(static_cast<float>(i % 5) * 12 - 24);
            auto& c = item.AddComponent<CapsuleCollider2D>();
            c.SetDirection(CapsuleDirection::Horizontal);
            c.SetSize({kItemLength, 60});
        }

        GameObject& player = s.CreateObject("Player");
        player.transform().SetLocalPosition({-2, 2.5f, 0});
        auto& body = player.AddComponent<Rigidbody2D>();
        // Without gravity the character keeps its height: its lowest edge is at 2.2, while the
        // highest capsule, centred at 0.9 and tilted 24 degrees, tops out near 1.55.
        body.SetGravityScale(0);
        body.SetConstraints(BodyConstraints{true, false, true});
        player.AddComponent<PolygonCollider2D>().SetPaths(
            {Path2D{{{-0.3f, -0.3f}, {0.3f, -0.3f}, {0.3f, 0.2f}, {-0.3f, 0.2f}}}});
        player.AddComponent<PolygonCollider2D>().SetPaths({Path2D{{{-0.2f, 0.2f}, {0.2f, 0.2f}, {0, 0.45f}}}});
        player.AddComponent<Counter>();
        GameObject& sensor = s.CreateObject("Sensor", &player);
        // The box spans y 0.5 to 4.5, low enough for the chain's higher capsules to pass through
        // it.
        sensor.transform().SetLocalPosition({1.5f, 0, 0});
        auto& sensorBox = sensor.AddComponent<BoxCollider2D>();
        sensorBox.SetIsTrigger(true);
        sensorBox.SetSize({1, 4});

        auto kinematicTrigger = [&](const char* name, Vec2 at, Vec2 size) -> GameObject& {
            GameObject& o = s.CreateObject(name);
            o.transform().SetLocalPosition(Vec3{at});
            o.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
            auto& box = o.AddComponent<BoxCollider2D>();
            box.SetIsTrigger(true);
            box.SetSize(size);
            o.AddComponent<Counter>();
            return o;
        };
        kinematicTrigger("Score", {-2, 0}, {0.2f, 10});
        kinematicTrigger("GeneratePanel", {8, 0}, {1, 10});
        GameObject& pointer = kinematicTrigger("Arrow", {0, 6}, {0.2f, 0.4f});
        (void)pointer;
        // The arrow's box lies wholly inside this circle, its farthest corner about 0.41 from the
        // centre against a radius of 0.5, so the two overlap throughout.
        GameObject& sector = s.CreateObject("Sector");
        sector.transform().SetLocalPosition({0, 6.2f, 0});
        auto& sectorCircle = sector.AddComponent<CircleCollider2D>();
        sectorCircle.SetIsTrigger(true);
        sectorCircle.SetRadius(0.5f);
    }

    void Step() {
        // The chain scrolls at 2 world units per second; after one item length it jumps back, as the
        // pool's recycling does.
        container->transform().Translate({-2 * kStep, 0, 0}, Space::World);
        travelled += 2 * kStep;
        // At 0.04 units a step the 2.3 unit length is passed on the 58th step, at 2.32. The jump
        // keeps the chain over the same colliders however long the benchmark runs.
        if (travelled >= kItemLength * 0.01f) {
            container->transform().Translate({kItemLength * 0.01f, 0, 0}, Space::World);
            travelled = 0;
        }
        // Called directly rather than through an engine frame, and after the move, so the step
        // works on the new positions.
        physics.Step(kStep);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    SetLogToStderr(false);
    Run run;
    // 500 steps cover eight jumps of the chain, so their first-time allocations fall before the
    // baseline is read.
    for (int i = 0; i < 500; ++i) run.Step();  // buffers reach their steady size
    const std::size_t before = allocations;
    std::int64_t steps = 0;
    for (auto _ : state) {
        run.Step();
        ++steps;
    }
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations - before) / static_cast<double>(steps));
    state.counters["colliders"] = static_cast<double>(run.physics.colliderCount());
}
BENCHMARK(BM_PhysicsStep);

}  // namespace

BENCHMARK_MAIN();
