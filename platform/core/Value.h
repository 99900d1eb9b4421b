#pragma once
// How a field's value travels between C++ and JSON (scene data, the automation console) and how a copy
// of a template re-points its references. Each value type has a ValueTraits specialisation; other
// modules add their own (sprites, audio clips) next to the type.
#include <cstdint>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace qb {

class GameObject;
class Component;
using Json = nlohmann::json;

// Where references in a field are looked up while loading or setting: `from` is the object that carries
// the component, so that "./Child" and "../Sibling" paths work inside templates.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    virtual GameObject* Resolve(const std::string& path, const GameObject& from) const = 0;
};

// Source object -> its copy, for the references inside a copied subtree.
struct CloneMap {
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    GameObject* Map(GameObject* o) const {
        auto it = objects.find(o);
        return it == objects.end() ? o : it->second;
    }
    Component* Map(Component* c) const {
        auto it = components.find(c);
        return it == components.end() ? c : it->second;
    }
};

// Context handed to FromJson: the resolver (may be null when references are not allowed) and the owner.
struct ValueContext {
    const RefResolver* resolver = nullptr;
    const GameObject* owner = nullptr;
};

// FromJson returns success or an error saying what was expected ("expected a number, got \"x\"").
template <class T, class Enable = void>
struct ValueTraits;  // specialised below and by other modules

// Upper bounds for what scene data and the console may set, past which a value is an error rather than
// an allocation: the longest text of a field in bytes and the most entries of a list field. The game's
// own scenes stay far below both (texts of a few hundred bytes, lists of a few dozen entries). Fields
// with a bound of their own (counts, sizes) declare it with TypeBuilder::Range beside their registration.
constexpr std::size_t kMaxFieldTextBytes = std::size_t{64} << 10;
constexpr std::size_t kMaxFieldListLength = 4096;

std::string DescribeJson(const Json& j);  // short rendering for error messages
// JSON text for people to read. Strings may hold any bytes (preferences, texts from files): bytes that
// are not UTF-8 come out as U+FFFD instead of stopping the program.
std::string PrintJson(const Json& j);

namespace detail {
Status ReadNumber(const Json& j, double& out);
// `count` numbers from an array described as `what`; with a count of 0, one plain number.
Status ReadFloats(const Json& j, float* out, std::size_t count, const char* what);
// The range is checked before any conversion: a double past an integer's range has no integer value.
Status ReadInt32(const Json& j, std::int32_t& out);
std::string ObjectPath(const GameObject* o);  // "" for null
Status ResolveObject(const Json& j, const ValueContext& ctx, GameObject*& out);
Component* FindComponentByType(GameObject& o, const std::type_info& type, bool (*matches)(Component*));
Error IndexedError(std::size_t index, const Status& error);  // "[3]: expected ..."
// Success when `j` is not a number or lies in [min, max]; every number of an array is checked.
Status CheckRange(const Json& j, double min, double max);
}  // namespace detail

template <>
struct ValueTraits<std::int32_t> {
    static constexpr const char* Name() { return "int"; }
    static Json ToJson(std::int32_t v) { return v; }
    static Status FromJson(const Json& j, std::int32_t& out, const ValueContext&) { return detail::ReadInt32(j, out); }
    static void Remap(std::int32_t&, const CloneMap&) {}
};

template <>
struct ValueTraits<float> {
    static constexpr const char* Name() { return "float"; }
    static Json ToJson(float v) { return v; }
    static Status FromJson(const Json& j, float& out, const ValueContext&) {
        return detail::ReadFloats(j, &out, 0, nullptr);
    }
    static void Remap(float&, const CloneMap&) {}
};

template <>
struct ValueTraits<double> {
    static constexpr const char* Name() { return "double"; }
    static Json ToJson(double v) { return v; }
    static Status FromJson(const Json& j, double& out, const ValueContext&) { return detail::ReadNumber(j, out); }
    static void Remap(double&, const CloneMap&) {}
};

template <>
struct ValueTraits<bool> {
    static constexpr const char* Name() { return "bool"; }
    static Json ToJson(bool v) { return v; }
    static Status FromJson(const Json& j, bool& out, const ValueContext&) {
        if (!j.is_boolean()) return Error{"expected true or false, got " + DescribeJson(j)};
        out = j.get<bool>();
        return {};
    }
    static void Remap(bool&, const CloneMap&) {}
};

template <>
struct ValueTraits<std::string> {
    static constexpr const char* Name() { return "string"; }
    static Json ToJson(const std::string& v) { return v; }
    static Status FromJson(const Json& j, std::string& out, const ValueContext&) {
        if (!j.is_string()) return Error{"expected a string, got " + DescribeJson(j)};
        if (j.get_ref<const std::string&>().size() > kMaxFieldTextBytes)
            return Error{"a text of at most " + std::to_string(kMaxFieldTextBytes) + " bytes, got " +
                         std::to_string(j.get_ref<const std::string&>().size())};
        out = j.get<std::string>();
        return {};
    }
    static void Remap(std::string&, const CloneMap&) {}
};

template <>
struct ValueTraits<Vec2> {
    static constexpr const char* Name() { return "vector2"; }
    static Json ToJson(Vec2 v) { return Json::array({v.x, v.y}); }
    static Status FromJson(const Json& j, Vec2& out, const ValueContext&) {
        float f[2];
        if (auto err = detail::ReadFloats(j, f, 2, "[x, y]"); !err) return err;
        out = {f[0], f[1]};
        return {};
    }
    static void Remap(Vec2&, const CloneMap&) {}
};

