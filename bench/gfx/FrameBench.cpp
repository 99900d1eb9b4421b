// One frame of a busy screen drawn offscreen at 1080 x 1920: 500 world sprites (six food kinds,
// turned) and 50 text elements on a canvas with buttons behind them.
//   FrameFirst      a fresh renderer: every sprite rasterised, every text laid out and uploaded
//   FrameUnchanged  the same frame again with nothing changed (the caches at work)
//   FrameTextsEdit  every text changes each frame
// Peak resident memory of the process is reported as the counter peak_rss_mb. QB_UPRIGHT=1 draws the
// sprites unturned (the software renderer then blits instead of filling triangles).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/assets/Resources.h"
#include "bench/support/PeakMemory.h"
#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "platform/core/Types.h"
#include "platform/gfx/Types.h"
#include "platform/ui/Types.h"

namespace qb {
namespace {

using bench::PeakRssMb;

// The scene that all the benchmarks here draw, with the engine and renderer that draw it. The
// renderer is built on target and resources, which are declared before it and so outlive it when
// members are destroyed in reverse order.
struct BusyScreen {
    BusyScreen() : resources(std::filesystem::path(QB_SOURCE_DIR) / "assets/Resources") {
        RegisterCoreTypes();
        RegisterGfxTypes();
        RegisterUiTypes();
        target = OffscreenTarget::Create(1080, 1920);
        engine.SetScreenSize(1080, 1920);
        ui = std::make_unique<UiRuntime>(engine, std::filesystem::path(QB_SOURCE_DIR) / "assets/fonts");
        Scene& scene = engine.scene();
        GameObject& cam = scene.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetLocalPosition({0, 0, -10});
        cam.AddComponent<Camera>();
        const char* food[] = {"Sausage", "Carrot", "HotDog", "IceCream", "Confet", "Confet2"};
        // A grid of 25 columns by 20 rows, from (-2.7, -4.8) for item 0 to (2.58, 4.7) for item
        // 499. Columns are 0.22 apart while a sprite is 0.6 wide, so neighbours in a row overlap.
        for (int i = 0; i < 500; ++i) {
            GameObject& o = scene.CreateObject("Item");
            o.transform().SetLocalPosition(
                {static_cast<float>(i % 25) * 0.22f - 2.7f, static_cast<float>(i / 25) * 0.5f - 4.8f, 0});
            // Any value of QB_UPRIGHT counts, even 0, as only its presence is tested. Otherwise
            // the angle steps by 17 degrees and wraps: item 22 gives 374 % 360 = 14.
            o.transform().SetLocalRotation(std::getenv("QB_UPRIGHT") ? 0.0f : static_cast<float>(i * 17 % 360));
            auto& s = o.AddComponent<SpriteRenderer>();
            s.sprite = std::string("Images/Food/") + food[i % 6];
            s.size = {0.6f, 0.3f};
        }
        GameObject& canvasObject = scene.CreateObject("Canvas", nullptr, true);
        canvasObject.AddComponent<Canvas>();
        // Five columns by ten rows, with x from -400 to 400 and y from -780 to 750. Cells of 200 x
        // 170 keep the 190 x 80 buttons apart.
        for (int i = 0; i < 50; ++i) {
            GameObject& b = scene.CreateObject("Button", &canvasObject, true);
            b.rectTransform()->SetAnchoredPosition(
                {static_cast<float>(i % 5) * 200 - 400, static_cast<float>(i / 5) * 170 - 780});
            b.rectTransform()->SetSizeDelta({190, 80});
            b.AddComponent<Image>().sprite = "Images/Button";
            GameObject& l = scene.CreateObject("Label", &b, true);
            l.rectTransform()->SetAnchorMin({0, 0});
            l.rectTransform()->SetAnchorMax({1, 1});
            l.rectTransform()->SetSizeDelta({0, 0});
            Text& t = l.AddComponent<Text>();
            t.text = "Label " + std::to_string(i);
            t.fontSize = 36;
            t.alignment = TextAnchor::MiddleCenter;
            t.color = {0.1f, 0.1f, 0.2f, 1};
            // Kept as a plain pointer so that the benchmarks can edit the label without searching
            // the scene, which must keep the object alive.
            texts[i] = &t;
        }
        MakeRenderer();
    }
    void MakeRenderer() {
        // The old renderer has to leave the engine before the assignment below destroys it, or the
        // engine would keep a reference to a dead system.
        if (renderer) engine.RemoveSystem(*renderer);
        renderer = std::make_unique<Renderer>(*target, resources);
        engine.AddSystem(*renderer);
    }
    Resources resources;
    Engine engine;
    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<UiRuntime> ui;
    std::unique_ptr<Renderer> renderer;
    Text* texts[50] = {};
};

// Built on the first call and shared from then on, so label texts and the renderer carry over from
// one benchmark to the next. Callers fetch it before their timed loop, which keeps the building
// out of the figures.
BusyScreen& Screen() {
    static BusyScreen screen;
    return screen;
}

void FrameFirst(benchmark::State& state) {
    BusyScreen& s = Screen();
    for (auto _ : state) {
        state.PauseTiming();
        s.MakeRenderer();
        // Each iteration adds one more space, so the text differs from the one drawn before.
        for (Text* t : s.texts) t->text += " ";  // texts lay out afresh too
        state.ResumeTiming();
        s.engine.Frame(1.0f / 60);
    }
    // The peak belongs to the whole process, so it includes what earlier benchmarks in the same
    // run used.
    state.counters["peak_rss_mb"] = PeakRssMb();
}

void FrameUnchanged(benchmark::State& state) {
    BusyScreen& s = Screen();
    // An untimed frame first, so that the loop measures repeats only and not the first drawing.
    s.engine.Frame(1.0f / 60);
    for (auto _ : state) s.engine.Frame(1.0f / 60);
    state.counters["quads"] = s.renderer->stats().quads;
    state.counters["batches"] = s.renderer->stats().batches;
    state.counters["peak_rss_mb"] = PeakRssMb();
}

void FrameTextsEdit(benchmark::State& state) {
    BusyScreen& s = Screen();
    int n = 0;
    for (auto _ : state) {
        ++n;
        // All 50 texts get the same string, and n makes it differ from one iteration to the next.
        // The edits are timed along with the frame.
        for (Text* t : s.texts) t->text = "Score " + std::to_string(n);
        s.engine.Frame(1.0f / 60);
    }
    state.counters["peak_rss_mb"] = PeakRssMb();
}

// The count is fixed because the library would otherwise choose it from the timed part alone,
// repeating the paused rebuild for as long as that takes.
BENCHMARK(FrameFirst)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(FrameUnchanged)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameTextsEdit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qb

BENCHMARK_MAIN();
