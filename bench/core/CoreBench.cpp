// Engine core figures: a frame of 1,000 busy objects, delayed calls, routines, heap allocations in a
// steady frame, and loading a scene file of 2,000 objects.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

#include "platform/core/Engine.h"
#include "bench/support/PeakMemory.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"

namespace {
// Constant-initialized, so allocations made by static constructors before main already count.
// Readers take the difference of two loads, never the absolute value.
std::atomic<long> gAllocations{0};
}  // namespace

// The library's default array and nothrow forms forward to this one, so they are counted too;
// over-aligned requests are not. A size of 0 becomes 1 because malloc(0) may return null, which
// would be taken for a failure here.
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace qb {
namespace {

class Spinner : public Component {
public:
    float speed = 90;
    std::int32_t ticks = 0;
    void Tick() { ++ticks; }
    // Never finishes: each resume suspends again until the next frame, so the number of live
    // routines stays constant while frames are timed.
    Routine Loop() {
        for (;;) co_await NextFrame{};
    }

protected:
    void Update() override {
        transform().SetLocalRotation(transform().localRotation() + speed * Time().deltaTime);
        ++ticks;
    }
};

// Invoke("Tick") and the "Spinner" and "speed" entries of the generated scene file find the class
// by these strings, so a rename here must be made there as well.
void RegisterSpinner() {
    Registry::Get()
        .Add<Spinner>("Spinner")
        .Field("speed", &Spinner::speed)
        .Field("ticks", &Spinner::ticks)
        .Op("Tick", &Spinner::Tick);
}

// For a count of 1000 a new group starts at i = 0, 100, ... 900, giving 1010 objects. The closing
// frame keeps first-frame work out of the timed loop.
void BuildBusyScene(Engine& engine, int count) {
    Scene& scene = engine.scene();
    GameObject* parent = nullptr;
    for (int i = 0; i < count; ++i) {
        // Ten roots with a hundred children each: a realistic depth for the walk.
        if (i % 100 == 0) parent = &scene.CreateObject("Group");
        scene.CreateObject("Item", parent).AddComponent<Spinner>();
    }
    engine.Frame(1.0f / 60);
}

void BM_FrameOf1000Objects(benchmark::State& state) {
    RegisterSpinner();
    Engine engine;
    BuildBusyScene(engine, 1000);
    for (auto _ : state) engine.Frame(1.0f / 60);
    // Heap allocations of one steady frame, after warming up.
    const long before = gAllocations.load();
    for (int i = 0; i < 100; ++i) engine.Frame(1.0f / 60);
    // The right side is evaluated before the left, so an allocation made by inserting the
    // counter's key is not included.
    state.counters["allocsPerFrame"] = static_cast<double>(gAllocations.load() - before) / 100.0;
}
BENCHMARK(BM_FrameOf1000Objects)->Unit(benchmark::kMicrosecond);

void BM_Schedule10000DelayedCalls(benchmark::State& state) {
    RegisterSpinner();
    Engine engine;
    auto& s = engine.scene().CreateObject("A").AddComponent<Spinner>();
    for (auto _ : state) {
        // Both the queueing and the frame after it are inside the timed part. The spinner's own
        // Update also adds one to ticks per frame.
        for (int i = 0; i < 10000; ++i) s.Invoke("Tick", 0);
        engine.Frame(1.0f / 60);
    }
    benchmark::DoNotOptimize(s.ticks);
}
BENCHMARK(BM_Schedule10000DelayedCalls)->Unit(benchmark::kMicrosecond);

void BM_Resume10000Routines(benchmark::State& state) {
    RegisterSpinner();
    Engine engine;
    std::vector<Spinner*> owners;
    for (int i = 0; i < 100; ++i) owners.push_back(&engine.scene().CreateObject("R").AddComponent<Spinner>());
    // Each of the 100 owners gets 100 routines. All are created from owners[0], which makes no
    // difference to the work because Loop() reads no member.
    for (int i = 0; i < 10000; ++i) owners[static_cast<std::size_t>(i % 100)]->StartRoutine(owners[0]->Loop());
    engine.Frame(1.0f / 60);
    for (auto _ : state) engine.Frame(1.0f / 60);
    const long before = gAllocations.load();
    engine.Frame(1.0f / 60);
    state.counters["allocsPerFrame"] = static_cast<double>(gAllocations.load() - before);
}
BENCHMARK(BM_Resume10000Routines)->Unit(benchmark::kMicrosecond);

void BM_LoadSceneOf2000Objects(benchmark::State& state) {
    RegisterSpinner();
    const std::string path = (std::filesystem::temp_directory_path() / "qb-bench-2000.json").string();
    {
        nlohmann::json objects = nlohmann::json::array();
        // 20 groups with 99 children each make 20 + 1980 = 2000 objects.
        for (int g = 0; g < 20; ++g) {
            nlohmann::json group = {{"name", "Group" + std::to_string(g)}, {"children", nlohmann::json::array()}};
            for (int i = 0; i < 99; ++i) {
                group["children"].push_back({{"name", "Item" + std::to_string(i)},
                                             {"position", {i, g, 0}},
                                             {"components", {{{"type", "Spinner"}, {"speed", i}}}}});
            }
            objects.push_back(group);
        }
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the first load reads it.
        std::ofstream(path) << nlohmann::json{{"objects", objects}}.dump();
    }
    for (auto _ : state) {
        // A new engine per iteration, so its construction and teardown are part of the measured
        // time.
        Engine engine;
        SceneLoadResult r = LoadSceneFile(engine, path);
        if (!r) state.SkipWithError(r.ErrorText().c_str());
        engine.SetScene(std::move(r).Value());
    }
    state.counters["peakRssMiB"] = bench::PeakRssMb();
}
BENCHMARK(BM_LoadSceneOf2000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qb

BENCHMARK_MAIN();
