#pragma once
// Scenes by name (assets/scenes/NAME.json), loaded at once or in the background.
//
// A background load reads and parses the file on a worker thread; the engine polls it once per
// frame (OnInput) and, once the data is there, builds the object tree on the game-loop thread.
// progress runs from 0 to 0.9 while loading and stops at 0.9 when only the activation is left; with
// allowSceneActivation the new scene replaces the current one at the end of a frame, progress becomes 1
// and IsDone() turns true. A scene that fails to load logs the error and is never activated.
//
// Where the loop must not hold a frame long (the browser, which has no worker to parse on), the build
// is sliced: from the frame after the one that asked, the file is parsed (SceneParse) and its tree built
// (SceneBuild) a few milliseconds a frame; the scene is the same.
#include <future>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Result.h"
#include "platform/core/SceneLoader.h"

namespace qb {

class SceneLoadOperation {
public:
    float progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool allowSceneActivation = true;
    // Fails with the loader's message once the load failed.
    const Status& status() const { return status_; }
    const std::string& sceneName() const { return name_; }

private:
    friend class SceneManager;
    std::string name_;
    std::string path_;
    std::future<Result<nlohmann::json>> parsing_;
    std::unique_ptr<SceneParse> parsingInPieces_;
    std::unique_ptr<SceneBuild> building_;
    std::unique_ptr<Scene> built_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    bool handedOver_ = false;
    Status status_;
};

class SceneManager final : public EngineSystem {
public:
    SceneManager(Engine& engine, std::string scenesFolder);

    std::string PathOf(const std::string& name) const { return folder_ + "/" + name + ".json"; }
    // Loads and activates at once; fails with the loader's message (file, object path and field).
    [[nodiscard]] Status LoadScene(const std::string& name);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);

    void OnInput(Engine& engine) override;

    // Headless, the frames run as fast as the processor goes, so a scene's parse on its worker takes
    // a different number of them from run to run (a warm raster cache makes the frames much quicker).
    // With this set, a frame that finds a parse still running waits for it: the scene is there after
    // the same frames, and a script's time is the same, whatever the machine and the caches.
    void SetWaitForLoads(bool wait) { waitForLoads_ = wait; }
    bool waitsForLoads() const { return waitForLoads_; }

    // Milliseconds of each frame that a background load may spend building its scene; 0 (the
    // default) builds it in the frame its data is there. Waiting for loads builds at once too.
    void SetBuildSliceMs(double ms) { buildSliceMs_ = ms; }

    // Fails with the message of the first background load that failed. A scene file that does not load
    // is a broken install, and the program stops on it as it does on a broken first scene.
    const Status& failure() const { return failure_; }

private:
    void Poll(SceneLoadOperation& op);
    bool Sliced() const { return buildSliceMs_ > 0 && !waitForLoads_; }
    void Fail(SceneLoadOperation& op, const Status& why);

    Engine* engine_;
    std::string folder_;
    std::vector<std::shared_ptr<SceneLoadOperation>> loads_;
    Status failure_;
    bool waitForLoads_ = false;
    double buildSliceMs_ = 0;
};

}  // namespace qb
