// Figures for the documents' links: the time of the rewrite against the size of the text, and the
// frames of a game whose policy is a 16 MiB text of one address repeated.
//
//   layout_bench --benchmark_filter=Links        the rewrite of N repeats of an address (and of a dotless run)
//   layout_bench --benchmark_filter=RegexMatches the regex engine finding the same addresses
//   layout_bench --benchmark_filter=HugeDocument every frame of a start whose policy is 16 MiB
//
// LinksOfARepeatedAddress/N: "https://quillabee.example/contact " N times, wrapped whole (GetLink). Its
// time per byte stays flat from a kilobyte to 16 MiB. LinksOfADotlessRun/N: "http://a" N times, one run
// of host characters without a dot, read once however many starts it holds. RegexMatchesOf...: the
// regex engine finding the same addresses, as a yardstick for the scan.
// HugeDocumentFrames/KiB/kind/warm: a game starts with a policy of that many KiB (0: the game's own) of one
// address repeated (kind 0) or of plain words (kind 1); maxLinkFrameMs is the slowest frame while its
// links are made (after the start's first ten frames), linkFrames how many frames that took;
// firstOpenFrameMs the frame the panel opens on it, maxOpenFrameMs the slowest of the first 30 frames
// after, layoutFrames and maxLayoutFrameMs the frames after those until the whole text is set out (a
// long text is set out a slice a frame while it shows), and maxScrollFrameMs the slowest of 120 frames
// that each scroll the document down by 1000 layout units. With warm 1 the panel has been opened once
// before on the other document (its own pictures made; with 0 the first opening rasterises them); with
// warm 2 it first opens once the home screen has come to rest (its pictures made by the warm-up).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "bench/support/HeadlessGame.h"
#include "gameplay/GameManager.h"
#include "layout/TextHyperlinks.h"
#include "layout/TextSizeFitter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/text/Regex.h"
#include "platform/ui/Text.h"
#include "layout/Types.h"
#include "skins/PanelWarmup.h"

