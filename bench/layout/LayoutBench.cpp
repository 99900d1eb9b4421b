// Figures for screen layout and the result screenshot, on the real game scene, headless.
//
//   layout_bench --benchmark_filter=HomeLayout     the home screen's layout pass after a resize
//   layout_bench --benchmark_filter=Screenshot     capturing the 1080 x 1920 result view and writing it
//
// HomeLayoutAfterResize: the screen changes between a phone and a tablet shape, then everything that
// follows the screen runs once: the canvases, every bar, fitter and alignment, and the layout step
// (size fitters and groups). ScreenshotFrames: a run ends for good and every frame from the decline
// button to the written file is timed on the game loop; its counter maxFrameMs is the slowest of them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "bench/support/HeadlessGame.h"
#include "gameplay/GameManager.h"
#include "layout/ConstraintDevice.h"
#include "layout/ConstraintFitter.h"
#include "layout/ConstraintsAlignment.h"
#include "platform/core/Canvas.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/gfx/ImageWriter.h"
#include "platform/gfx/Renderer.h"
#include "platform/ui/Layout.h"

namespace qb {
namespace {

// The game's log lines stay off standard error while a benchmark runs, and come back however it ends
// (an early return on a game that did not start used to leave them off for every benchmark after it).
struct QuietLog {
    QuietLog() { SetLogToStderr(false); }
    ~QuietLog() { SetLogToStderr(true); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

using SteadyClock = std::chrono::steady_clock;

// One game on the real scenes in a temporary folder of its own.
class Game : public bench::HeadlessGame {
public:
    Game(int width, int height) : HeadlessGame(Screen(width, height)) {}

private:
    static bench::HeadlessGameDef Screen(int width, int height) {
        bench::HeadlessGameDef def;
        def.width = width;
        def.height = height;
        def.seed = 3;
        return def;
    }
};

template <class T>
std::vector<T*> All(Scene& scene) {
    std::vector<T*> found;
    scene.ForEach([&found](GameObject& o) {
        if (auto* c = o.GetComponent<T>()) found.push_back(c);
        return true;
    });
    return found;
}

void HomeLayoutAfterResize(benchmark::State& state) {
    const QuietLog quiet;
    Game game(1080, 1920);
    if (!game.started()) {
        state.SkipWithError(game.started().ErrorText().c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) game.Frame();
    Scene& scene = game.engine().scene();
    const auto canvases = All<Canvas>(scene);
    const auto devices = All<ConstraintDevice>(scene);
    const auto fitters = All<ConstraintFitter>(scene);
    const auto alignments = All<ConstraintsAlignment>(scene);
    bool tablet = false;
    for (auto _ : state) {
        tablet = !tablet;
        game.engine().SetScreenSize(tablet ? 1536 : 1080, tablet ? 2048 : 1920);
        for (Canvas* c : canvases) c->Refresh();
        for (ConstraintDevice* d : devices) d->Place();
        for (ConstraintFitter* f : fitters) f->Fit();
        for (ConstraintsAlignment* a : alignments) a->Initialize();
        LayoutSystem::LayOutScene(scene);
    }
    state.counters["components"] = static_cast<double>(devices.size() + fitters.size() + alignments.size());
}
BENCHMARK(HomeLayoutAfterResize)->Unit(benchmark::kMicrosecond);

void ScreenshotCapture(benchmark::State& state) {
    const QuietLog quiet;
    Game game(1080, 1920);
    if (!game.started()) {
        state.SkipWithError(game.started().ErrorText().c_str());
        return;
    }
    game.Frame();
    Renderer* renderer = game.engine().Service<Renderer>();
    for (auto _ : state) {
        Bitmap capture = renderer->CaptureFrame({0, 0, 1080, 1920 - 330});
        benchmark::DoNotOptimize(capture.rgba.data());
    }
}
BENCHMARK(ScreenshotCapture)->Unit(benchmark::kMillisecond);

// The PNG write as it would cost on the game loop, were it not handed to a worker.
void ScreenshotPngOnTheCallingThread(benchmark::State& state) {
    const QuietLog quiet;
    Game game(1080, 1920);
    if (!game.started()) {
        state.SkipWithError(game.started().ErrorText().c_str());
        return;
    }
    game.Frame();
    const Bitmap capture = game.engine().Service<Renderer>()->CaptureFrame({0, 0, 1080, 1920 - 330});
    const std::string path = game.folder() + "/shot.png";
    for (auto _ : state) {
        if (!SavePng(capture, path)) state.SkipWithError("cannot write the PNG");
    }
}
BENCHMARK(ScreenshotPngOnTheCallingThread)->Unit(benchmark::kMillisecond);

void ScreenshotFrames(benchmark::State& state) {
    const QuietLog quiet;
    double slowest = 0, frames = 0;
    int slowestAt = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game game(1080, 1920);
        if (!game.started()) {
            state.SkipWithError(game.started().ErrorText().c_str());
            break;
        }
        GameObject* o = game.engine().scene().Find("GameManager");
        GameManager& manager = *o->GetComponent<GameManager>();
        for (int i = 0; i < 30; ++i) game.Frame();
        manager.PressStart();
        for (int i = 0; i < 600 && manager.gameStatus != GameManager::kEnded; ++i) game.Frame();
        for (int i = 0; i < 5; ++i) game.Frame();
        state.ResumeTiming();
        manager.PressGameOverAds(1);
        const std::string cache = game.folder() + "/cache";
        for (int i = 0; i < 600; ++i) {
            const auto start = SteadyClock::now();
            game.Frame();
            const double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
            if (ms > slowest) slowestAt = i;
            slowest = std::max(slowest, ms);
            frames += 1;
            std::error_code error;
            if (std::filesystem::exists(cache, error) && !std::filesystem::is_empty(cache, error) &&
                !manager.screenshotDate.empty()) {
                bool written = false;
                for (const auto& entry : std::filesystem::directory_iterator(cache, error))
                    written = written || entry.path().extension() == ".png";
                if (written) break;
            }
        }
    }
    state.counters["maxFrameMs"] = slowest;
    state.counters["slowestFrame"] = slowestAt;
    state.counters["framesToFile"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(ScreenshotFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same first frame of the result view without the screenshot routine: what drawing the newly
// shown view costs by itself (argument 0), the result panel alone (1), the backdrop, ribbon and bar
// alone (2).
void ResultViewFrameWithoutScreenshot(benchmark::State& state) {
    const QuietLog quiet;
    double slowest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game game(1080, 1920);
        if (!game.started()) {
            state.SkipWithError(game.started().ErrorText().c_str());
            break;
        }
        GameManager& manager = *game.engine().scene().Find("GameManager")->GetComponent<GameManager>();
        for (int i = 0; i < 30; ++i) game.Frame();
        manager.PressStart();
        for (int i = 0; i < 600 && manager.gameStatus != GameManager::kEnded; ++i) game.Frame();
        for (int i = 0; i < 5; ++i) game.Frame();
        state.ResumeTiming();
        const int which = static_cast<int>(state.range(0));
        for (GameObject* shown :
             {manager.gameOverElements[2], manager.finallyShot, manager.blurPanel, manager.borderFinallyShot}) {
            // 0: the whole view; 1: the result panel alone; 2: the backdrop, ribbon and bar alone.
            const bool panel = shown == manager.gameOverElements[2];
            if (which == 0 || (which == 1) == panel) shown->SetActive(true);
        }
        manager.gameOverElements[1]->SetActive(false);
        const auto start = SteadyClock::now();
        game.Frame();
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count());
    }
    state.counters["maxFrameMs"] = slowest;
}
BENCHMARK(ResultViewFrameWithoutScreenshot)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
}  // namespace qb

BENCHMARK_MAIN();
