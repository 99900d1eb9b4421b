#pragma once
// The graph a .NET-style serializer writes for a generic List<T> of one user class, as in Data.dat:
//
//   object 1   System.Collections.Generic.List`1[[T, library]] with _items (reference), _size, _version
//   library 2  the library that holds T
//   object 3   T[] of the list's capacity: references to the records, then nulls for the unused slots
//   4, 5, ...  the records, in list order
//
// The capacity follows the list's growth: 0 when empty, else the smallest of 4, 8, 16, ... that holds
// every record. _version is the list's change counter, which equals the record count for a list filled by
// adding the records one by one.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/store/Nrbf.h"
#include "platform/core/Result.h"

namespace qb::nrbf {

struct ListLayout {
    std::string libraryName;      // e.g. "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
    std::string className;        // the record type's full name, e.g. "CreateSkin+SkinDataSerializable"
    std::vector<Member> members;  // the record's members, in declaration order
};

// One record's values, one per member of the layout.
using Record = std::vector<Value>;

Graph BuildList(const ListLayout& layout, const std::vector<Record>& records);

std::int32_t ListCapacity(std::size_t count);

// The records of a list graph, found by structure: the root is a class with a reference member "_items" to
// an array and an Int32 member "_size"; the first _size elements refer to class objects. Names of the
// list type, the record type and the library are not checked; the caller checks the record's members.
[[nodiscard]] Result<std::vector<const ClassObject*>> ReadList(const Graph& graph);

// The same for what a damaged stream still holds (see ReadGraphUntilFault): the list ends before the
// first of its _size elements whose record the stream did not complete.
[[nodiscard]] Result<std::vector<const ClassObject*>> ReadListPrefix(const Graph& graph);

// A member of a record, when it is a primitive of the wanted type.
const Primitive* FindPrimitive(const ClassObject& record, std::string_view member, PrimitiveType type);

}  // namespace qb::nrbf
