#pragma once
// Animation controllers as data. A controller is a JSON file under assets/anim (or an object inline
// in scene data): named states, each with a clip of keyframed curves, and transitions between them.
//
//   { "defaultState": "StomStay",
//     "states": [
//       { "name": "StomStay", "loop": true, "curves": [
//           { "property": "localScale", "keys": [[0, [1, 1, 1]], [0.5, [1.1, 1.1, 1]], [1, [1, 1, 1]]] } ] },
//       { "name": "StomGet", "length": 0.6, "speed": 1, "curves": [
//           { "path": "Glow", "property": "active", "keys": [[0, true], [0.6, false]] },
//           { "path": "Glow", "property": "alpha", "keys": [[0, 1], [0.6, 0]] } ] } ],
//     "transitions": [
//       { "from": "StomStay", "to": "StomGet", "trigger": "Get" },
//       { "from": "any", "to": "StomStay", "trigger": "Stay" },
//       { "from": "StomGet", "to": "StomStay", "exitTime": 1 } ] }
//
// Curves: `path` names a descendant by child names from the animator's object ("" or absent: the
// object itself, "Face/Eyes"); `property` is localPosition ([x, y] or [x, y, z]), localScale (likewise),
// localRotation (degrees about z), color ([r, g, b] or [r, g, b, a], through Tintable), alpha (through
// Tintable) or active (shown or hidden). Keys are [time in seconds, value], in time order; values in
// between are linear ("interpolation": "constant" holds each key; active always holds). A state's
// `length` defaults to its last key; `speed` scales its clock; `loop` wraps the clip instead of
// holding its last frame.
// Transitions: `from` a state or "any"; a `trigger`, an `exitTime` (the state's normalised time,
// 1 = one play of its clip), or both. Transitions are instant; "any" ones are tried first, a transition
// from "any" never re-enters the current state.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/core/Value.h"

namespace qb {

enum class AnimProperty { LocalPosition, LocalScale, LocalRotation, Color, Alpha, Active };

struct Keyframe {
    float time = 0;
    float value[4] = {0, 0, 0, 0};
};

struct AnimCurve {
    std::string path;
    AnimProperty property = AnimProperty::LocalPosition;
    int width = 1;         // animated components: 2 or 3 for vectors, 3 or 4 for colours, else 1
    bool stepped = false;  // hold each key instead of interpolating
    std::vector<Keyframe> keys;
    int binding = 0;  // index into AnimatorController::bindings
    // The value at `time` seconds (clamped to the first and last key) into `out[0..width)`.
    void Sample(float time, float* out) const;
};

struct AnimatorState {
    std::string name;
    float length = 0;  // seconds of one play of the clip
    float speed = 1;
    bool loop = false;
    std::vector<AnimCurve> curves;
};

struct AnimatorTransition {
    static constexpr int kAny = -1;
    int from = kAny;
    int to = 0;
    int trigger = -1;     // -1: none
    float exitTime = -1;  // < 0: none
};

struct AnimatorController {
    // One animated value of one target, shared by every state that animates it.
    struct Binding {
        std::string path;
        AnimProperty property;
    };
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<std::string> triggers;
    std::vector<Binding> bindings;

    int FindState(std::string_view stateName) const;
    int FindTrigger(std::string_view triggerName) const;
};

// Reads a controller, or a message naming the place of the first mistake.
Result<std::shared_ptr<const AnimatorController>> ParseAnimatorController(const Json& data);

// Controllers from files by name ("Stom" is <folder>/Stom.json), each read once and shared by every
// animator that names it. The app provides one to the engine before it loads scenes:
//   AnimatorControllerLibrary controllers("assets/anim");
//   engine.Provide<AnimatorControllerLibrary>(&controllers);
class AnimatorControllerLibrary {
public:
    explicit AnimatorControllerLibrary(std::string folder) : folder_(std::move(folder)) {}
    Result<std::shared_ptr<const AnimatorController>> Load(const std::string& name);

private:
    std::string folder_;
    std::vector<std::pair<std::string, std::shared_ptr<const AnimatorController>>> loaded_;
};

// The field type of Animator::controller: a library name, or an inline controller object.
struct AnimatorControllerRef {
    std::string name;  // empty for an inline controller
    std::shared_ptr<const AnimatorController> controller;
};

template <>
struct ValueTraits<AnimatorControllerRef> {
    static constexpr const char* Name() { return "animator controller"; }
    static Json ToJson(const AnimatorControllerRef& r);
    static Status FromJson(const Json& j, AnimatorControllerRef& out, const ValueContext& ctx);
    static void Remap(AnimatorControllerRef&, const CloneMap&) {}
};

}  // namespace qb
