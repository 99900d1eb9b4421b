#pragma once
// The one registry of component types. Each type describes itself once, with its name, its fields and
// its operations; scene data, button bindings, delayed calls and the automation console all use it.
//
//   Registry::Get().Add<Score>("Score")
//       .Field("currentScore", &Score::currentScore)
//       .Field("txtBestScore", &Score::txtBestScore)
//       .Op("Refresh", &Score::Refresh);
#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/Value.h"

namespace qb {

class Component;

// The argument of an operation: none, one int, float, bool or string.
using OpArg = std::variant<std::monostate, std::int32_t, float, bool, std::string>;
enum class ArgKind { None, Int, Float, Bool, String };

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<Json(const Component&)> get;
    std::function<std::string(Component&, const Json&, const ValueContext&)> set;  // "" or the error
    std::function<void(Component& dst, const Component& src, const CloneMap&)> copy;
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    const FieldInfo* FindField(std::string_view field) const;
    const OpInfo* FindOp(std::string_view op) const;
};

// Parses a console or scene argument for an operation; "" on success.
std::string ParseOpArg(ArgKind kind, const Json& value, OpArg& out);

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(&info) {}

    template <class V>
    TypeBuilder& Field(std::string name, V T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = ValueTraits<V>::Name();
        f.get = [member](const Component& c) { return ValueTraits<V>::ToJson(static_cast<const T&>(c).*member); };
        f.set = [member](Component& c, const Json& j, const ValueContext& ctx) {
            return ValueTraits<V>::FromJson(j, static_cast<T&>(c).*member, ctx);
        };
        f.copy = [member](Component& dst, const Component& src, const CloneMap& map) {
            V& value = static_cast<T&>(dst).*member;
            value = static_cast<const T&>(src).*member;
            ValueTraits<V>::Remap(value, map);
        };
        info_->fields.push_back(std::move(f));
        return *this;
    }

    // A field behind accessors (for values the component keeps elsewhere, such as a widget's colour).
    template <class V, class Getter, class Setter>
    TypeBuilder& Property(std::string name, Getter getter, Setter setter) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = ValueTraits<V>::Name();
        f.get = [getter](const Component& c) { return ValueTraits<V>::ToJson(getter(static_cast<const T&>(c))); };
        f.set = [setter](Component& c, const Json& j, const ValueContext& ctx) {
            V value{};
            if (auto err = ValueTraits<V>::FromJson(j, value, ctx); !err.empty()) return err;
            setter(static_cast<T&>(c), value);
            return std::string{};
        };
        f.copy = [getter, setter](Component& dst, const Component& src, const CloneMap& map) {
            V value = getter(static_cast<const T&>(src));
            ValueTraits<V>::Remap(value, map);
            setter(static_cast<T&>(dst), value);
        };
        info_->fields.push_back(std::move(f));
        return *this;
    }

    TypeBuilder& Op(std::string name, void (T::*fn)()) {
        return AddOp(std::move(name), ArgKind::None, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); });
    }
    TypeBuilder& Op(std::string name, void (T::*fn)(std::int32_t)) {
        return AddOp(std::move(name), ArgKind::Int,
                     [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<std::int32_t>(a)); });
    }
    TypeBuilder& Op(std::string name, void (T::*fn)(float)) {
        return AddOp(std::move(name), ArgKind::Float,
                     [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<float>(a)); });
    }
    TypeBuilder& Op(std::string name, void (T::*fn)(bool)) {
        return AddOp(std::move(name), ArgKind::Bool,
                     [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<bool>(a)); });
    }
    TypeBuilder& Op(std::string name, void (T::*fn)(const std::string&)) {
        return AddOp(std::move(name), ArgKind::String,
                     [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<std::string>(a)); });
    }

    // Inherits the fields and operations of an already registered base type.
    template <class B>
    TypeBuilder& Base();

private:
    TypeBuilder& AddOp(std::string name, ArgKind kind, std::function<void(Component&, const OpArg&)> call) {
        info_->ops.push_back({std::move(name), kind, std::move(call)});
        return *this;
    }
    TypeInfo* info_;
};

class Registry {
public:
    static Registry& Get();

    template <class T>
    TypeBuilder<T> Add(std::string name) {
        TypeInfo& info = AddType(std::move(name), typeid(T));
        info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        return TypeBuilder<T>(info);
    }

    // More fields and operations for a type registered elsewhere: a class written in several folders
    // (GameManager) describes each folder's part beside that part's code. The type must be registered.
    template <class T>
    TypeBuilder<T> Extend() {
        TypeInfo* info = FindMutable(typeid(T));
        assert(info != nullptr && "Extend: the type is not registered yet");
        return TypeBuilder<T>(*info);
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(const std::type_info& type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(typeid(T));
    }
    std::vector<std::string> Names() const;

private:
    TypeInfo& AddType(std::string name, const std::type_info& type);
    TypeInfo* FindMutable(const std::type_info& type);
    std::vector<std::unique_ptr<TypeInfo>> types_;
};

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo* base = Registry::Get().Find(typeid(B));
    if (base != nullptr) {
        info_->fields.insert(info_->fields.end(), base->fields.begin(), base->fields.end());
        info_->ops.insert(info_->ops.end(), base->ops.begin(), base->ops.end());
    }
    return *this;
}

}  // namespace qb
