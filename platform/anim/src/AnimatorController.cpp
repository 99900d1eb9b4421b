/*
 * Turns controller JSON into a const AnimatorController and caches the ones loaded by name. States
 * are read first, together with their curves and bindings, then the default state and the
 * transitions, because both of those refer to states by name. Errors are passed up as values, and
 * each level puts its place in front, as in "states[0]: curves[1]: keys[2]: ...". After parsing,
 * names have become indices, so playback does not search for states or bindings.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>

#include "platform/core/DataPath.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReadFile.h"
#include "platform/core/Scene.h"

namespace qb {
namespace {

// Ties a property's JSON name to its enum value and to how many numbers a key may hold; ReadValue
// enforces the widths.
struct PropertyName {
    const char* name;
    AnimProperty property;
    int minWidth, maxWidth;
};
constexpr PropertyName kProperties[] = {
    {"localPosition", AnimProperty::LocalPosition, 2, 3},
    {"localScale", AnimProperty::LocalScale, 2, 3},
    {"localRotation", AnimProperty::LocalRotation, 1, 1},
    {"color", AnimProperty::Color, 3, 4},
    {"alpha", AnimProperty::Alpha, 1, 1},
    {"active", AnimProperty::Active, 1, 1},
};

// A number within the range of a float (no conversion of a value that has none).
Status Number(const Json& j, float& out) { return ValueTraits<float>::FromJson(j, out, {}); }

// Optional members: absent keeps `out`; a value of the wrong kind is an error (never an exception).
Status Opt(const Json& o, const char* key, std::string& out) {
    if (!o.contains(key)) return {};
    if (!o[key].is_string()) return Error{std::string(key) + " must be a string"};
    out = o[key].get<std::string>();
    return {};
}
Status Opt(const Json& o, const char* key, float& out) {
    if (!o.contains(key)) return {};
    // The conversion's own error text is kept, so a number out of float range reads differently
    // from a value of the wrong kind.
    if (auto err = Number(o[key], out); !err) return Error{std::string(key) + " must be a number: " + err.ErrorText()};
    return {};
}
Status Opt(const Json& o, const char* key, bool& out) {
    if (!o.contains(key)) return {};
    if (!o[key].is_boolean()) return Error{std::string(key) + " must be true or false"};
    out = o[key].get<bool>();
    return {};
}

// Reads one key's value; sets the curve's width from the first key and holds later keys to it.
Status ReadValue(const Json& v, const PropertyName& p, AnimCurve& curve, Keyframe& key, bool first) {
    int width = 0;
    // Active takes only a JSON boolean, so 0 and 1 are refused here even though the curve stores
    // them as floats.
    if (p.property == AnimProperty::Active) {
        if (!v.is_boolean()) return Error{"expected true or false, got " + DescribeJson(v)};
        key.value[0] = v.get<bool>() ? 1.0f : 0.0f;
        width = 1;
    } else if (v.is_number()) {
        // A bare number counts as width 1, which suits alpha and localRotation; for localPosition
        // the width check below turns it down.
        if (auto err = Number(v, key.value[0]); !err) return err;
        width = 1;
    } else if (v.is_array()) {
        width = static_cast<int>(v.size());
        // This has to come before the loop, which writes one float per element into key.value.
        if (width > 4) return Error{"too many numbers in " + DescribeJson(v)};
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return Error{"expected numbers, got " + DescribeJson(v)};
            if (auto err = Number(v[i], key.value[i]); !err) return err;
        }
    } else {
        return Error{"expected a number or a list of numbers, got " + DescribeJson(v)};
    }
    // A color key of two numbers fails here with "color takes 3 or 4 number(s)", while alpha,
    // whose limits are equal, reports just "1".
    if (width < p.minWidth || width > p.maxWidth)
        return Error{std::string(p.name) + " takes " + std::to_string(p.minWidth) +
                     (p.minWidth == p.maxWidth ? "" : " or " + std::to_string(p.maxWidth)) + " number(s), got " +
                     DescribeJson(v)};
    // Sample interpolates between neighbouring keys using the curve's single width, so a curve
    // can't mix [x, y] with [x, y, z].
    if (first) curve.width = width;
    else if (width != curve.width) return Error{"every key of a curve has the same number of values"};
    return {};
}

Status ReadCurve(const Json& c, AnimCurve& curve) {
    if (!c.is_object()) return Error{"expected a curve object"};
    std::string prop, interpolation = "linear";
    // All three members are read while the list is built, and then the first error in this order
    // is returned. Absent members keep the defaults set above.
    for (auto err : {Opt(c, "path", curve.path), Opt(c, "property", prop), Opt(c, "interpolation", interpolation)}) {
        if (!err) return err;
    }
    const PropertyName* p = nullptr;
    for (const PropertyName& candidate : kProperties) {
        if (prop == candidate.name) p = &candidate;
    }
    if (p == nullptr) return Error{"unknown property \"" + prop + "\""};
    curve.property = p->property;
    if (interpolation != "linear" && interpolation != "constant") return Error{"interpolation is linear or constant"};
    // Active is stepped whatever the file says, so a blend between 0 and 1 never reaches the 0.5
    // threshold early.
    curve.stepped = interpolation == "constant" || p->property == AnimProperty::Active;
    // Sample reads keys[0] and ReadState reads the last key, both without checking, so an empty
    // list must be refused here.
    if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty())
        return Error{"keys must be a non-empty list"};
    for (std::size_t i = 0; i < c["keys"].size(); ++i) {
        const Json& k = c["keys"][i];
        const std::string where = "keys[" + std::to_string(i) + "]: ";
        if (!k.is_array() || k.size() != 2 || !k[0].is_number()) return Error{where + "expected [time, value]"};
        Keyframe key;
        if (auto err = Number(k[0], key.time); !err) return Error{where + err.ErrorText()};
        // Equal times are allowed and make a jump: with keys at 0, 1, 1 and 2, sampling at exactly
        // 1 gives the second of the pair.
        if (!curve.keys.empty() && key.time < curve.keys.back().time)
            return Error{where + "keys must be in time order"};
        if (auto err = ReadValue(k[1], *p, curve, key, i == 0); !err) return Error{where + err.ErrorText()};
        curve.keys.push_back(key);
    }
    return {};
}

// Gives each pair of path and property one index shared by all states of the controller. The
// Animator keeps one default per index and uses it to tell which properties a state leaves alone,
// so a duplicate entry would have a property both animated and restored.
int BindingOf(AnimatorController& c, const AnimCurve& curve) {
    for (std::size_t i = 0; i < c.bindings.size(); ++i) {
        if (c.bindings[i].path == curve.path && c.bindings[i].property == curve.property) return static_cast<int>(i);
    }
    c.bindings.push_back({curve.path, curve.property});
    return static_cast<int>(c.bindings.size() - 1);
}

Status ReadState(const Json& s, AnimatorController& c, AnimatorState& state) {
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) return Error{"a state needs a name"};
    state.name = s["name"].get<std::string>();
    for (auto err : {Opt(s, "loop", state.loop), Opt(s, "speed", state.speed)}) {
        if (!err) return err;
    }
    // Curves are optional: a state without them only puts the recorded defaults back when it is
    // entered.
    const Json curves = s.contains("curves") ? s["curves"] : Json::array();
    if (!curves.is_array()) return Error{"curves must be a list"};
    for (std::size_t i = 0; i < curves.size(); ++i) {
        AnimCurve curve;
        if (auto err = ReadCurve(curves[i], curve); !err)
            return Error{"curves[" + std::to_string(i) + "]: " + err.ErrorText()};
        curve.binding = BindingOf(c, curve);
        // The state lasts as long as its longest curve: last keys at 0.5 and 1.2 raise the length
        // to 1.2.
        state.length = std::max(state.length, curve.keys.back().time);
        state.curves.push_back(std::move(curve));
    }
    // An explicit length replaces the derived one and may be shorter, cutting off later keys, or
    // longer, holding the last ones. Zero is accepted and makes the state a still pose.
    if (s.contains("length")) {
        float length = 0;
        if (!Number(s["length"], length) || length < 0) return Error{"length must be seconds, not below 0"};
        state.length = length;
    }
    return {};
}

Status ReadTransition(const Json& t, AnimatorController& c, AnimatorTransition& tr) {
    if (!t.is_object()) return Error{"expected a transition object"};
    std::string from, to;
    for (auto err : {Opt(t, "from", from), Opt(t, "to", to)}) {
        if (!err) return err;
    }
    // "any" is compared before the lookup, so it always means the wildcard, even if a state has
    // that name. An absent from or to stays empty and is looked up as an empty name.
    tr.from = from == "any" ? AnimatorTransition::kAny : c.FindState(from);
    if (tr.from < 0 && from != "any") return Error{"unknown state \"" + from + "\" in from"};
    tr.to = c.FindState(to);
    if (tr.to < 0) return Error{"unknown state \"" + to + "\" in to"};
    if (t.contains("trigger")) {
        if (!t["trigger"].is_string()) return Error{"trigger must be a name"};
        const std::string trigger = t["trigger"].get<std::string>();
        tr.trigger = c.FindTrigger(trigger);
        // Triggers are not declared in the file: the first transition to name one adds it, and
        // later ones share its index. A name that no transition uses is therefore unknown to the
        // Animator.
        if (tr.trigger < 0) {
            c.triggers.push_back(trigger);
            tr.trigger = static_cast<int>(c.triggers.size() - 1);
        }
    }
    if (t.contains("exitTime")) {
        float exitTime = 0;
        if (!Number(t["exitTime"], exitTime) || exitTime < 0) return Error{"exitTime must be a number, not below 0"};
        tr.exitTime = exitTime;
    }
    // A transition with neither condition would pass every check in Animator::Update and fire on
    // the next frame.
    if (tr.trigger < 0 && tr.exitTime < 0) return Error{"a transition needs a trigger, an exitTime or both"};
    return {};
}

}  // namespace

// Holds the first value before the first key and the last value after the last. With keys (1, 10)
// and (3, 20), time 0.5 gives 10, time 2 gives t = 0.5 and so 15, and time 4 gives 20. The
// caller's array must have room for width floats.
void AnimCurve::Sample(float time, float* out) const {
    std::size_t next = 0;
    while (next < keys.size() && keys[next].time <= time) ++next;
    const Keyframe& a = keys[next == 0 ? 0 : next - 1];
    // A stepped curve takes this branch too and keeps the value of the key at or before the time.
    if (next == 0 || next == keys.size() || stepped) {
        std::copy(a.value, a.value + width, out);
        return;
    }
    const Keyframe& b = keys[next];
    const float t = (time - a.time) / (b.time - a.time);  // b.time > a.time: equal times never reach here
    for (int i = 0; i < width; ++i) out[i] = Lerp(a.value[i], b.value[i], t);
}

int AnimatorController::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindTrigger(std::string_view triggerName) const {
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i] == triggerName) return static_cast<int>(i);
    }
    return -1;
}

Result<std::shared_ptr<const AnimatorController>> ParseAnimatorController(const Json& data) {
    auto c = std::make_shared<AnimatorController>();
    if (!data.is_object() || !data.contains("states") || !data["states"].is_array() || data["states"].empty()) {
        return Error{"a controller is an object with a non-empty list of states"};
    }
    if (auto err = Opt(data, "name", c->name); !err) return err.GetError();
    for (std::size_t i = 0; i < data["states"].size(); ++i) {
        AnimatorState state;
        if (auto err = ReadState(data["states"][i], *c, state); !err) {
            return Error{"states[" + std::to_string(i) + "]: " + err.ErrorText()};
        }
        // The state is not in the list yet, so a match is an earlier one. Names must be unique
        // because FindState returns the first match.
        if (c->FindState(state.name) >= 0) {
            return Error{"states[" + std::to_string(i) + "]: a second state named \"" + state.name + "\""};
        }
        c->states.push_back(std::move(state));
    }
    // Without a defaultState member, the first state in the file is the one entered on Restart.
    std::string def = c->states[0].name;
    if (auto err = Opt(data, "defaultState", def); !err) return err.GetError();
    c->defaultState = c->FindState(def);
    if (c->defaultState < 0) {
        return Error{"defaultState: unknown state \"" + def + "\""};
    }
    const Json transitions = data.contains("transitions") ? data["transitions"] : Json::array();
    if (!transitions.is_array()) {
        return Error{"transitions must be a list"};
    }
    // All states are in the list by now, so a transition may point to one that comes later in the
    // file.
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        AnimatorTransition tr;
        if (auto err = ReadTransition(transitions[i], *c, tr); !err) {
            return Error{"transitions[" + std::to_string(i) + "]: " + err.ErrorText()};
        }
        c->transitions.push_back(tr);
    }
    // "any" transitions are tried before those of the current state, each group in file order.
    std::stable_partition(c->transitions.begin(), c->transitions.end(),
                          [](const AnimatorTransition& t) { return t.from == AnimatorTransition::kAny; });
    return std::shared_ptr<const AnimatorController>(std::move(c));
}

Result<std::shared_ptr<const AnimatorController>> AnimatorControllerLibrary::Load(const std::string& name) {
    // Repeated loads return the same shared object, so animators using one name share a single
    // controller.
    for (const auto& [n, c] : loaded_) {
        if (n == name) return c;
    }
    // The name becomes part of a file path, so it is checked before the path is built.
    if (auto checked = CheckDataPath(name); !checked) {
        return Error{"refused controller name: " + checked.ErrorText()};
    }
    const std::string file = folder_ + "/" + name + ".json";
    auto text = ReadText(file);
    if (!text) {
        return Error{"cannot read the controller: " + text.ErrorText()};
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    Json data = Json::parse(text.Value(), nullptr, false);
    if (data.is_discarded()) {
        return Error{file + ": not valid JSON"};
    }
    auto parsed = ParseAnimatorController(data);
    if (!parsed) return Error{file + ": " + parsed.ErrorText()};
    std::shared_ptr<const AnimatorController> c = std::move(parsed).Value();
    // Only a successful parse is stored, so a failed load reads the file again on the next call.
    loaded_.emplace_back(name, c);
    return c;
}

Json ValueTraits<AnimatorControllerRef>::ToJson(const AnimatorControllerRef& r) {
    // A library name is preferred. A controller given inline has none, so its own name is written
    // under "inline" instead.
    if (!r.name.empty()) return r.name;
    if (r.controller == nullptr) return nullptr;
    return Json{{"inline", r.controller->name}};
}

// Accepts null for no controller, an object parsed on the spot, or a name looked up in the
// library. Only the name needs an owner, through which the engine's library service is reached. On
// an error out keeps its old value.
Status ValueTraits<AnimatorControllerRef>::FromJson(const Json& j, AnimatorControllerRef& out, const ValueContext& ctx) {
    if (j.is_null()) {
        out = {};
        return {};
    }
    if (j.is_object()) {
        auto c = ParseAnimatorController(j);
        if (!c) return c.GetError();
        out = {std::string(), std::move(c).Value()};
        return {};
    }
    if (!j.is_string())
        return Error{"expected a controller name or an inline controller object, got " + DescribeJson(j)};
    AnimatorControllerLibrary* library =
        ctx.owner != nullptr ? ctx.owner->scene().engine().Service<AnimatorControllerLibrary>() : nullptr;
    if (library == nullptr) return Error{"no controller library to read \"" + j.get<std::string>() + "\" from"};
    auto c = library->Load(j.get<std::string>());
    if (!c) return c.GetError();
    out = {j.get<std::string>(), std::move(c).Value()};
    return {};
}

}  // namespace qb
