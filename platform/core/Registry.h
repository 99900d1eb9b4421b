#pragma once
// The one registry of component types. Each type describes itself once, with its name, its fields and
// its operations; scene data, button bindings, delayed calls and the automation console (`get`, `set`,
// `call` and every component key of `state`) all use it.
//
//   Registry::Get().Add<Score>("Score")
//       .Field("currentScore", &Score::currentScore)
//       .Field("txtBestScore", &Score::txtBestScore)
//       .Op("Refresh", &Score::Refresh);
#include <array>
#include <cassert>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/Value.h"

namespace qb {

class Component;

// The argument of an operation: none, one int, float, bool or string.
using OpArg = std::variant<std::monostate, std::int32_t, float, bool, std::string>;
enum class ArgKind { None, Int, Float, Bool, String };

// How a field is read, set and copied. The three functions are plain functions shared by every field of
// one component type and value type; `access` holds what they work on (the member pointer, or nothing
// for accessors, which are captureless lambdas). Keeping them out of std::function keeps the
// registration files quick to compile: they describe hundreds of fields.
struct FieldInfo {
    std::string name;
    std::string typeName;
    Json (*read)(const FieldInfo&, const Component&) = nullptr;
    Status (*write)(const FieldInfo&, Component&, const Json&, const ValueContext&) = nullptr;
    void (*copyValue)(const FieldInfo&, Component& dst, const Component& src, const CloneMap&) = nullptr;
    std::array<unsigned char, 16> access{};
    bool readOnly = false;  // the component's own state: shown, never set
    bool bounded = false;   // numbers outside [min, max] are refused before they are stored
    double min = 0, max = 0;

    Json get(const Component& c) const { return read(*this, c); }
    Status set(Component& c, const Json& value, const ValueContext& ctx) const;
    void copy(Component& dst, const Component& src, const CloneMap& map) const { copyValue(*this, dst, src, map); }
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    void (*invoke)(const OpInfo&, Component&, const OpArg&) = nullptr;
    std::array<unsigned char, 16> access{};  // the member function

    void call(Component& c, const OpArg& value) const { invoke(*this, c, value); }
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::unique_ptr<Component> (*create)() = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    const FieldInfo* FindField(std::string_view field) const;
    const OpInfo* FindOp(std::string_view op) const;
};

// Parses a console or scene argument for an operation.
Status ParseOpArg(ArgKind kind, const Json& value, OpArg& out);

namespace detail {
template <class M>
std::array<unsigned char, 16> StoreAccess(M member) {
    static_assert(sizeof(M) <= 16 && std::is_trivially_copyable_v<M>);
    std::array<unsigned char, 16> bytes{};
    std::memcpy(bytes.data(), &member, sizeof(M));
    return bytes;
}
template <class M>
M LoadAccess(const std::array<unsigned char, 16>& bytes) {
    M member;
    std::memcpy(&member, bytes.data(), sizeof(M));
    return member;
}
// Accessors are captureless lambdas, made afresh where they are called.
template <class F>
constexpr bool kStatelessAccessor = std::is_empty_v<F>&& std::is_default_constructible_v<F>;
}  // namespace detail

// What every field of one value type does with its value: read it as JSON, set it from JSON, copy it
// (re-pointing references into a copied subtree). The functions are defined out of the class so that
// the common value types, declared `extern template` below, are compiled once, in platform/core,
// instead of in every registration file that has a field of that type.
template <class V>
struct ValueOps {
    static Json Read(const void* value);
    static Status Write(void* value, const Json& j, const ValueContext& ctx);
    static void Copy(void* dst, const void* src, const CloneMap& map);
};

template <class V>
Json ValueOps<V>::Read(const void* value) {
    return ValueTraits<V>::ToJson(*static_cast<const V*>(value));
}
template <class V>
Status ValueOps<V>::Write(void* value, const Json& j, const ValueContext& ctx) {
    return ValueTraits<V>::FromJson(j, *static_cast<V*>(value), ctx);
}
template <class V>
void ValueOps<V>::Copy(void* dst, const void* src, const CloneMap& map) {
    V& value = *static_cast<V*>(dst);
    value = *static_cast<const V*>(src);
    ValueTraits<V>::Remap(value, map);
}

extern template struct ValueOps<std::int32_t>;
extern template struct ValueOps<float>;
extern template struct ValueOps<double>;
extern template struct ValueOps<bool>;
extern template struct ValueOps<std::string>;
extern template struct ValueOps<Vec2>;
extern template struct ValueOps<Vec3>;
extern template struct ValueOps<Color>;
extern template struct ValueOps<Color32>;
extern template struct ValueOps<GameObject*>;
extern template struct ValueOps<std::vector<std::int32_t>>;
extern template struct ValueOps<std::vector<float>>;
extern template struct ValueOps<std::vector<bool>>;
extern template struct ValueOps<std::vector<std::string>>;
extern template struct ValueOps<std::vector<Vec3>>;
extern template struct ValueOps<std::vector<Color32>>;
extern template struct ValueOps<std::vector<GameObject*>>;

namespace detail {
// The new field, or null when the type describes one of that name already (then the first description
// stays, with its bound). Out of line: the registration files call it hundreds of times.
FieldInfo* AddField(TypeInfo& type, std::string_view name, const char* typeName);
void AddOp(TypeInfo& type, std::string_view name, ArgKind kind, void (*invoke)(const OpInfo&, Component&, const OpArg&),
           const std::array<unsigned char, 16>& access);
}  // namespace detail

// Describes one type. Describing a field or an operation that the type already has keeps the first
// description, so that a registration that runs twice changes nothing.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(&info) {}

