// The skins on the real game scene, headless at 1080 x 1920 with drawing on:
//   Warmup                         the home screen from the start until the picker's, the editor's and
//                                  the wheel's pictures are rasterised ahead (once it comes to rest):
//                                  frames taken, longest frame
//   OpenPicker, OpenEditor, OpenWheel, Save
//                                  the longest frame (wall clock) of the 40 frames after the action,
//                                  counter longest_frame_ms, and the frames over 16 ms (over_16ms); the
//                                  first action of a fresh game once the home screen has come to rest
//   OpenPickerEarly, OpenWheelEarly the same one second after the start, before the home screen rests
//                                  (a frame whose pictures are still being made is not shown: the one
//                                  before stays, counter held_frames)
//   OpenWheelAtOnce                the wheel opened in the tenth frame, while the home screen's own
//                                  pictures are still being made
//   OpenWheelEarlyHeadless         OpenWheelEarly with headless frames, which wait for every picture
//   FileSave100, FileLoad100       Data.dat with 100 custom characters (counter file_bytes)
//   StartWith100, SaveWith100      the game scene starting with 100 custom characters in Data.dat (its
//                                  first frame rebuilds them: first_frame_ms), and one save of all of
//                                  them from the game
// The openings (Open...) take frames as a window does, 60 a second: what a player sees. The others,
// like the headless game, wait for every picture and run as fast as they can.
// Every benchmark reports the process's peak resident memory as peak_rss_mb; run one alone
// (--benchmark_filter=OpenPicker) for the memory of the game scene with the picker's pictures loaded.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "bench/support/HeadlessGame.h"
#include "bench/support/PeakMemory.h"
#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Renderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "skins/CreateSkin.h"
#include "skins/PanelWarmup.h"
#include "skins/SkinFile.h"

namespace qb {
namespace {

using bench::PeakRssMb;

std::vector<skinfile::Record> HundredSkins() {
    std::vector<skinfile::Record> out;
    for (int k = 0; k < 100; ++k)
        out.push_back({k % 14, k % 3 == 0 ? -1 : k % 14, k % 8, k % 6, k % 5 == 0 ? -1 : k % 15, 0, 0.85f, 1.1f});
    return out;
}

class Game {
public:
    explicit Game(const std::vector<skinfile::Record>* stored = nullptr, bool asWindow = false)
        : game(Def(stored, asWindow)), windowFrames(asWindow) {
        error = game.started().ErrorText();
        if (error.empty() && stored != nullptr) {
            // The store must hold the count the file was saved with.
            game.engine().Service<PreferenceStore>()->SetInt("skinsCount", static_cast<int>(stored->size()));
            error += game.session().scenes().LoadScene("SampleScene").ErrorText();
        }
    }

    static bench::HeadlessGameDef Def(const std::vector<skinfile::Record>* stored, bool windowFrames) {
        bench::HeadlessGameDef def;
        def.windowFrames = windowFrames;
        def.probeUrl = "http://127.0.0.1:9/";  // nothing answers: no download during the figures
        def.prepare = [stored](const std::string& data) {
            if (stored != nullptr) (void)skinfile::Save(data + "/Data.dat", *stored);
        };
        return def;
    }

    double Frame() {
        const auto t0 = std::chrono::steady_clock::now();
        game.Frame();
        const auto spent = std::chrono::steady_clock::now() - t0;
        // A window's frames come at the display's rate: the workers get the time between them.
        if (windowFrames) std::this_thread::sleep_for(std::chrono::microseconds(16667) - spent);
        return std::chrono::duration<double, std::milli>(spent).count();
    }
    double Frames(int n) {
        double longest = 0;
        for (int i = 0; i < n; ++i) {
            const double ms = Frame();
            longest = std::max(longest, ms);
            if (ms > 16) ++slowFrames;
        }
        return longest;
    }
    // The home screen until it has come to rest and the closed panels' pictures are made.
    void Rest() {
        const PanelWarmup* warmup = game.engine().scene().Find("GameManager")->GetComponent<PanelWarmup>();
        for (int i = 0; i < 3000 && !warmup->done(); ++i) Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the workers finish what was asked
        Frames(2);
        slowFrames = 0;
    }
    std::int64_t HeldFrames() { return game.engine().Service<Renderer>()->stats().heldFrames; }
    GameManager& manager() { return *game.engine().scene().Find("GameManager")->GetComponent<GameManager>(); }
    CreateSkin& skins() { return *game.engine().scene().Find("GameManager")->GetComponent<CreateSkin>(); }
    void Press(const char* path) {
        if (GameObject* o = game.engine().scene().FindPath(path)) o->GetComponent<Button>()->Press();
    }
    void Compose() {
        skins().NewSkin();
        Frames(6);
        const int parts[] = {3, 10, 1, 2, 1};
        for (int c = 0; c < 5; ++c) {
            skins().NavigateAction(c);
            skins().Instantiate(parts[c]);
        }
        Frames(2);
    }

