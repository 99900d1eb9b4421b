#include "skins/PanelWarmup.h"

#include <algorithm>

#include "gameplay/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/gfx/Renderer.h"

namespace qb {
namespace {

bool ScaledShut(const Transform& t) {
    const Vec3 s = t.localScale();
    return s.x == 0 || s.y == 0;
}

// On screen: shown, and not scaled shut on its way up.
bool Shown(const GameObject& panel) {
    if (panel.destroyed() || !panel.activeInHierarchy()) return false;
    const Vec3 s = panel.transform().lossyScale();
    return s.x != 0 && s.y != 0;
}

}  // namespace

bool PanelWarmup::Walk(GameObject& object, std::size_t& ordinal, std::chrono::steady_clock::time_point start) {
    if (object.destroyed() || std::find(leaveOut.begin(), leaveOut.end(), &object) != leaveOut.end()) return true;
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

bool PanelWarmup::WalkPanel(GameObject& panel, std::size_t& ordinal, std::chrono::steady_clock::time_point start) {
    // A panel closed by a zero scale (the wheel) is prepared as it opens, at scale 1; nothing runs
    // between here and putting the scale back.
    Transform& t = panel.transform();
    const Vec3 scale = t.localScale();
    const bool shut = ScaledShut(t);
    if (shut) t.SetLocalScale({1, 1, 1});
    const bool finished = Walk(panel, ordinal, start);
    if (shut) t.SetLocalScale(scale);
    return finished;
}

bool PanelWarmup::AnyShown() const {
    for (const auto* list : {&panelsSoon, &panelsAtRest}) {
        for (const GameObject* panel : *list) {
            if (panel != nullptr && Shown(*panel)) return true;
        }
    }
    return false;
}

void PanelWarmup::Update() {
    if (done_) return;
    waited_ += Time().deltaTime;
    const GameManager* manager = GetComponent<GameManager>();
    // Only on the home screen: a run's frames are not for spare work.
    if (waited_ < startDelay || (manager != nullptr && manager->gameStatus != GameManager::kHome)) return;
    if (engine().Service<Renderer>() == nullptr) {
        done_ = firstDone_ = true;
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    std::size_t ordinal = 0;
    if (!WalkAll(panels, ordinal, start)) return;
    if (!firstDone_ && !soonNow_) soonNow_ = soonWhile == nullptr || soonWhile->activeInHierarchy();
    if (soonNow_ && !WalkAll(panelsSoon, ordinal, start)) return;
    firstDone_ = true;
    // The home screen at rest: its attract motion has begun to settle (nobody has played for a while).
    if (Time().attractSpeed >= 1 && !AnyShown()) return;
    if (!soonNow_ && !WalkAll(panelsSoon, ordinal, start)) return;
    // Where memory is tight those panels' pictures are made as each opens instead.
    if (Renderer::KeepsPicturesAhead() && !WalkAll(panelsAtRest, ordinal, start)) return;
    done_ = true;
}

bool PanelWarmup::WalkAll(const std::vector<GameObject*>& list, std::size_t& ordinal,
                          std::chrono::steady_clock::time_point start) {
    for (GameObject* panel : list) {
        if (panel != nullptr && !WalkPanel(*panel, ordinal, start)) return false;
    }
    return true;
}

void PanelWarmup::LateUpdate() {
    // After this frame's presses and routines: a panel that opened before its pictures were all made
    // shows only with all it draws, in this frame and in each one until the walk is through; where the
    // panels at rest are not made ahead, in every frame one of them is open.
    if ((done_ && Renderer::KeepsPicturesAhead()) || !AnyShown()) return;
    if (Renderer* renderer = engine().Service<Renderer>()) renderer->WaitForRastersThisFrame();
}

}  // namespace qb
