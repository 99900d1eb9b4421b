/*
 * Keeps the run-time description of component types: their named fields and operations, looked up
 * by name or by C++ type. AddType creates a description, and detail::AddField and detail::AddOp
 * fill it; scene loading, cloning and inspection read it later. The first registration wins:
 * repeating a type, field or operation leaves the existing entry. Lookups are linear scans that
 * return nullptr when nothing matches.
 */
#include "platform/core/Registry.h"

#include <cassert>

namespace qb {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const auto& f : fields) {
        if (f.name == field) return &f;
    }
    return nullptr;
}

// Refuses read-only fields first, then values outside the bounds, and calls write after both
// checks, so a value refused by them does not reach the component.
Status FieldInfo::set(Component& c, const Json& value, const ValueContext& ctx) const {
    if (readOnly) return Error{name + " is the component's own state and cannot be set"};
    if (bounded) {
        if (auto status = detail::CheckRange(value, min, max); !status) return status;
    }
    return write(*this, c, value, ctx);
}

const OpInfo* TypeInfo::FindOp(std::string_view op) const {
    for (const auto& o : ops) {
        if (o.name == op) return &o;
    }
    return nullptr;
}

Registry& Registry::Get() {
    // Built on first use, so registrations that run during static initialization find it ready
    // whatever order the units start in.
    static Registry registry;
    return registry;
}

TypeInfo& Registry::AddType(std::string name, const std::type_info& type) {
    for (auto& t : types_) {
        if (t->type == std::type_index(type)) return *t;  // registered before: the description stays
        // Scene files name types by this string, so two C++ types may not share one; checked where
        // assert is compiled in.
        assert(t->name != name && "Registry::Add: two types of one name");
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = type;
    // The list holds pointers, so a TypeInfo keeps its address when types_ grows.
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

// Converts a JSON argument to the kind an operation declares. out is written after the conversion
// succeeded, so on an error it keeps its old value.
Status ParseOpArg(ArgKind kind, const Json& value, OpArg& out) {
    // None of the argument kinds refers to an object, so an empty context is enough.
    const ValueContext none;
    switch (kind) {
        case ArgKind::None:
            if (!value.is_null()) return Error{"this operation takes no argument"};
            out = std::monostate{};
            return {};
        case ArgKind::Int: {
            std::int32_t v = 0;
            if (auto err = ValueTraits<std::int32_t>::FromJson(value, v, none); !err) return err;
            out = v;
            return {};
        }
        case ArgKind::Float: {
            float v = 0;
            if (auto err = ValueTraits<float>::FromJson(value, v, none); !err) return err;
            out = v;
            return {};
        }
        case ArgKind::Bool: {
            bool v = false;
            if (auto err = ValueTraits<bool>::FromJson(value, v, none); !err) return err;
            out = v;
            return {};
        }
        case ArgKind::String: {
            std::string v;
            if (auto err = ValueTraits<std::string>::FromJson(value, v, none); !err) return err;
            out = std::move(v);
            return {};
        }
    }
    return Error{"unknown argument kind"};
}

namespace detail {

FieldInfo* AddField(TypeInfo& type, std::string_view name, const char* typeName) {
    // A null result tells the caller that the field exists already and is not to be filled in
    // again.
    if (type.FindField(name) != nullptr) return nullptr;
    FieldInfo& f = type.fields.emplace_back();
    f.name = name;
    f.typeName = typeName;
    return &f;
}

void AddOp(TypeInfo& type, std::string_view name, ArgKind kind, void (*invoke)(const OpInfo&, Component&, const OpArg&),
           const std::array<unsigned char, 16>& access) {
    if (type.FindOp(name) != nullptr) return;
    type.ops.push_back({std::string(name), kind, invoke, access});
}

}  // namespace detail

// Explicit instantiations: the code of ValueOps for these value types is generated here.
template struct ValueOps<std::int32_t>;
template struct ValueOps<float>;
template struct ValueOps<double>;
template struct ValueOps<bool>;
template struct ValueOps<std::string>;
template struct ValueOps<Vec2>;
template struct ValueOps<Vec3>;
template struct ValueOps<Color>;
template struct ValueOps<Color32>;
template struct ValueOps<GameObject*>;
template struct ValueOps<std::vector<std::int32_t>>;
template struct ValueOps<std::vector<float>>;
template struct ValueOps<std::vector<bool>>;
template struct ValueOps<std::vector<std::string>>;
template struct ValueOps<std::vector<Vec3>>;
template struct ValueOps<std::vector<Color32>>;
template struct ValueOps<std::vector<GameObject*>>;

const TypeInfo* FindTypeOf(const std::type_info& type) { return Registry::Get().Find(type); }

}  // namespace qb
