#pragma once
// An object graph in the binary serialization format published as [MS-NRBF]: classes with named, typed
// members, single-dimension arrays, strings, nulls and references between them. The custom skins file
// Data.dat is such a stream (see NrbfList.h for the list it holds).
//
// The graph is plain data. Objects live in one map by object id; a member or array element that holds an
// object holds a Reference to its id, whether the stream wrote the object inline or later on.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Compat.h"  // operator<=> over std::string on the browser build

namespace qb::nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// The declared type of a member or of array elements.
struct TypeInfo {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitiveType = PrimitiveType::Int32;  // for Primitive and PrimitiveArray
    std::string className;                               // for SystemClass and Class
    std::int32_t libraryId = 0;                          // for Class

    static TypeInfo OfPrimitive(PrimitiveType type) { return {BinaryType::Primitive, type, {}, 0}; }
    static TypeInfo OfClass(std::string name, std::int32_t library) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), library};
    }
    static TypeInfo OfSystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), 0};
    }
    static TypeInfo OfString() { return {BinaryType::String, PrimitiveType::Int32, {}, 0}; }
    static TypeInfo OfObject() { return {}; }
    auto operator<=>(const TypeInfo&) const = default;
};

struct Member {
    std::string name;
    TypeInfo type;
    auto operator<=>(const Member&) const = default;
};

// A primitive value kept bit for bit: the fixed-size types in `bits` (little-endian value, floats as their
// IEEE 754 pattern), Char as its UTF-8 bytes and Decimal as its text in `text`.
struct Primitive {
    PrimitiveType type = PrimitiveType::Int32;
    std::uint64_t bits = 0;
    std::string text;

    static Primitive OfBoolean(bool value);
    static Primitive OfInt32(std::int32_t value);
    static Primitive OfInt64(std::int64_t value);
    static Primitive OfSingle(float value);
    static Primitive OfDouble(double value);

    bool AsBoolean() const { return bits != 0; }
    std::int32_t AsInt32() const;
    std::int64_t AsInt64() const;
    float AsSingle() const;
    double AsDouble() const;
    bool operator==(const Primitive&) const = default;
};

struct Null {
    bool operator==(const Null&) const = default;
};

struct Reference {
    std::int32_t id = 0;
    bool operator==(const Reference&) const = default;
};

using Value = std::variant<Null, Primitive, Reference>;

// libraryId 0 marks a system class (one of the platform's own types, written without a library).
struct ClassObject {
    std::string name;
    std::int32_t libraryId = 0;
    std::vector<Member> members;
    std::vector<Value> values;  // one per member, in member order

    // The value of the member with this name, or nullptr.
    const Value* Find(std::string_view member) const;
    bool operator==(const ClassObject&) const = default;
};

// A single-dimension array with lower bound 0.
struct ArrayObject {
    TypeInfo elementType;
    std::vector<Value> elements;
    bool operator==(const ArrayObject&) const = default;
};

struct StringObject {
    std::string text;  // UTF-8
    bool operator==(const StringObject&) const = default;
};

using Object = std::variant<ClassObject, ArrayObject, StringObject>;

struct Graph {
    std::int32_t rootId = 1;
    std::int32_t headerId = -1;
    std::int32_t majorVersion = 1;
    std::int32_t minorVersion = 0;
    std::map<std::int32_t, std::string> libraries;  // library id -> display name
    std::map<std::int32_t, Object> objects;         // object id -> object

    const ClassObject* FindClass(std::int32_t id) const;
    const ArrayObject* FindArray(std::int32_t id) const;
    const StringObject* FindString(std::int32_t id) const;
    bool operator==(const Graph&) const = default;
};

}  // namespace qb::nrbf