    bench::HeadlessGame game;
    bool windowFrames;
    std::string error;
    int slowFrames = 0;  // over 16 ms, since the last Rest
};

void Report(benchmark::State& state, double longest, int slow = 0, std::int64_t held = -1) {
    state.counters["longest_frame_ms"] = longest;
    state.counters["over_16ms"] = slow;
    if (held >= 0) state.counters["held_frames"] = static_cast<double>(held);
    state.counters["peak_rss_mb"] = PeakRssMb();
}

// The home screen while the picker's and the editor's pictures are rasterised ahead: how many frames
// from the start it takes, the first frame (the whole home screen rasterises then) and the longest
// frame after it.
void Warmup(benchmark::State& state) {
    double longest = 0;
    int frames = 0;
    for (auto _ : state) {
        Game game;
        const PanelWarmup* warmup = game.game.engine().scene().Find("GameManager")->GetComponent<PanelWarmup>();
        for (frames = 0; frames < 3000 && !warmup->done(); ++frames) {
            const double ms = game.Frame();
            if (frames == 0) state.counters["first_frame_ms"] = ms;
            else longest = std::max(longest, ms);
        }
    }
    state.counters["frames"] = frames;
    Report(state, longest);
}

// `open` in a fresh game, after the home screen has come to rest (`after` 0) or `after` frames after
// the start.
void FirstOpening(benchmark::State& state, int after, const std::function<double(Game&)>& open, bool windowFrames = true) {
    double longest = 0;
    int slow = 0;
    std::int64_t held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game game(nullptr, windowFrames);
        if (after == 0) game.Rest();
        else game.Frames(after);
        game.slowFrames = 0;
        const std::int64_t heldBefore = game.HeldFrames();
        state.ResumeTiming();
        longest = std::max(longest, open(game));
        slow = std::max(slow, game.slowFrames);
        held = std::max(held, game.HeldFrames() - heldBefore);
    }
    Report(state, longest, slow, held);
}

double PickerOpens(Game& game) {
    game.Press("Canvas/Menu/SkinsButton");
    const double longest = game.Frames(40);
    game.Press("Canvas/OpenSkin/TabMine");
    return std::max(longest, game.Frames(40));
}

double WheelOpens(Game& game) {
    game.Press("Canvas/Menu/FortuneButton");
    return game.Frames(40);
}

void OpenPicker(benchmark::State& state) { FirstOpening(state, 0, PickerOpens); }
void OpenPickerEarly(benchmark::State& state) { FirstOpening(state, 60, PickerOpens); }
void OpenWheel(benchmark::State& state) { FirstOpening(state, 0, WheelOpens); }
void OpenWheelEarly(benchmark::State& state) { FirstOpening(state, 60, WheelOpens); }
void OpenWheelAtOnce(benchmark::State& state) { FirstOpening(state, 10, WheelOpens); }
void OpenWheelEarlyHeadless(benchmark::State& state) { FirstOpening(state, 60, WheelOpens, false); }

void OpenEditor(benchmark::State& state) {
    double longest = 0;
    int slow = 0;
    std::int64_t held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game game(nullptr, true);
        game.Rest();
        game.Press("Canvas/Menu/SkinsButton");
        game.Frames(10);
        game.Press("Canvas/OpenSkin/TabMine");
        game.Frames(10);
        game.slowFrames = 0;
        const std::int64_t heldBefore = game.HeldFrames();
        state.ResumeTiming();
        game.Press("Canvas/OpenSkin/NoSkins/NewSkin");
        longest = std::max(longest, game.Frames(40));
        if (!game.skins().IsEditorOpen()) state.SkipWithError("the editor did not open");
        for (int c = 1; c < 5; ++c) {  // every page once
            game.Press(("Canvas/Editor/Tab" + std::to_string(c)).c_str());
            longest = std::max(longest, game.Frames(10));
        }
        slow = std::max(slow, game.slowFrames);
        held = std::max(held, game.HeldFrames() - heldBefore);
    }
    Report(state, longest, slow, held);
}

void Save(benchmark::State& state) {
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game game;
        game.Rest();
        game.Compose();
        state.ResumeTiming();
        game.Press("Canvas/Editor/Save");
        longest = std::max(longest, game.Frames(40));
    }
    Report(state, longest);
}

void FileSave100(benchmark::State& state) {
    const auto skins = HundredSkins();
    const std::string path = (std::filesystem::temp_directory_path() / "quillabee-bench-Data.dat").string();
    for (auto _ : state) benchmark::DoNotOptimize(skinfile::Save(path, skins).HasValue());
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

void FileLoad100(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() / "quillabee-bench-Data.dat").string();
    (void)skinfile::Save(path, HundredSkins());
    for (auto _ : state) benchmark::DoNotOptimize(skinfile::Load(path).HasValue());
    std::filesystem::remove(path);
}

void StartWith100(benchmark::State& state) {
    const auto skins = HundredSkins();
    double first = 0;
    for (auto _ : state) {
        Game game(&skins);  // two scene starts: the first without a count, the second with 100 skins
        first = std::max(first, game.Frame());  // the custom skins are rebuilt in the scene's first frame
        if (!game.error.empty() || game.skins().skins.size() != 100) state.SkipWithError("the skins were not rebuilt");
    }
    state.counters["first_frame_ms"] = first;
    state.counters["peak_rss_mb"] = PeakRssMb();
}

void SaveWith100(benchmark::State& state) {
    const auto skins = HundredSkins();
    Game game(&skins);
    game.Frames(5);
    for (auto _ : state) game.skins().SaveSkin("destroy");
    state.counters["peak_rss_mb"] = PeakRssMb();
}

BENCHMARK(Warmup)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(OpenPicker)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OpenEditor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OpenWheel)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OpenPickerEarly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OpenWheelEarly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OpenWheelAtOnce)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OpenWheelEarlyHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Save)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FileSave100)->Unit(benchmark::kMicrosecond);
BENCHMARK(FileLoad100)->Unit(benchmark::kMicrosecond);
BENCHMARK(StartWith100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SaveWith100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qb

BENCHMARK_MAIN();
