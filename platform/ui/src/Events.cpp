/*
 * Reads event bindings from JSON, writes them back and carries them out on live objects. Reading
 * checks the type, operation and argument against the registry, so a bad name is reported on load
 * and not at the first call. What is kept are names and raw JSON, so invoking looks up the
 * component and operation and parses the argument afresh on each call.
 */
#include "platform/ui/Events.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace qb {

Json ValueTraits<OpBinding>::ToJson(const OpBinding& b) {
    Json j = {{"target", ValueTraits<GameObject*>::ToJson(b.target)}, {"type", b.type}, {"op", b.op}};
    // A null argument is left out, and reading a missing "arg" gives null again, so the round trip
    // holds.
    if (!b.arg.is_null()) j["arg"] = b.arg;
    return j;
}

Status ValueTraits<OpBinding>::FromJson(const Json& j, OpBinding& out, const ValueContext& ctx) {
    if (!j.is_object()) return Error{"expected {target, type, op, arg}, got " + DescribeJson(j)};
    for (const auto& [key, value] : j.items()) {
        if (key != "target" && key != "type" && key != "op" && key != "arg")
            return Error{"unknown key \"" + key + "\" in a binding"};
    }
    if (!j.contains("type") || !j["type"].is_string()) return Error{"a binding needs \"type\" (a component type name)"};
    if (!j.contains("op") || !j["op"].is_string()) return Error{"a binding needs \"op\" (an operation name)"};
    OpBinding b;
    if (auto err = ValueTraits<GameObject*>::FromJson(j.value("target", Json(nullptr)), b.target, ctx); !err)
        return Error{"target: " + err.ErrorText()};
    b.type = j["type"].get<std::string>();
    b.op = j["op"].get<std::string>();
    b.arg = j.value("arg", Json(nullptr));
    const TypeInfo* type = Registry::Get().Find(b.type);
    if (type == nullptr) return Error{"unknown component type \"" + b.type + "\""};
    const OpInfo* op = type->FindOp(b.op);
    if (op == nullptr) return Error{b.type + " has no operation \"" + b.op + "\""};
    // Parsed only to find errors early; the binding itself keeps the JSON.
    OpArg parsed;
    // A Float operation without an argument takes its value from the caller at invoke time, so
    // null passes here.
    const bool dynamicFloat = op->arg == ArgKind::Float && b.arg.is_null();
    if (!dynamicFloat) {
        if (auto err = ParseOpArg(op->arg, b.arg, parsed); !err)
            return Error{b.type + "." + b.op + ": " + err.ErrorText()};
    }
    // Assigned last, so a failed read leaves out as it was.
    out = std::move(b);
    return {};
}

void InvokeBinding(const OpBinding& b, const float* dynamicValue) {
    if (b.target == nullptr || b.target->destroyed()) {
        Log("Binding: " + b.type + "." + b.op + " has no target");
        return;
    }
    for (const auto& c : b.target->components()) {
        // The first live component of the named type takes the call; a second one of that type on
        // the same object gets none.
        if (c->destroyed() || c->type() == nullptr || c->type()->name != b.type) continue;
        const OpInfo* op = c->type()->FindOp(b.op);
        // Leaves the loop for the log line at the end, which also covers a target without the
        // component.
        if (op == nullptr) break;
        OpArg arg;
        if (op->arg == ArgKind::Float && b.arg.is_null()) {
            arg = dynamicValue != nullptr ? *dynamicValue : 0.0f;
        } else if (auto err = ParseOpArg(op->arg, b.arg, arg); !err) {
            Log("Binding: " + b.type + "." + b.op + ": " + err.ErrorText());
            return;
        }
        op->call(*c, arg);
        return;
    }
    Log("Binding: " + b.target->Path() + " has no " + b.type + " with " + b.op);
}

void InvokeBindings(const std::vector<OpBinding>& bindings, const float* dynamicValue) {
    // A copy: an operation may change the bindings (a scene switch, a copy of the object).
    const std::vector<OpBinding> calls = bindings;
    for (const OpBinding& b : calls) InvokeBinding(b, dynamicValue);
}

}  // namespace qb
