#include "platform/core/Registry.h"

namespace qb {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const auto& f : fields) {
        if (f.name == field) return &f;
    }
    return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view op) const {
    for (const auto& o : ops) {
        if (o.name == op) return &o;
    }
    return nullptr;
}

Registry& Registry::Get() {
    static Registry registry;
    return registry;
}

TypeInfo& Registry::AddType(std::string name, const std::type_info& type) {
    for (auto& t : types_) {
        if (t->name == name || t->type == std::type_index(type)) {
            // Registering again replaces the description (registration functions may run twice in tests).
            *t = TypeInfo{};
            t->name = std::move(name);
            t->type = type;
            return *t;
        }
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = type;
    types_.push_back(std::move(info));
    return *types_.back();
}

const TypeInfo* Registry::Find(std::string_view name) const {
    for (const auto& t : types_) {
        if (t->name == name) return t.get();
    }
    return nullptr;
}

const TypeInfo* Registry::Find(const std::type_info& type) const {
    for (const auto& t : types_) {
        if (t->type == std::type_index(type)) return t.get();
    }
    return nullptr;
}

TypeInfo* Registry::FindMutable(const std::type_info& type) {
    for (const auto& t : types_) {
        if (t->type == std::type_index(type)) return t.get();
    }
    return nullptr;
}

std::vector<std::string> Registry::Names() const {
    std::vector<std::string> names;
    for (const auto& t : types_) names.push_back(t->name);
    return names;
}

std::string ParseOpArg(ArgKind kind, const Json& value, OpArg& out) {
    const ValueContext none;
    switch (kind) {
        case ArgKind::None:
            if (!value.is_null()) return "this operation takes no argument";
            out = std::monostate{};
            return {};
        case ArgKind::Int: {
            std::int32_t v = 0;
            if (auto err = ValueTraits<std::int32_t>::FromJson(value, v, none); !err.empty()) return err;
            out = v;
            return {};
        }
        case ArgKind::Float: {
            float v = 0;
            if (auto err = ValueTraits<float>::FromJson(value, v, none); !err.empty()) return err;
            out = v;
            return {};
        }
        case ArgKind::Bool: {
            bool v = false;
            if (auto err = ValueTraits<bool>::FromJson(value, v, none); !err.empty()) return err;
            out = v;
            return {};
        }
        case ArgKind::String: {
            std::string v;
            if (auto err = ValueTraits<std::string>::FromJson(value, v, none); !err.empty()) return err;
            out = std::move(v);
            return {};
        }
    }
    return "unknown argument kind";
}

const TypeInfo* FindTypeOf(const std::type_info& type) { return Registry::Get().Find(type); }

}  // namespace qb