    template <class V>
    TypeBuilder& Field(std::string_view name, V T::*member) {
        FieldInfo* f = NewField(name, ValueTraits<V>::Name());
        if (f == nullptr) return *this;
        f->access = detail::StoreAccess(member);
        f->read = &ReadMember<V>;
        f->write = &WriteMember<V>;
        f->copyValue = &CopyMember<V>;
        return *this;
    }

    // A field behind accessors (for values the component keeps elsewhere, such as a widget's colour).
    template <class V, class Getter, class Setter>
    TypeBuilder& Property(std::string_view name, Getter, Setter) {
        static_assert(detail::kStatelessAccessor<Getter> && detail::kStatelessAccessor<Setter>,
                      "a property's accessors capture nothing");
        FieldInfo* f = NewField(name, ValueTraits<V>::Name());
        if (f == nullptr) return *this;
        f->read = &ReadProperty<V, Getter>;
        f->write = &WriteProperty<V, Setter>;
        f->copyValue = &CopyProperty<V, Getter, Setter>;
        return *this;
    }

    // Bounds the number that the field described last accepts from data, for counts and sizes that the
    // game allocates or draws by: `min` to `max` inclusive, checked before the value is stored.
    TypeBuilder& Range(double min, double max) {
        if (last_ == nullptr) return *this;
        last_->bounded = true;
        last_->min = min;
        last_->max = max;
        return *this;
    }

    // A value of the component's own state (is it playing, how many particles) that the console's
    // `state` and `get` show and that data cannot set.
    template <class V, class Getter>
    TypeBuilder& Status(std::string_view name, Getter) {
        static_assert(detail::kStatelessAccessor<Getter>, "a status getter captures nothing");
        FieldInfo* f = NewField(name, ValueTraits<V>::Name());
        if (f == nullptr) return *this;
        f->readOnly = true;
        f->read = &ReadProperty<V, Getter>;
        f->write = [](const FieldInfo&, Component&, const Json&, const ValueContext&) { return qb::Status{}; };
        f->copyValue = [](const FieldInfo&, Component&, const Component&, const CloneMap&) {};
        return *this;
    }

