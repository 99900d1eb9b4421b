#include "skins/PanelWarmup.h"

#include "gameplay/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/gfx/Renderer.h"

namespace qb {

bool PanelWarmup::Walk(GameObject& object, std::size_t& ordinal, std::chrono::steady_clock::time_point start) {
    if (object.destroyed()) return true;
    if (ordinal++ >= next_) {
        engine().Service<Renderer>()->Prepare(object);
        next_ = ordinal;
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        if (spent.count() >= budgetMs) return false;
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        if (!Walk(*object.child(i), ordinal, start)) return false;
    }
    return true;
}

void PanelWarmup::Update() {
    if (done_) return;
    waited_ += Time().deltaTime;
    const GameManager* manager = GetComponent<GameManager>();
    // Only on the home screen: a run's frames are not for spare work.
    if (waited_ < startDelay || (manager != nullptr && manager->gameStatus != GameManager::kHome)) return;
    if (engine().Service<Renderer>() == nullptr) {
        done_ = true;
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    std::size_t ordinal = 0;
    for (GameObject* panel : panels) {
        if (panel != nullptr && !Walk(*panel, ordinal, start)) return;
    }
    done_ = true;
}

}  // namespace qb
