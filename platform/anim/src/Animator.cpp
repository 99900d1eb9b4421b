/*
 * Plays an AnimatorController on a game object: each Update advances the current state's time,
 * takes at most one transition and writes the sampled curves to the targets. The controller is
 * shared and const, so the state index, time, trigger flags and recorded defaults are kept here.
 * Trigger flags are indexed like the controller's triggers and defaults like its bindings, so both
 * are rebuilt in Restart when the controller changes, before any index is used.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/src/AnimTargets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace qb {
namespace {

// Defaults are recorded in full, so they are restored at this width and not at the width of a
// curve, which may leave out z or alpha.
int FullWidth(AnimProperty p) {
    switch (p) {
        case AnimProperty::LocalPosition:
        case AnimProperty::LocalScale: return 3;
        case AnimProperty::Color: return 4;
        default: return 1;
    }
}

}  // namespace

void Animator::OnEnable() { Restart(); }

void Animator::Restart() {
    const AnimatorController* c = controller.controller.get();
    // Defaults are taken only when a different controller is bound. Recording again on a plain
    // re-enable would capture values the animation itself had written.
    if (c != bound_) {
        bound_ = c;
        triggers_.assign(c != nullptr ? c->triggers.size() : 0, 0);
        RecordDefaults();
    }
    std::fill(triggers_.begin(), triggers_.end(), 0);
    state_ = -1;
    if (c != nullptr) Enter(c->defaultState);
}

void Animator::RecordDefaults() {
    const std::size_t n = bound_ != nullptr ? bound_->bindings.size() : 0;
    // A binding whose target or Tintable is absent now keeps hasDefault_ at 0 and is never
    // restored.
    defaults_.assign(n, {0, 0, 0, 0});
    hasDefault_.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& b = bound_->bindings[i];
        if (GameObject* target = anim::FindTarget(gameObject(), b.path))
            hasDefault_[i] = anim::ReadProperty(*target, b.property, defaults_[i].data()) ? 1 : 0;
    }
}

void Animator::Enter(int state) {
    state_ = state;
    time_ = 0;
    Apply(true);
}

// Restoring happens only on entering a state; doing it every frame would overwrite what the game
// sets on properties this state does not animate.
void Animator::Apply(bool restoreOthers) {
    const AnimatorState& s = bound_->states[static_cast<std::size_t>(state_)];
    float at = 0;
    // With length 2 and time 2.5, a looping state samples at 0.5 and any other holds at 2. A zero
    // length samples at 0, which also keeps fmod from dividing by zero.
    if (s.length > 0) at = s.loop ? std::fmod(time_, s.length) : std::min(time_, s.length);
    float value[4];
    for (const AnimCurve& curve : s.curves) {
        // Looked up every time: the game destroys and replaces parts under animated objects.
        GameObject* target = anim::FindTarget(gameObject(), curve.path);
        if (target == nullptr) continue;
        curve.Sample(at, value);
        anim::WriteProperty(*target, curve.property, value, curve.width);
    }
    if (!restoreOthers) return;
    for (std::size_t i = 0; i < bound_->bindings.size(); ++i) {
        if (hasDefault_[i] == 0) continue;
        const bool animated = std::any_of(s.curves.begin(), s.curves.end(),
                                          [i](const AnimCurve& c) { return static_cast<std::size_t>(c.binding) == i; });
        if (animated) continue;
        const auto& b = bound_->bindings[i];
        if (GameObject* target = anim::FindTarget(gameObject(), b.path))
            anim::WriteProperty(*target, b.property, defaults_[i].data(), FullWidth(b.property));
    }
}

void Animator::Update() {
    if (controller.controller.get() != bound_) Restart();
    if (bound_ == nullptr || state_ < 0) return;
    const float rate = attract ? Time().attractSpeed : 1.0f;
    // time_ is never wrapped, so NormalizedTime can pass 1 and an exitTime of 2.5 means halfway
    // through the third loop.
    time_ += Time().deltaTime * bound_->states[static_cast<std::size_t>(state_)].speed * rate;
    for (const AnimatorTransition& t : bound_->transitions) {
        if (t.from != AnimatorTransition::kAny && t.from != state_) continue;
        // Without this, an "any" transition would keep re-entering its own target and hold it at
        // time 0.
        if (t.from == AnimatorTransition::kAny && t.to == state_) continue;
        if (t.trigger >= 0 && triggers_[static_cast<std::size_t>(t.trigger)] == 0) continue;
        if (t.exitTime >= 0 && NormalizedTime() < t.exitTime) continue;
        // Only the transition taken uses up its trigger; one still waiting for its exitTime leaves
        // the flag set for later frames.
        if (t.trigger >= 0) triggers_[static_cast<std::size_t>(t.trigger)] = 0;
        Enter(t.to);
        return;
    }
    Apply(false);
}

int Animator::Trigger(std::string_view name, bool report) {
    const AnimatorController* c = controller.controller.get();
    const int index = c != nullptr ? c->FindTrigger(name) : -1;
    // Each unknown name is logged once per animator, since game code may set it every frame.
    if (index < 0 && report && std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
        reported_.emplace_back(name);
        Log("Animator on " + gameObject().Path() + ": no trigger \"" + std::string(name) + "\" in its controller");
    }
    // Restart resizes and clears triggers_, so it must come before the caller writes at the
    // returned index.
    if (c != bound_) Restart();  // the controller was replaced since the last frame
    return index;
}

void Animator::SetTrigger(const std::string& trigger) {
    if (const int i = Trigger(trigger, true); i >= 0) triggers_[static_cast<std::size_t>(i)] = 1;
}

void Animator::ResetTrigger(const std::string& trigger) {
    if (const int i = Trigger(trigger, true); i >= 0) triggers_[static_cast<std::size_t>(i)] = 0;
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
    const int i = bound_ != nullptr ? bound_->FindTrigger(trigger) : -1;
    return i >= 0 && triggers_[static_cast<std::size_t>(i)] != 0;
}

const std::string& Animator::CurrentStateName() const {
    // The function returns a reference, so the empty name needs storage that outlives the call.
    static const std::string none;
    return bound_ != nullptr && state_ >= 0 ? bound_->states[static_cast<std::size_t>(state_)].name : none;
}

float Animator::NormalizedTime() const {
    if (bound_ == nullptr || state_ < 0) return 0;
    const float length = bound_->states[static_cast<std::size_t>(state_)].length;
    // A state without length counts as finished at once, so a transition with exitTime 1 can leave
    // it.
    return length > 0 ? time_ / length : 1.0f;
}

void Animator::Play(const std::string& state) {
    // Binding first makes the name lookup use the current controller. Playing the state already
    // running starts it again from 0.
    if (controller.controller.get() != bound_) Restart();
    const int s = bound_ != nullptr ? bound_->FindState(state) : -1;
    if (s < 0) {
        Log("Animator on " + gameObject().Path() + ": no state \"" + state + "\"");
        return;
    }
    Enter(s);
}

}  // namespace qb
