#include "app/Modules.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/Console.h"
#include "app/InputCommands.h"
#include "app/LeaderboardOverlay.h"
#include "app/Options.h"
#include "app/Program.h"
#include "gameplay/GameManager.h"
#include "gameplay/PreferenceKeys.h"
#include "platform/anim/Anim.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/Resources.h"
#include "platform/audio/Audio.h"
#include "platform/audio/DeferredBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/StartClock.h"
#include "platform/core/Value.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Window.h"
#include "platform/net/ProbeSettings.h"
#include "platform/net/WebClient.h"
#include "platform/os/Browser.h"
#include "platform/os/DesktopGameService.h"
#include "platform/os/DesktopShare.h"
#include "platform/os/Permissions.h"
#include "platform/os/ProcessLauncher.h"
#include "platform/os/System.h"
#include "skins/CreateSkin.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Files.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "services/Launch.h"
#include "gameplay/Types.h"
#include "layout/Types.h"
#include "platform/anim/Types.h"
#include "platform/audio/Types.h"
#include "platform/gfx/Types.h"
#include "platform/physics/Types.h"
#include "platform/ui/Types.h"
#include "rewards/Types.h"
#include "services/Types.h"
#include "skins/Types.h"

namespace qb {
namespace {

// Web requests complete in the background; the frame polls them once, at the input step.
class WebPoller final : public EngineSystem {
public:
    explicit WebPoller(WebClient& web) : web_(&web) {}
    void OnInput(Engine&) override { web_->Poll(); }

private:
    WebClient* web_;
};

// assets/settings.json: "probeUrl" (the connectivity probe's address; --probe-url overrides it) and,
// optionally, "streamingAssets" (where the text assets are read from: a path or a URL).
void ApplySettings(Folders& folders, ProbeSettings& probe, const std::string& probeOverride) {
    const std::string file = folders.assets + "/settings.json";
    const auto text = ReadText(file);
    // A missing file is the one quiet case: a folder, a FIFO or an unreadable file in its place is said.
    struct stat info {};
    if (!text && ::lstat(file.c_str(), &info) == 0) Log(file + ": " + text.ErrorText());
    const auto settings = text ? nlohmann::json::parse(text.Value(), nullptr, false) : nlohmann::json::object();
    if (settings.is_discarded() || !settings.is_object()) {
        Log(file + ": not a JSON object; the game runs offline with its defaults");
    } else {
        if (settings.contains("probeUrl") && settings["probeUrl"].is_string())
            probe.url = settings["probeUrl"].get<std::string>();
        if (settings.contains("streamingAssets") && settings["streamingAssets"].is_string())
            folders.streamingAssets = settings["streamingAssets"].get<std::string>();
    }
    if (!probeOverride.empty()) probe.url = probeOverride;
}

// Frames in a row that change nothing on screen before the window loop rests, and how long it rests
// between frames then: long on a screen at rest (a timer's seconds still turn over in time), short
// elsewhere (a 3-2-1's next digit shows within a few frames).
constexpr int kQuietAfterFrames = 8;
constexpr int kRestMilliseconds = 200;
constexpr int kShortRestMilliseconds = 50;

}  // namespace

struct ModuleHost::State {
    Engine* engine;
    const Options* options;
    Folders folders;
    ProbeSettings probe;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<WebClient> web;
    std::unique_ptr<WebPoller> webPoller;
    std::unique_ptr<ProcessLauncher> launcher = OpenSystemLauncher();
    std::unique_ptr<DesktopShare> share;
    std::unique_ptr<DesktopBrowser> browser;
    std::unique_ptr<DesktopGameService> gameService;
    DesktopPermissions permissions;
    DesktopSystem system;
    std::unique_ptr<Resources> resources;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<OffscreenTarget> offscreen;
    std::unique_ptr<Window> window;
    std::unique_ptr<AudioSystem> audio;  // after the window: it goes first, its opening thread with it
    std::unique_ptr<AnimatorControllerLibrary> controllers;
    std::unique_ptr<UiRuntime> ui;
    std::unique_ptr<Renderer> renderer;
    std::chrono::steady_clock::time_point lastFrame = std::chrono::steady_clock::now();
    bool homeDrawn = false;  // its start-up milestone is logged
};

ModuleHost::ModuleHost(Engine& engine, const Options& options, const Folders& folders)
    : state_(std::make_unique<State>()) {
    state_->engine = &engine;
    state_->options = &options;
    state_->folders = folders;
}

ModuleHost::~ModuleHost() {
    // Systems go before the engine's scene does its last handlers; keep the engine from calling them.
    Engine& engine = *state_->engine;
    for (EngineSystem* s : std::vector<EngineSystem*>(engine.systems())) engine.RemoveSystem(*s);
}

Status ModuleHost::Start() {
    State& s = *state_;
    Engine& engine = *s.engine;
    RegisterPhysicsTypes();
    RegisterAudioTypes();
    RegisterGfxTypes();
    RegisterUiTypes();
    RegisterAnimTypes();
    RegisterGameplayTypes();
    RegisterRewardsTypes();
    RegisterSkinTypes();
    RegisterServiceTypes();
    RegisterLayoutTypes();

    ApplySettings(s.folders, s.probe, s.options->probeUrl);
    engine.Provide<Folders>(&s.folders);
    engine.Provide<ProbeSettings>(&s.probe);

    s.prefs = PreferenceStore::Open(s.folders.data + "/preferences.sqlite");
    engine.Provide<PreferenceStore>(s.prefs.get());

    s.web = std::make_unique<WebClient>();
    s.webPoller = std::make_unique<WebPoller>(*s.web);
    engine.AddSystem(*s.webPoller);
    engine.Provide<WebClient>(s.web.get());

    s.share = std::make_unique<DesktopShare>(*s.launcher);
    s.browser = std::make_unique<DesktopBrowser>(*s.launcher);
    s.gameService = DesktopGameService::Open(s.folders.data + "/scores.sqlite");
    s.gameService->SetClock([&engine] { return engine.clock().NowSystemMs(); });
    s.gameService->SetLeaderboardListener([&engine, &s] {
        PreferenceStore* prefs = engine.Service<PreferenceStore>();
        ShowLeaderboardOverlay(engine.scene(), s.gameService->Scores(),
                               prefs != nullptr ? prefs->GetInt(keys::kScore) : 0);
    });
    engine.Provide<ShareSheet>(s.share.get());
    engine.Provide<IntentSender>(s.share.get());
    engine.Provide<Browser>(s.browser.get());
    engine.Provide<GameService>(s.gameService.get());
    engine.Provide<Permissions>(&s.permissions);
    s.system.SetScreenSize({engine.screenWidth(), engine.screenHeight()});
    engine.Provide<SystemInfo>(&s.system);

    s.resources = std::make_unique<Resources>(s.folders.assets + "/Resources");
    engine.Provide<Resources>(s.resources.get());

    s.controllers = std::make_unique<AnimatorControllerLibrary>(s.folders.assets + "/anim");
    engine.Provide<AnimatorControllerLibrary>(s.controllers.get());

    s.physics = std::make_unique<PhysicsWorld>();
    engine.AddSystem(*s.physics);
    engine.Provide<PhysicsWorld>(s.physics.get());

    RenderTarget* target = nullptr;
    if (!s.options->headless) {
        const std::string& choice = s.options->renderer;
        const RendererChoice renderer = choice == "gpu"        ? RendererChoice::Gpu
                                        : choice == "software" ? RendererChoice::Software
                                                               : RendererChoice::Auto;
        s.window = Window::Open(
            {.title = "Quillabee", .width = engine.screenWidth(), .height = engine.screenHeight(), .renderer = renderer});
        if (s.window == nullptr) return Error{"cannot open a window (no display?); try --headless"};
        engine.SetScreenSize(s.window->width(), s.window->height());
        target = s.window.get();
    } else {
        s.offscreen =
            OffscreenTarget::Create(engine.screenWidth(), engine.screenHeight(),
                                    s.options->windowFrames ? OffscreenFrames::AsWindow : OffscreenFrames::Hidden);
        if (s.offscreen == nullptr) return Error{"cannot create the offscreen drawing target"};
        target = s.offscreen.get();
    }
    // The sound device opens beside the first frames (after the window: SDL's subsystems start on
    // one thread at a time); the game is silent until it is there.
    std::unique_ptr<AudioBackend> backend;
    if (s.options->headless) backend = std::make_unique<SilentBackend>();
    else backend = OpenAudioDeviceInBackground();
    s.audio = std::make_unique<AudioSystem>(engine, s.folders.assets + "/Resources", std::move(backend));

    // The event system and layout run before drawing: input, layout, then the frame.
    s.ui = std::make_unique<UiRuntime>(engine, s.folders.assets + "/fonts");
    s.renderer = std::make_unique<Renderer>(*target, *s.resources);
    s.renderer->KeepRastersIn(s.folders.cache + "/rasters");
    engine.AddSystem(*s.renderer);
    engine.Provide<Renderer>(s.renderer.get());
    return {};
}

void ModuleHost::RunFrame(float headlessDt) {
    State& s = *state_;
    Engine& engine = *s.engine;
    const FrameTimes::Recorded recorded(engine.frameTimes());
    s.launcher->ReapFinished();
    if (s.window == nullptr) {
        engine.Frame(headlessDt);
        return;
    }
    FrameTimes::Scope phase(engine.frameTimes(), FramePhase::Events);
    if (!s.window->PumpEvents(engine)) {
        engine.RequestQuit();
        return;
    }
    phase.Then(FramePhase::Other);
    const auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - s.lastFrame).count();
    s.lastFrame = now;
    if (engine.paused()) {
        // Out of focus: nothing runs; sleep instead of spinning.
        s.window->Sleep(std::chrono::milliseconds(50));
        return;
    }
    engine.Frame(dt);
    phase.Then(FramePhase::Present);
    s.window->Present();
    phase.Then(FramePhase::Other);
    if (!s.homeDrawn && engine.scene().name() == "SampleScene" && !s.renderer->RastersOutstanding()) {
        LogMilestone("home screen drawn");
        s.homeDrawn = true;
    }
    // Nothing on screen changed for a while and no pointer is held: rest until the player does
    // something or a moment passes (a timer's next second, a delayed call), instead of drawing frames
    // nobody can tell apart. Any event, or a frame that changes something, brings the full rate back.
    const bool held = engine.input().GetMouseButton();
    if (!held && s.renderer->stats().unchangedFrames >= kQuietAfterFrames) {
        // Long rests only where nothing is counting down on screen: the home screen at rest, a still panel.
        const bool atRest = engine.time().attractSpeed < 1 || engine.time().still;
        s.window->WaitForEvent(atRest ? kRestMilliseconds : kShortRestMilliseconds);
        return;
    }
    // A still screen (a panel, a pause) needs few frames: the processor rests in between. A held
    // pointer (a slider or a scroll view being dragged) gets the full rate. Without vsync the loop
    // keeps to the display's rate itself.
    const bool still = engine.time().still && !held;
    int fps = still ? engine.time().stillFrameRate : engine.time().targetFrameRate;
    if (fps <= 0 && !s.window->vsynced()) fps = s.window->refreshRate();
    if (fps > 0) {
        const auto budget = std::chrono::duration<double>(1.0 / fps);
        const auto spent = std::chrono::steady_clock::now() - now;
        if (spent < budget) s.window->Sleep(budget - spent);
    }
}

