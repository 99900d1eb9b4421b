#include "platform/core/SceneManager.h"

#include <algorithm>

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
    op->parsing_ = RunInBackground([path = op->path_] { return ReadSceneJson(path); });
    op->progress_ = 0.1f;
    loads_.push_back(op);
    return op;
}

void SceneManager::OnInput(Engine&) {
    for (auto& op : loads_) Poll(*op);
    loads_.erase(std::remove_if(loads_.begin(), loads_.end(), [](const auto& op) { return op->done_ || op->failed_; }),
                 loads_.end());
}

void SceneManager::Poll(SceneLoadOperation& op) {
    if (op.handedOver_) {
        // The swap happened at the end of the previous frame unless another scene took its place.
        op.progress_ = 1;
        op.done_ = true;
        return;
    }
    if (op.parsing_.valid()) {
        if (waitForLoads_) op.parsing_.wait();
        if (op.parsing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        Result<nlohmann::json> data = op.parsing_.get();
        Status loaded = data ? Status{} : Status{data.GetError()};
        if (data) {
            op.progress_ = 0.5f;
            SceneLoadResult built = BuildScene(*engine_, op.path_, data.Value());
            if (built) op.built_ = std::move(built).Value();
            else loaded = built.GetError();
        }
        if (!loaded) {
            Log("scene " + op.name_ + " failed to load: " + loaded.ErrorText());
            op.status_ = loaded;
            op.failed_ = true;
            if (failure_) failure_ = loaded;
            return;
        }
        op.progress_ = 0.9f;
    }
    if (op.built_ && op.allowSceneActivation) {
        engine_->SetSceneAtEndOfFrame(std::move(op.built_));
        op.handedOver_ = true;
    }
}

}  // namespace qb
