#pragma once
// Plays an AnimatorController on its object and descendants. Runs in Update on scaled time: the
// state's clock advances, at most one transition fires, then the state's curves are written.
//
// Triggers stay set until a transition uses them or ResetTrigger clears them, so a trigger fired in a
// state that does not listen for it fires later in one that does. A trigger is seen by the animator's
// next Update (in this frame when the animator comes later in scene order, else in the next frame).
// Entering a state writes, once, the values that its clip does not animate but other states do back
// to those recorded when the animator was first enabled, so that no state leaves a pose behind.
// Enabling the animator (again) clears its triggers and restarts the default state.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"

namespace qb {

class Animator : public Component {
public:
    AnimatorControllerRef controller;  // scene data: "Stom" (assets/anim/Stom.json) or an inline object
    bool attract = false;              // plays at FrameTime::attractSpeed (it comes to rest with it)

    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    bool IsTriggerSet(std::string_view trigger) const;

    // "" without a controller.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
    // Time in the current state in plays of its clip (1.5: halfway through the second loop).
    float NormalizedTime() const;

    // Jumps to a state at its start; an unknown name is logged and ignored.
    void Play(const std::string& state);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Restart();
    void Enter(int state);
    void Apply(bool restoreOthers);
    void RecordDefaults();
    int Trigger(std::string_view name, bool report);

    const AnimatorController* bound_ = nullptr;  // the controller the defaults and triggers belong to
    std::vector<char> triggers_;
    std::vector<std::array<float, 4>> defaults_;  // per binding
    std::vector<char> hasDefault_;
    std::vector<std::string> reported_;  // unknown trigger names already logged
    int state_ = -1;
    float time_ = 0;  // seconds in the current state, after its speed
};

}  // namespace qb