bool ModuleHost::Resting() const { return state_->window != nullptr && state_->window->Resting(); }

void ModuleHost::AddConsoleCommands(Console& console) {
    State& s = *state_;
    using W = const std::vector<std::string>&;
    using R = const std::string&;
    console.AddCommand("prefs", [&s, &console](W, R) {
        console.out() << PrintJson(s.prefs->All()) << "\n";
        return Status{};
    });
    console.AddCommand("pref", [&s, &console](W w, R r) -> Status {
        if (w.size() == 3 && w[1] == "get") {
            const auto value = s.prefs->Find(w[2]);
            nlohmann::json j = nullptr;
            if (value) std::visit([&j](const auto& v) { j = v; }, *value);
            console.out() << w[2] << " = " << PrintJson(j) << "\n";
            return {};
        }
        if (w.size() >= 4 && w[1] == "set" && w[3] == "int") {
            char* end = nullptr;
            const long v = w.size() == 5 ? std::strtol(w[4].c_str(), &end, 10) : 0;
            if (w.size() != 5 || *end != '\0' || v < INT32_MIN || v > INT32_MAX)
                return Error{"usage: pref set KEY int N"};
            s.prefs->SetInt(w[2], static_cast<int>(v));
            return {};
        }
        if (w.size() >= 4 && w[1] == "set" && w[3] == "string") {
            // The text is everything after "string", blanks included.
            const std::size_t at = r.find(" string");
            s.prefs->SetString(w[2], at == std::string::npos ? "" : r.substr(std::min(r.size(), at + 8)));
            return {};
        }
        return Error{"usage: pref get KEY | pref set KEY int N | pref set KEY string TEXT"};
    });
    console.AddCommand("share-log", [&s, &console](W, R) {
        console.out() << s.share->ShareLog();
        return Status{};
    });
    console.AddCommand("url-log", [&s, &console](W, R) {
        console.out() << s.browser->UrlLog() << "\n";
        return Status{};
    });
    console.AddCommand("screenshot", [&s](W w, R) -> Status {
        if (w.size() != 2) return Error{"usage: screenshot FILE"};
        return SaveScreenshot(*s.renderer, w[1]);
    });
    console.AddCommand("render-stats", [&s, &console](W, R) {
        const RenderStats& r = s.renderer->stats();
        console.out() << "frames " << r.frames << ", changed " << r.changedFrames << ", held " << r.heldFrames
                      << ", carried " << r.carriedFrames << ", last: " << r.quads << " quads, " << r.damageBoxes
                      << " boxes, " << r.damagedPixels << " pixels redrawn; " << r.spriteRasters << " sprite rasters, "
                      << r.generatedUploads << " text uploads since start\n";
        return Status{};
    });
    console.AddCommand("memory", [&s, &console](W, R) {
        s.renderer->DescribeMemory(console.out());
        std::size_t texts = 0, bytes = 0;
        s.engine->scene().ForEach([&](GameObject& o) {
            for (const auto& c : o.components())
                if (const auto* text = dynamic_cast<const Text*>(c.get()); text != nullptr && text->RasterBytes() > 0) {
                    ++texts;
                    bytes += text->RasterBytes();
                }
            return true;
        });
        char mib[32];
        std::snprintf(mib, sizeof mib, "%.1f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
        console.out() << "text rasters kept by their texts: " << texts << " (" << mib << ")\n";
        return Status{};
    });
    AddInputCommands(console, *s.engine);
    console.AddCommand("press", [&s, &console](W w, R) -> Status {
        if (w.size() != 2) return Error{"usage: press PATH"};
        GameObject* o = console.FindObject(w[1]);
        if (o == nullptr) return Error{"no object \"" + w[1] + "\""};
        if (!QueuePressAtCentre(*s.engine, *o)) return Error{"object \"" + w[1] + "\" has no rectangle to press"};
        return {};
    });
}

}  // namespace qb