namespace qb {
namespace {

using SteadyClock = std::chrono::steady_clock;

std::string Repeat(std::string_view piece, std::int64_t times) {
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(times));
    for (std::int64_t i = 0; i < times; ++i) text += piece;
    return text;
}

void Rewrite(benchmark::State& state, std::string_view piece) {
    RegisterLayoutTypes();
    Engine engine;
    GameObject& element = engine.scene().CreateObject("Doc", nullptr, true);
    auto& text = element.AddComponent<Text>();
    auto& links = element.AddComponent<TextHyperlinks>();
    const std::string document = Repeat(piece, state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        text.text = document;
        state.ResumeTiming();
        links.GetLink();
        benchmark::DoNotOptimize(text.text.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(document.size()));
}

void LinksOfARepeatedAddress(benchmark::State& state) { Rewrite(state, "https://quillabee.example/contact "); }
BENCHMARK(LinksOfARepeatedAddress)->Unit(benchmark::kMillisecond)->RangeMultiplier(8)->Range(32, 512 << 10);

void LinksOfADotlessRun(benchmark::State& state) { Rewrite(state, "http://a"); }
BENCHMARK(LinksOfADotlessRun)->Unit(benchmark::kMillisecond)->RangeMultiplier(8)->Range(128, 2 << 20);

void RegexMatches(benchmark::State& state, std::string_view piece) {
    Result<Regex> regex = Regex::Compile(TextHyperlinks::kAddressPattern, {.ignoreCase = true, .dotAll = true});
    const std::string document = Repeat(piece, state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(regex.Value().Matches(document));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(document.size()));
}
void RegexMatchesOfARepeatedAddress(benchmark::State& state) {
    RegexMatches(state, "https://quillabee.example/contact ");
}
BENCHMARK(RegexMatchesOfARepeatedAddress)->Unit(benchmark::kMillisecond)->RangeMultiplier(8)->Range(32, 512 << 10);

void HugeDocumentFrames(benchmark::State& state) {
    SetLogToStderr(false);
    const std::string piece = "https://quillabee.example/contact ";
    double linking = 0, opening = 0, firstOpen = 0, laying = 0, scrolling = 0, linkFrames = 0, layoutFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        test::TempFolder texts;
        std::filesystem::copy(std::string(QB_SOURCE_DIR) + "/assets/StreamingAssets", texts.path,
                              std::filesystem::copy_options::overwrite_existing);
        const std::string_view words = "Plain words of a long policy, and more of them. ";
        if (state.range(0) > 0)
            std::ofstream(texts.File("PrivacyPolicy.txt"))
                << (state.range(1) == 0 ? Repeat(piece, (state.range(0) << 10) / 34)
                                        : Repeat(words, (state.range(0) << 10) / 48));
        bench::HeadlessGameDef def;
        def.width = 720;
        def.height = 1280;
        def.streamingAssets = texts.path;
        bench::HeadlessGame game(def);
        if (!game.started()) {
            state.SkipWithError(game.started().ErrorText().c_str());
            break;
        }
        state.ResumeTiming();
        Text* policy = nullptr;
        GameObject* content = game.engine().scene().FindPath("Canvas/Documents/Panel/Card/Frame/Viewport/Content");
        if (GameObject* doc = game.engine().scene().FindPath("Canvas/Documents/Panel/Card/Frame/Viewport/Content/Doc0"))
            policy = doc->GetComponent<Text>();
        double* slowest = &linking;
        double last = 0;
        auto frame = [&] {
            const auto start = SteadyClock::now();
            game.Frame();
            last = std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
            *slowest = std::max(*slowest, last);
        };
        // The start's own first frames (the scene's rasters from a cold cache) are not the document's.
        for (int i = 0; i < 10; ++i) game.Frame();
        for (int i = 0; i < 2000 && policy != nullptr && policy->text == "Loading..."; ++i, ++linkFrames) frame();
        for (int i = 0; i < 60; ++i) game.Frame();
        TextSizeFitter* fitter = nullptr;
        if (GameObject* panel = game.engine().scene().FindPath("Canvas/Documents"))
            fitter = panel->GetComponent<TextSizeFitter>();
        // Warm: the panel has been open once before, on the other document, so that its own pictures
        // are made and only the document's cost shows.
        if (state.range(2) == 1 && fitter != nullptr) {
            fitter->Select2(1);
            for (int i = 0; i < 60; ++i) game.Frame();
            fitter->Close();
            for (int i = 0; i < 10; ++i) game.Frame();
        }
        // Rested: the home screen has come to rest, so its warm-up has made the closed panels' pictures.
        if (state.range(2) == 2) {
            const PanelWarmup* warmup = nullptr;
            if (GameObject* o = game.engine().scene().Find("GameManager")) warmup = o->GetComponent<PanelWarmup>();
            for (int i = 0; i < 3000 && warmup != nullptr && !warmup->done(); ++i) game.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the workers finish what was asked
            for (int i = 0; i < 2; ++i) game.Frame();
        }
        slowest = &opening;
        if (fitter != nullptr) fitter->Select2(0);
        frame();
        firstOpen = last;
        for (int i = 0; i < 29; ++i) frame();
        // The rest of the layout, then a fling down the document a screen a frame.
        slowest = &laying;
        for (int i = 0; i < 5000 && policy != nullptr && !policy->LaidOut(); ++i, ++layoutFrames) frame();
        slowest = &scrolling;
        for (int i = 0; i < 120 && content != nullptr; ++i) {
            RectTransform* r = content->transform().AsRect();
            r->SetLocalPosition(r->localPosition() + Vec3{0, 1000, 0});
            frame();
        }
    }
    state.counters["linkFrames"] = linkFrames;
    state.counters["maxLinkFrameMs"] = linking;
    state.counters["firstOpenFrameMs"] = firstOpen;
    state.counters["maxOpenFrameMs"] = opening;
    state.counters["layoutFrames"] = layoutFrames;
    state.counters["maxLayoutFrameMs"] = laying;
    state.counters["maxScrollFrameMs"] = scrolling;
    SetLogToStderr(true);
}
// HugeCaptionFrames/kind: the home screen's frames after the captions are read, with the game's own
// "NamesButton.txt" (0) or one whose first line is 8 MiB (1): the mean frame in the benchmark's time.
void HugeCaptionFrames(benchmark::State& state) {
    SetLogToStderr(false);
    test::TempFolder texts;
    std::filesystem::copy(std::string(QB_SOURCE_DIR) + "/assets/StreamingAssets", texts.path,
                          std::filesystem::copy_options::overwrite_existing);
    if (state.range(0) == 1) std::ofstream(texts.File("NamesButton.txt")) << std::string(8 << 20, 'x') << "\nB\nC\n";
    bench::HeadlessGameDef def;
    def.width = 720;
    def.height = 1280;
    def.streamingAssets = texts.path;
    bench::HeadlessGame game(def);
    if (!game.started()) {
        state.SkipWithError(game.started().ErrorText().c_str());
        return;
    }
    if (GameObject* o = game.engine().scene().Find("GameManager")) o->GetComponent<GameManager>()->LoadFilesTxt();
    for (int i = 0; i < 120; ++i) game.Frame();
    for (auto _ : state) game.Frame();
    SetLogToStderr(true);
}
BENCHMARK(HugeCaptionFrames)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->Iterations(300);

BENCHMARK(HugeDocumentFrames)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->ArgsProduct({{0, 64, 1024, 16 << 10}, {0, 1}, {0, 1, 2}});

}  // namespace
}  // namespace qb