    TypeBuilder& Op(std::string_view name, void (T::*fn)()) {
        return AddOp(name, ArgKind::None, fn, [](const OpInfo& op, Component& c, const OpArg&) {
            (static_cast<T&>(c).*detail::LoadAccess<void (T::*)()>(op.access))();
        });
    }
    TypeBuilder& Op(std::string_view name, void (T::*fn)(std::int32_t)) {
        return AddOp(name, ArgKind::Int, fn, [](const OpInfo& op, Component& c, const OpArg& a) {
            (static_cast<T&>(c).*detail::LoadAccess<void (T::*)(std::int32_t)>(op.access))(std::get<std::int32_t>(a));
        });
    }
    TypeBuilder& Op(std::string_view name, void (T::*fn)(float)) {
        return AddOp(name, ArgKind::Float, fn, [](const OpInfo& op, Component& c, const OpArg& a) {
            (static_cast<T&>(c).*detail::LoadAccess<void (T::*)(float)>(op.access))(std::get<float>(a));
        });
    }
    TypeBuilder& Op(std::string_view name, void (T::*fn)(bool)) {
        return AddOp(name, ArgKind::Bool, fn, [](const OpInfo& op, Component& c, const OpArg& a) {
            (static_cast<T&>(c).*detail::LoadAccess<void (T::*)(bool)>(op.access))(std::get<bool>(a));
        });
    }
    TypeBuilder& Op(std::string_view name, void (T::*fn)(const std::string&)) {
        return AddOp(name, ArgKind::String, fn, [](const OpInfo& op, Component& c, const OpArg& a) {
            (static_cast<T&>(c).*detail::LoadAccess<void (T::*)(const std::string&)>(op.access))(std::get<std::string>(a));
        });
    }

    // Inherits the fields and operations of an already registered base type (those the type does not
    // describe already).
    template <class B>
    TypeBuilder& Base();

private:
    FieldInfo* NewField(std::string_view name, const char* typeName) {
        last_ = detail::AddField(*info_, name, typeName);
        return last_;
    }
    template <class M>
    TypeBuilder& AddOp(std::string_view name, ArgKind kind, M fn,
                       void (*invoke)(const OpInfo&, Component&, const OpArg&)) {
        detail::AddOp(*info_, name, kind, invoke, detail::StoreAccess(fn));
        return *this;
    }

    template <class V>
    static V& Member(const FieldInfo& f, Component& c) {
        return static_cast<T&>(c).*detail::LoadAccess<V T::*>(f.access);
    }
    template <class V>
    static const V& Member(const FieldInfo& f, const Component& c) {
        return static_cast<const T&>(c).*detail::LoadAccess<V T::*>(f.access);
    }
    // These only find the value; what is done with it is ValueOps<V>'s, made once per value type.
    template <class V>
    static Json ReadMember(const FieldInfo& f, const Component& c) {
        return ValueOps<V>::Read(&Member<V>(f, c));
    }
    template <class V>
    static qb::Status WriteMember(const FieldInfo& f, Component& c, const Json& j, const ValueContext& ctx) {
        return ValueOps<V>::Write(&Member<V>(f, c), j, ctx);
    }
    template <class V>
    static void CopyMember(const FieldInfo& f, Component& dst, const Component& src, const CloneMap& map) {
        ValueOps<V>::Copy(&Member<V>(f, dst), &Member<V>(f, src), map);
    }
    template <class V, class Getter>
    static Json ReadProperty(const FieldInfo&, const Component& c) {
        const V value = Getter{}(static_cast<const T&>(c));
        return ValueOps<V>::Read(&value);
    }
    template <class V, class Setter>
    static qb::Status WriteProperty(const FieldInfo&, Component& c, const Json& j, const ValueContext& ctx) {
        V value{};
        if (auto status = ValueOps<V>::Write(&value, j, ctx); !status) return status;
        Setter{}(static_cast<T&>(c), value);
        return {};
    }
    template <class V, class Getter, class Setter>
    static void CopyProperty(const FieldInfo&, Component& dst, const Component& src, const CloneMap& map) {
        const V source = Getter{}(static_cast<const T&>(src));
        V value{};
        ValueOps<V>::Copy(&value, &source, map);
        Setter{}(static_cast<T&>(dst), value);
    }

    TypeInfo* info_;
    FieldInfo* last_ = nullptr;
};

class Registry {
public:
    static Registry& Get();

    // Registers a type, or returns the description it has: adding a type again keeps every field and
    // operation it has (also those that other folders added with Extend), so registering twice is harmless.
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
    if (base == nullptr) return *this;
    for (const FieldInfo& f : base->fields) {
        if (info_->FindField(f.name) == nullptr) info_->fields.push_back(f);
    }
    for (const OpInfo& op : base->ops) {
        if (info_->FindOp(op.name) == nullptr) info_->ops.push_back(op);
    }
    last_ = nullptr;
    return *this;
}

}  // namespace qb
