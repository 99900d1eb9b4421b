#include "services/Launch.h"

#include "gameplay/PreferenceKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneManager.h"
#include "platform/gfx/Renderer.h"
#include "platform/net/ProbeSettings.h"
#include "platform/net/WebClient.h"
#include "platform/store/PreferenceStore.h"
#include "services/Share.h"

namespace qb {
namespace {
constexpr float kRasterWait = 2;  // seconds at most that the home screen waits for its rasters
}  // namespace

void Launch::Start() {
    StartRoutine(InternetConnection([](bool) {}));
    StartRoutine(Loading());
}

Routine Launch::InternetConnection(std::function<void(bool)> action) {
    WebClient* web = engine().Service<WebClient>();
    ProbeSettings* probe = engine().Service<ProbeSettings>();
    bool connected = false;
    if (web != nullptr && probe != nullptr && !probe->url.empty()) {
        // The web layer's time-out bounds this wait. Should the game scene take over first, the
        // request is left with it (GameManager::LaunchProbeAnswer), which stores the answer.
        std::shared_ptr<WebRequest> request = web->Get(probe->url);
        probe->launchProbe = request;
        co_await WaitUntilDone{request};
        if (probe->launchProbe == request) probe->launchProbe.reset();
        connected = !request->Failed();
    }
    action(connected);
    StoreLaunchNet(engine(), connected);
}

void StoreLaunchNet(Engine& engine, bool connected) {
    if (auto* prefs = engine.Service<PreferenceStore>()) prefs->SetInt(keys::kLaunchNet, connected ? 1 : 0);
}

Routine Launch::Loading() {
    // The game scene is read and parsed on a worker from the first frame on; it is built on the loop
    // once there, after the first picture is presented.
    SceneManager* scenes = engine().Service<SceneManager>();
    if (scenes == nullptr) co_return;
    std::shared_ptr<SceneLoadOperation> load = scenes->LoadSceneAsync("SampleScene");
    load->allowSceneActivation = false;
    const Renderer* renderer = engine().Service<Renderer>();
    float waited = 0;
    while (!load->IsDone() && load->status()) {
        // The home screen comes once the rasters asked for at start are there (the last start's list of
        // what it draws), so that it is shown whole; the launch screen stays meanwhile.
        // Headless, nothing waits on the clock of the wall: a warm raster cache and a cold one start alike.
        const bool rastersReady =
            renderer == nullptr || scenes->waitsForLoads() || !renderer->RastersComing() || waited >= kRasterWait;
        if (load->progress() >= 0.9f && rastersReady) load->allowSceneActivation = true;
        waited += Time().unscaledDeltaTime;
        co_await NextFrame{};
    }
}

void Loading::Start() { Invoke("Close", 7); }

void Loading::Close() { gameObject().SetActive(false); }

}  // namespace qb
