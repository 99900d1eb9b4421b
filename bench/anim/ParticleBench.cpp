// Cost per frame of a particle system held at its maximum count: the simulation step, and handing its
// quads to a renderer that does nothing with them.
#include <benchmark/benchmark.h>

#include "platform/anim/Anim.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace qb {
namespace {

class NullContext : public RenderContext {
public:
    std::size_t quads = 0;
    void DrawQuad(const Quad&) override { ++quads; }
    const Texture* GetTexture(std::string_view, Vec2) override { return nullptr; }
    float PixelsPerUnit() const override { return 100; }
};

ParticleSystem& FullSystem(Engine& engine, std::int32_t max) {
    GameObject& o = engine.scene().CreateObject("Particles");
    o.SetActive(false);
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.maxParticles = max;
    ps.rateOverTime = 1e6f;
    ps.startLifetime = {1e6f, 1e6f};  // nothing dies: the pool stays full
    ps.spread = 360;
    ps.gravity = {0, -1};
    ps.rotationSpeed = {-90, 90};
    ps.sizeOverLifetime = {1, 0.5f};
    ps.colorOverLifetimeEnd = {1, 1, 1, 0};
    o.SetActive(true);
    ps.Simulate(1.0f / 60);
    return ps;
}

void BM_ParticleSimulateFull(benchmark::State& state) {
    Engine engine;
    ParticleSystem& ps = FullSystem(engine, static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) ps.Simulate(1.0f / 60);
    state.counters["particles"] = static_cast<double>(ps.particleCount());
}
BENCHMARK(BM_ParticleSimulateFull)->Arg(200)->Arg(1000)->Arg(5000);

void BM_ParticleRenderFull(benchmark::State& state) {
    Engine engine;
    ParticleSystem& ps = FullSystem(engine, static_cast<std::int32_t>(state.range(0)));
    NullContext ctx;
    for (auto _ : state) ps.Render(ctx);
    benchmark::DoNotOptimize(ctx.quads);
}
BENCHMARK(BM_ParticleRenderFull)->Arg(200)->Arg(1000)->Arg(5000);

}  // namespace
}  // namespace qb

BENCHMARK_MAIN();
