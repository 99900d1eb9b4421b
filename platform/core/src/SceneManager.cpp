/*
 * Loads scenes, either at once or spread over frames. An asynchronous load is queued in loads_,
 * and each OnInput moves it on through parsing, building and handing the scene to the engine.
 * Caller and queue share the operation, so its progress and status stay readable after the queue
 * drops it.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Background.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"

namespace qb {

SceneManager::SceneManager(Engine& engine, std::string scenesFolder)
    : engine_(&engine), folder_(std::move(scenesFolder)) {}

Status SceneManager::LoadScene(const std::string& name) {
    SceneLoadResult result = LoadSceneFile(*engine_, PathOf(name));
    if (!result) return result.GetError();
    engine_->SetScene(std::move(result).Value());
    return {};
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = name;
    op->path_ = PathOf(name);
    // Both ways end in a JSON tree: one is parsed in slices inside Poll, the other on a background
    // task, which gets its own copy of the path.
    if (Sliced()) op->parsingInPieces_ = std::make_unique<SceneParse>(op->path_);
    else op->parsing_ = RunInBackground([path = op->path_] { return ReadSceneJson(path); });
    op->progress_ = 0.1f;
    loads_.push_back(op);
    return op;
}

void SceneManager::OnInput(Engine&) {
    for (auto& op : loads_) Poll(*op);
    loads_.erase(std::remove_if(loads_.begin(), loads_.end(), [](const auto& op) { return op->done_ || op->failed_; }),
                 loads_.end());
}

void SceneManager::Fail(SceneLoadOperation& op, const Status& why) {
    Log("scene " + op.name_ + " failed to load: " + why.ErrorText());
    op.status_ = why;
    op.failed_ = true;
    // A Status tests true while it holds no error, so only the first failure is kept here; later
    // ones stay in their own operation.
    if (failure_) failure_ = why;
}

void SceneManager::Poll(SceneLoadOperation& op) {
    if (op.handedOver_) {
        // The swap happened at the end of the previous frame unless another scene took its place.
        op.progress_ = 1;
        op.done_ = true;
        return;
    }
    using Steady = std::chrono::steady_clock;
    // The deadline is set per call, so two queued loads can together take two slices in one frame.
    const Steady::time_point end = Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                                       std::chrono::duration<double, std::milli>(buildSliceMs_));
    const auto spent = [end] { return Steady::now() >= end; };
    if (op.parsingInPieces_) {
        if (!op.parsingInPieces_->Step(spent)) return;
        Result<nlohmann::json> data = op.parsingInPieces_->Take();
        op.parsingInPieces_.reset();
        if (!data) return Fail(op, data.GetError());
        op.progress_ = 0.5f;
        op.building_ = std::make_unique<SceneBuild>(*engine_, op.path_, std::move(data).Value());
        if (spent()) return;
    }
    if (op.parsing_.valid()) {
        // Blocks the frame until the text is parsed; without it, an unready result is simply
        // looked at again on the next poll.
        if (waitForLoads_) op.parsing_.wait();
        if (op.parsing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        Result<nlohmann::json> data = op.parsing_.get();
        if (!data) return Fail(op, data.GetError());
        op.progress_ = 0.5f;
        // On this path the whole scene is built in one go, whatever the slice length.
        SceneLoadResult built = BuildScene(*engine_, op.path_, data.Value());
        if (!built) return Fail(op, built.GetError());
        op.built_ = std::move(built).Value();
        op.progress_ = 0.9f;
    }
    if (op.building_) {
        if (!op.building_->Step(spent)) return;
        SceneLoadResult built = op.building_->Take();
        op.building_.reset();
        if (!built) return Fail(op, built.GetError());
        op.built_ = std::move(built).Value();
        op.progress_ = 0.9f;
    }
    // While activation is held back, the built scene waits here at progress 0.9. Once handed over,
    // the next poll marks the load done.
    if (op.built_ && op.allowSceneActivation) {
        engine_->SetSceneAtEndOfFrame(std::move(op.built_));
        op.handedOver_ = true;
    }
}

}  // namespace qb
