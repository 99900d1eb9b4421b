// Loading the game scene in the background: wall time until the load reports 0.9 (everything read,
// parsed and built; only the activation left), and until the scene is active.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/Session.h"
#include "platform/core/Scene.h"

namespace qb {
namespace {

void BM_GameSceneLoadToNineTenths(benchmark::State& state) {
    Options options;
    options.headless = true;
    options.screenWidth = 270;
    options.screenHeight = 480;
    options.scene = "Launch";
    options.probeUrl = "http://127.0.0.1:9/";
    const std::string data = (std::filesystem::temp_directory_path() / "qb-scene-bench").string();
    std::filesystem::create_directories(data);
    Folders folders{data, data, std::string(QB_SOURCE_DIR) + "/assets",
                    std::string(QB_SOURCE_DIR) + "/assets/StreamingAssets"};
    Session session(options, folders);
    if (auto started = session.Start(); !started) state.SkipWithError(started.ErrorText().c_str());
    Engine& engine = session.engine();
    double toActive = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto op = session.scenes().LoadSceneAsync("SampleScene");
        op->allowSceneActivation = false;
        while (op->progress() < 0.9f && op->status()) {
            engine.Frame(1.0f / 60);  // the game loop polls the load once a frame
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        state.PauseTiming();
        op->allowSceneActivation = true;
        engine.Frame(1.0f / 60);
        toActive += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    state.counters["msToActive"] = toActive / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GameSceneLoadToNineTenths)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qb

BENCHMARK_MAIN();