template <>
struct ValueTraits<Vec3> {
    static constexpr const char* Name() { return "vector3"; }
    static Json ToJson(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
    static Status FromJson(const Json& j, Vec3& out, const ValueContext&);
    static void Remap(Vec3&, const CloneMap&) {}
};

template <>
struct ValueTraits<Color> {
    static constexpr const char* Name() { return "color"; }
    static Json ToJson(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static Status FromJson(const Json& j, Color& out, const ValueContext&);
    static void Remap(Color&, const CloneMap&) {}
};

template <>
struct ValueTraits<Color32> {
    static constexpr const char* Name() { return "color32"; }
    static Json ToJson(Color32 c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static Status FromJson(const Json& j, Color32& out, const ValueContext&);
    static void Remap(Color32&, const CloneMap&) {}
};

// Enums: a component type lists the names with EnumNames<E>; scene data may give the name or the
// number, the console prints the number.
template <class E>
struct EnumNames;  // static constexpr std::array<const char*, N> names

template <class E>
struct ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* Name() { return "enum"; }
    // By name, as scene data writes it; a value outside the names (a bit set) as its number.
    static Json ToJson(E v) {
        const auto index = static_cast<std::int64_t>(v);
        const auto& names = EnumNames<E>::names;
        if (index >= 0 && index < static_cast<std::int64_t>(names.size()))
            return names[static_cast<std::size_t>(index)];
        return index;
    }
    static Status FromJson(const Json& j, E& out, const ValueContext&) {
        const auto& names = EnumNames<E>::names;
        if (j.is_string()) {
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (j.get<std::string>() == names[i]) {
                    out = static_cast<E>(i);
                    return {};
                }
            }
            std::string known;
            for (const char* n : names) known += std::string(known.empty() ? "" : ", ") + n;
            return Error{"unknown value " + DescribeJson(j) + " (expected one of " + known + ")"};
        }
        if (j.is_number_integer() && j.get<std::int64_t>() >= 0 &&
            j.get<std::int64_t>() < static_cast<std::int64_t>(names.size())) {
            out = static_cast<E>(j.get<std::int64_t>());
            return {};
        }
        return Error{"expected an enum name or index, got " + DescribeJson(j)};
    }
    static void Remap(E&, const CloneMap&) {}
};

template <>
struct ValueTraits<GameObject*> {
    static constexpr const char* Name() { return "object reference"; }
    static Json ToJson(const GameObject* o) { return o ? Json(detail::ObjectPath(o)) : Json(nullptr); }
    static Status FromJson(const Json& j, GameObject*& out, const ValueContext& ctx) {
        return detail::ResolveObject(j, ctx, out);
    }
    static void Remap(GameObject*& o, const CloneMap& map) { o = map.Map(o); }
};

std::string ComponentPath(const Component* c);
GameObject& OwnerOf(Component& c);

// A reference to a component of type C: written as the path of its object.
template <class C>
struct ValueTraits<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static constexpr const char* Name() { return "component reference"; }
    static Json ToJson(const C* c) { return c ? Json(ComponentPath(c)) : Json(nullptr); }
    static Status FromJson(const Json& j, C*& out, const ValueContext& ctx) {
        GameObject* o = nullptr;
        if (auto err = detail::ResolveObject(j, ctx, o); !err) return err;
        if (o == nullptr) {
            out = nullptr;
            return {};
        }
        Component* found = detail::FindComponentByType(*o, typeid(C), [](Component* candidate) {
            return dynamic_cast<C*>(candidate) != nullptr;
        });
        if (found == nullptr) return Error{"object " + DescribeJson(j) + " has no component of the referenced type"};
        out = static_cast<C*>(found);
        return {};
    }
    static void Remap(C*& c, const CloneMap& map) {
        if (c != nullptr) c = static_cast<C*>(map.Map(static_cast<Component*>(c)));
    }
};

template <class T>
struct ValueTraits<std::vector<T>> {
    static constexpr const char* Name() { return "list"; }
    static Json ToJson(const std::vector<T>& v) {
        Json out = Json::array();
        for (const auto& item : v) out.push_back(ValueTraits<T>::ToJson(item));
        return out;
    }
    static Status FromJson(const Json& j, std::vector<T>& out, const ValueContext& ctx) {
        if (!j.is_array()) return Error{"expected a list, got " + DescribeJson(j)};
        if (j.size() > kMaxFieldListLength)
            return Error{"a list of at most " + std::to_string(kMaxFieldListLength) + " entries, got " +
                         std::to_string(j.size())};
        std::vector<T> items(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            using detail::IndexedError;
            if constexpr (std::is_same_v<T, bool>) {
                bool b = false;
                if (auto err = ValueTraits<bool>::FromJson(j[i], b, ctx); !err) return IndexedError(i, err);
                items[i] = b;
            } else {
                if (auto err = ValueTraits<T>::FromJson(j[i], items[i], ctx); !err) return IndexedError(i, err);
            }
        }
        out = std::move(items);
        return {};
    }
    static void Remap(std::vector<T>& v, const CloneMap& map) {
        if constexpr (std::is_same_v<T, bool>) {
            (void)v;
            (void)map;
        } else {
            for (auto& item : v) ValueTraits<T>::Remap(item, map);
        }
    }
};

}  // namespace qb
