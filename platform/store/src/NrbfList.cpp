/*
 * Converts between flat records and the object graph of a serialized generic List. Building lays
 * out a root list object, its backing array and one class object per record, tied together by ids.
 * Reading follows the same references back from the root and returns pointers into the graph, so
 * the graph must outlive them.
 */
#include "platform/store/NrbfList.h"

namespace qb::nrbf {
namespace {

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kItemsId = 3;
constexpr std::int32_t kFirstRecordId = 4;

}  // namespace

// Doubles from 4 until the count fits, so 5 records get 8 slots; an empty list gets none.
std::int32_t ListCapacity(std::size_t count) {
    if (count == 0) return 0;
    std::int32_t capacity = 4;
    while (static_cast<std::size_t>(capacity) < count) capacity *= 2;
    return capacity;
}

Graph BuildList(const ListLayout& layout, const std::vector<Record>& records) {
    Graph graph;
    graph.rootId = kRootId;
    graph.libraries[kLibraryId] = layout.libraryName;

    const auto count = static_cast<std::int32_t>(records.size());
    ClassObject list;
    list.name = "System.Collections.Generic.List`1[[" + layout.className + ", " + layout.libraryName + "]]";
    list.members = {
        {"_items", TypeInfo::OfClass(layout.className + "[]", kLibraryId)},
        {"_size", TypeInfo::OfPrimitive(PrimitiveType::Int32)},
        {"_version", TypeInfo::OfPrimitive(PrimitiveType::Int32)},
    };
    // The root refers to the array by id before the array exists in the graph, which works because
    // references are plain ids.
    list.values = {Reference{kItemsId}, Primitive::OfInt32(count), Primitive::OfInt32(count)};
    graph.objects.emplace(kRootId, std::move(list));

    ArrayObject items;
    items.elementType = TypeInfo::OfClass(layout.className, kLibraryId);
    // Slots past the last record stay Null; _size tells a reader where the records end.
    items.elements.assign(static_cast<std::size_t>(ListCapacity(records.size())), Null{});
    for (std::int32_t k = 0; k < count; ++k) {
        // Record k takes id 4 + k, clear of the root, library and array ids.
        const std::int32_t id = kFirstRecordId + k;
        items.elements[static_cast<std::size_t>(k)] = Reference{id};
        graph.objects.emplace(id, ClassObject{layout.className, kLibraryId, layout.members,
                                              records[static_cast<std::size_t>(k)]});
    }
    graph.objects.emplace(kItemsId, std::move(items));
    return graph;
}

namespace {

// Checks the root's shape before touching any element, then resolves each used slot to its class
// object.
Result<std::vector<const ClassObject*>> ReadRecords(const Graph& graph, bool prefixOnly) {
    const ClassObject* list = graph.FindClass(graph.rootId);
    if (list == nullptr) return Error{"the root object is not a class"};
    const Value* items = list->Find("_items");
    const Value* size = list->Find("_size");
    const auto* itemsRef = items != nullptr ? std::get_if<Reference>(items) : nullptr;
    const auto* sizeValue = size != nullptr ? std::get_if<Primitive>(size) : nullptr;
    if (itemsRef == nullptr || sizeValue == nullptr || sizeValue->type != PrimitiveType::Int32) {
        return Error{"the root object " + list->name + " is not a list (no _items reference and Int32 _size)"};
    }
    const ArrayObject* array = graph.FindArray(itemsRef->id);
    if (array == nullptr) return Error{"the list's _items is not an array"};
    const std::int32_t count = sizeValue->AsInt32();
    // Rejecting a negative or oversized _size here keeps the indexing below inside the array.
    // Unused slots beyond _size are never looked at.
    if (count < 0 || static_cast<std::size_t>(count) > array->elements.size()) {
        return Error{"the list's _size " + std::to_string(count) + " does not fit its " +
                     std::to_string(array->elements.size()) + " slots"};
    }
    std::vector<const ClassObject*> records;
    records.reserve(static_cast<std::size_t>(count));
    for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
        const auto* ref = std::get_if<Reference>(&array->elements[k]);
        const ClassObject* record = ref != nullptr ? graph.FindClass(ref->id) : nullptr;
        if (record == nullptr) {
            // In prefix mode the first null or unresolved slot ends the result: with slots 0 and 1
            // good and 2 missing, two records return even if slot 3 is good.
            if (prefixOnly) break;
            return Error{"list element " + std::to_string(k) + " is not a record"};
        }
        records.push_back(record);
    }
    return records;
}

}  // namespace

Result<std::vector<const ClassObject*>> ReadList(const Graph& graph) { return ReadRecords(graph, false); }

Result<std::vector<const ClassObject*>> ReadListPrefix(const Graph& graph) { return ReadRecords(graph, true); }

// Returns null for a missing member, a non-primitive value or a different primitive type; no
// conversion is tried.
const Primitive* FindPrimitive(const ClassObject& record, std::string_view member, PrimitiveType type) {
    const Value* value = record.Find(member);
    const auto* primitive = value != nullptr ? std::get_if<Primitive>(value) : nullptr;
    return primitive != nullptr && primitive->type == type ? primitive : nullptr;
}

}  // namespace qb::nrbf
