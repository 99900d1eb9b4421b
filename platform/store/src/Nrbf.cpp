/*
 * Holds the value and lookup side of the object graph. A primitive keeps its bits in one 64-bit
 * field that the typed accessors convert back, and lookups return pointers into the graph, or null
 * when nothing matches.
 */
#include "platform/store/Nrbf.h"

#include <bit>

namespace qb::nrbf {

Primitive Primitive::OfBoolean(bool value) { return {PrimitiveType::Boolean, value ? 1u : 0u, {}}; }

Primitive Primitive::OfInt32(std::int32_t value) {
    // Going through the unsigned type leaves the upper half zero: -1 is stored as
    // 0x00000000FFFFFFFF, the same form the reader produces from four bytes.
    return {PrimitiveType::Int32, static_cast<std::uint32_t>(value), {}};
}

Primitive Primitive::OfInt64(std::int64_t value) {
    return {PrimitiveType::Int64, static_cast<std::uint64_t>(value), {}};
}

Primitive Primitive::OfSingle(float value) { return {PrimitiveType::Single, std::bit_cast<std::uint32_t>(value), {}}; }

Primitive Primitive::OfDouble(double value) { return {PrimitiveType::Double, std::bit_cast<std::uint64_t>(value), {}}; }

std::int32_t Primitive::AsInt32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }

std::int64_t Primitive::AsInt64() const { return static_cast<std::int64_t>(bits); }

float Primitive::AsSingle() const { return std::bit_cast<float>(static_cast<std::uint32_t>(bits)); }

double Primitive::AsDouble() const { return std::bit_cast<double>(bits); }

const Value* ClassObject::Find(std::string_view member) const {
    // Names and values pair up by index; stopping at the shorter list keeps a member without a
    // value from being read.
    for (std::size_t i = 0; i < members.size() && i < values.size(); ++i) {
        if (members[i].name == member) return &values[i];
    }
    return nullptr;
}

namespace {

// Gives null both for an absent id and for an object of another kind.
template <class T>
const T* FindAs(const std::map<std::int32_t, Object>& objects, std::int32_t id) {
    const auto found = objects.find(id);
    return found == objects.end() ? nullptr : std::get_if<T>(&found->second);
}

}  // namespace

const ClassObject* Graph::FindClass(std::int32_t id) const { return FindAs<ClassObject>(objects, id); }

const ArrayObject* Graph::FindArray(std::int32_t id) const { return FindAs<ArrayObject>(objects, id); }

const StringObject* Graph::FindString(std::int32_t id) const { return FindAs<StringObject>(objects, id); }

}  // namespace qb::nrbf
