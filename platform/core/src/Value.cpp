/*
 * Converts JSON into engine values and explains in an Error why a value was refused. The number
 * readers are layered: ReadNumber checks kind and finiteness, ReadFloat and ReadInt32 narrow its
 * result, and ReadFloats applies ReadFloat across an array. The vector and colour conversions read
 * into local floats through these and assign their result only once everything has succeeded.
 * Object references go through the resolver in the ValueContext instead.
 */
#include "platform/core/Value.h"

#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"

namespace qb {

// The replace handler substitutes invalid UTF-8; the default one would throw, even while an error
// message is being built.
std::string PrintJson(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string DescribeJson(const Json& j) {
    std::string text = PrintJson(j);
    // The limit counts bytes: a 61-byte text keeps its first 57 and gains three dots, 60 in all.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

namespace detail {

Status ReadNumber(const Json& j, double& out) {
    if (!j.is_number()) return Error{"expected a number, got " + DescribeJson(j)};
    // Written before the finite check, so after an error the caller must not use out.
    out = j.get<double>();
    if (!std::isfinite(out)) return Error{"expected a finite number"};
    return {};
}

namespace {
Status ReadFloat(const Json& j, float& out) {
    double d = 0;
    // A Status tests true on success, so !err is the failure branch despite the variable's name.
    if (auto err = ReadNumber(j, d); !err) return err;
    // Compared as a double before narrowing, because 1e39 is finite here but converting it to
    // float would be undefined.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return Error{"expected a number within the range of a float, got " + DescribeJson(j)};
    out = static_cast<float>(d);
    return {};
}
}  // namespace

Status ReadInt32(const Json& j, std::int32_t& out) {
    double d = 0;
    if (auto err = ReadNumber(j, d); !err) return err;
    // The range is tested before the cast, which is undefined for values that do not fit. A whole
    // number written as 3.0 passes; 3.5 does not.
    if (d < -2147483648.0 || d > 2147483647.0 || std::trunc(d) != d)
        return Error{"expected a 32-bit integer, got " + DescribeJson(j)};
    out = static_cast<std::int32_t>(d);
    return {};
}

Status ReadFloats(const Json& j, float* out, std::size_t count, const char* what) {
    // A count of 0 means a bare number rather than an empty array, so out must still have room for
    // one float.
    if (count == 0) return ReadFloat(j, *out);
    if (!j.is_array() || j.size() != count) return Error{std::string("expected ") + what + ", got " + DescribeJson(j)};
    // Stops at the first bad element, with the earlier ones already stored in out.
    for (std::size_t i = 0; i < count; ++i) {
        if (auto err = ReadFloat(j[i], out[i]); !err)
            return Error{std::string("expected ") + what + ": " + err.ErrorText()};
    }
    return {};
}

// Both bounds are inclusive, and arrays are checked element by element at any depth. Anything that
// is neither an array nor a number passes, so a colour string is not range-checked here.
Status CheckRange(const Json& j, double min, double max) {
    if (j.is_array()) {
        for (const Json& item : j) {
            if (auto err = CheckRange(item, min, max); !err) return err;
        }
        return {};
    }
    if (!j.is_number()) return {};
    const double d = j.get<double>();
    if (d >= min && d <= max) return {};
    const auto bound = [](double v) {
        // Whole bounds print as 255 rather than 255.0; the 1e15 limit also keeps the cast within
        // 64 bits. A bound such as 0.5 goes through DescribeJson.
        return std::trunc(v) == v && std::fabs(v) < 1e15 ? std::to_string(static_cast<std::int64_t>(v)) : DescribeJson(v);
    };
    return Error{"expected a value from " + bound(min) + " to " + bound(max) + ", got " + DescribeJson(j)};
}

Error IndexedError(std::size_t index, const Status& error) {
    std::string out = "[";
    out.append(std::to_string(index)).append("]: ").append(error.ErrorText());
    return Error{out};
}

std::string ObjectPath(const GameObject* o) { return o == nullptr ? std::string() : o->Path(); }

Status ResolveObject(const Json& j, const ValueContext& ctx, GameObject*& out) {
    // Null clears the reference and is handled before the context check, so it works without a
    // resolver or owner. On every error out keeps its old value.
    if (j.is_null()) {
        out = nullptr;
        return {};
    }
    if (!j.is_string()) return Error{"expected an object path or null, got " + DescribeJson(j)};
    if (ctx.resolver == nullptr || ctx.owner == nullptr) return Error{"references cannot be set here"};
    GameObject* found = ctx.resolver->Resolve(j.get<std::string>(), *ctx.owner);
    if (found == nullptr) return Error{"dangling reference: no object at " + DescribeJson(j)};
    out = found;
    return {};
}

// Returns the first match in component order, skipping destroyed components, or null. The matches
// callback alone decides the type.
Component* FindComponentByType(GameObject& o, const std::type_info&, bool (*matches)(Component*)) {
    for (const auto& c : o.components()) {
        if (!c->destroyed() && matches(c.get())) return c.get();
    }
    return nullptr;
}

}  // namespace detail

Status ValueTraits<Vec3>::FromJson(const Json& j, Vec3& out, const ValueContext&) {
    float f[3] = {0, 0, 0};
    // Two numbers leave z at 0: [3, 4] becomes (3, 4, 0).
    if (j.is_array() && j.size() == 2) {
        if (auto err = detail::ReadFloats(j, f, 2, "[x, y] or [x, y, z]"); !err) return err;
    } else if (auto err = detail::ReadFloats(j, f, 3, "[x, y, z]"); !err) {
        return err;
    }
    out = {f[0], f[1], f[2]};
    return {};
}

namespace {
// Colours come as [r, g, b] or [r, g, b, a], or as "#RRGGBB" / "#RRGGBBAA".
Status ReadColorBytes(const Json& j, float out[4], float scale) {
    // Set first so that forms without alpha come out opaque. The scale applies only to this
    // default and to hex strings; array numbers are taken as they are, so the caller decides their
    // range.
    out[3] = scale;
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            return Error{"expected \"#RRGGBB\" or \"#RRGGBBAA\", got " + DescribeJson(j)};
        // Index i sits one before each pair, which steps over the '#'. In "#FF8000", i = 2 reads
        // "80" into out[1], giving 128 at a scale of 255.
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            const std::string pair = s.substr(i + 1, 2);
            char* end = nullptr;
            const long v = std::strtol(pair.c_str(), &end, 16);
            if (end != pair.c_str() + 2) return Error{"bad hex colour " + DescribeJson(j)};
            out[i / 2] = static_cast<float>(v) / 255.0f * scale;
        }
        return {};
    }
    if (j.is_array() && j.size() == 3) return detail::ReadFloats(j, out, 3, "[r, g, b] or [r, g, b, a]");
    return detail::ReadFloats(j, out, 4, "[r, g, b, a]");
}
}  // namespace

Status ValueTraits<Color>::FromJson(const Json& j, Color& out, const ValueContext&) {
    float f[4];
    if (auto err = ReadColorBytes(j, f, 1.0f); !err) return err;
    out = {f[0], f[1], f[2], f[3]};
    return {};
}

Status ValueTraits<Color32>::FromJson(const Json& j, Color32& out, const ValueContext&) {
    float f[4];
    if (auto err = ReadColorBytes(j, f, 255.0f); !err) return err;
    for (float v : f) {
        if (v < 0 || v > 255.5f) return Error{"colour channels are 0..255, got " + DescribeJson(j)};
    }
    // Rounds instead of truncating, so a hex byte that came back from the division by 255 slightly
    // low still gives the same byte.
    auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(v)); };
    out = {b(f[0]), b(f[1]), b(f[2]), b(f[3])};
    return {};
}

// The component must not be null, unlike the object passed to ObjectPath, which yields an empty
// path for null.
std::string ComponentPath(const Component* c) { return c->gameObject().Path(); }
GameObject& OwnerOf(Component& c) { return c.gameObject(); }

}  // namespace qb
