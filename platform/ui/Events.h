#pragma once
// Events of widgets (a button's click, a slider's value) and their two kinds of handlers:
//  - handlers added at run time: AddListener returns an id for RemoveListener; RemoveAllListeners
//    removes these (never the scene's bindings);
//  - bindings from scene data: a component operation by name on an object, with an optional argument,
//    checked against the registry when the scene loads:
//      "onClick": [ { "target": "GameManager", "type": "GameManager", "op": "PressGameOverAds", "arg": 0 } ]
// Handlers may add or remove handlers while the event runs; a handler removed during the run is not
// called any more, one added during the run waits for the next.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Registry.h"
#include "platform/core/Value.h"

namespace qb {

using ListenerId = std::uint32_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    ListenerId AddListener(Handler handler) {
        listeners_.emplace_back(++lastId_, std::move(handler));
        return lastId_;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) {
        const auto snapshot = listeners_;
        for (const auto& [id, handler] : snapshot) {
            const bool stillThere =
                std::any_of(listeners_.begin(), listeners_.end(), [id = id](const auto& l) { return l.first == id; });
            if (stillThere) handler(args...);
        }
    }

private:
    std::vector<std::pair<ListenerId, Handler>> listeners_;
    ListenerId lastId_ = 0;
};

// A scene binding of an event to a component operation.
struct OpBinding {
    GameObject* target = nullptr;
    std::string type;  // registered component type on the target
    std::string op;    // operation of that type
    Json arg;          // null, or the argument as written
};

// Calls the bound operation. An operation that takes a float and has no argument written gets
// `dynamicValue` (a slider's new value). Problems (target gone, no such component) are logged.
void InvokeBinding(const OpBinding& binding, const float* dynamicValue = nullptr);
void InvokeBindings(const std::vector<OpBinding>& bindings, const float* dynamicValue = nullptr);

template <>
struct ValueTraits<OpBinding> {
    static constexpr const char* Name() { return "operation binding"; }
    static Json ToJson(const OpBinding& b);
    static Status FromJson(const Json& j, OpBinding& out, const ValueContext& ctx);
    static void Remap(OpBinding& b, const CloneMap& map) { b.target = map.Map(b.target); }
};

}  // namespace qb
