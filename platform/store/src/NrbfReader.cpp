/*
 * Decodes a binary serialization stream into a Graph in one forward pass, then verifies the links
 * between objects. Top-level records are dispatched in a loop, and objects nested inside members
 * or arrays are read by recursion and replaced in their owner by a Reference. References and
 * library uses are noted with their byte offsets as they are met, because their targets may be
 * defined later. Faults are thrown internally and become Error values at the two public functions,
 * one of which also hands back the objects read before the fault.
 */
#include "platform/store/NrbfReader.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "platform/store/src/NrbfCodes.h"

namespace qb::nrbf {
namespace {

// Thrown inside the reader only, and turned into an Error at its one entry point.
struct Malformed {
    // Counted from the start of the input, and usually the start of the faulty field or record,
    // not where reading stopped.
    std::size_t offset;
    std::string message;
};

// Class metadata saved under the id of the object that first carried it, so that a later
// ClassWithId record can reuse it without repeating names and types.
struct ClassShape {
    std::string name;
    std::int32_t libraryId;
    std::vector<Member> members;
};

// A reference between objects, kept to check at the end that it points somewhere and closes no cycle.
struct Edge {
    std::int32_t from;
    std::int32_t to;
    std::size_t offset;
};

// A place that names a library. It is checked once the stream has ended, since the library record
// may follow its first use.
struct LibraryUse {
    std::int32_t id;
    std::size_t offset;
};

// Single-use parser: Run consumes the input and moves the graph out, and TakePartial serves only
// after Run has thrown. The input and the limits are held by view and reference, so both must
// outlive it.
class Reader {
public:
    Reader(std::span<const std::uint8_t> input, const ReadLimits& l) : bytes_(input), limits_(l) {}

    Graph Run() {
        if (U8() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            throw Malformed{0, "not a serialization stream (no header record)"};
        }
        graph_.rootId = I32();
        graph_.headerId = I32();
        graph_.majorVersion = I32();
        graph_.minorVersion = I32();
        for (;;) {
            // Taken before the type byte is consumed, so errors point at the record's first byte.
            const std::size_t at = pos_;
            const std::uint8_t type = U8();
            // Ends the loop without looking at bytes after the end record. Input that runs out
            // first fails in U8 as truncated.
            if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
            if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
                ReadLibrary();
            } else if (IsObjectRecord(type)) {
                ReadObject(type, at, 0);
            } else {
                throw Malformed{at, Describe(type) + " where an object or library record belongs"};
            }
        }
        // Links can be judged only now, when every object and library the stream defines is known.
        CheckLinks();
        return std::move(graph_);
    }

    // The objects completed so far, after Run stopped at a fault.
    Graph TakePartial() { return std::move(graph_); }

private:
    static bool IsObjectRecord(std::uint8_t type) { return (type >= 1 && type <= 7) || (type >= 15 && type <= 17); }

    static std::string Describe(std::uint8_t type) {
        if (type <= static_cast<std::uint8_t>(RecordType::ArraySingleString))
            return "record type " + std::to_string(type);
        return "unknown record type " + std::to_string(type);
    }

    std::size_t Left() const { return bytes_.size() - pos_; }

    void Need(std::size_t count, const char* what) const {
        // Compares with the bytes left instead of adding to the position, so a huge count cannot
        // wrap around and pass.
        if (count > Left()) {
            throw Malformed{pos_, std::string("truncated ") + what + ": needs " + std::to_string(count) + " bytes, " +
                                      std::to_string(Left()) + " left"};
        }
    }

    std::uint64_t Raw(std::size_t size, const char* what) {
        Need(size, what);
        std::uint64_t value = 0;
        // Assembles little-endian bytes whatever the host's byte order: 2C 01 gives 0x2C + (0x01
        // << 8) = 300.
        for (std::size_t i = 0; i < size; ++i) value |= std::uint64_t{bytes_[pos_ + i]} << (8 * i);
        pos_ += size;
        return value;
    }

    std::uint8_t U8(const char* what = "record") { return static_cast<std::uint8_t>(Raw(1, what)); }
    std::int32_t I32(const char* what = "integer") {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(Raw(4, what)));
    }

    // A count that must be 0 or more and at most `bound`.
    std::size_t Count(const char* what, std::size_t bound) {
        // Remembered so that a rejected count is reported where it starts, not after its four
        // bytes.
        const std::size_t at = pos_;
        const std::int32_t value = I32(what);
        if (value < 0) throw Malformed{at, std::string("negative ") + what + " " + std::to_string(value)};
        const auto count = static_cast<std::size_t>(value);
        if (count > bound) {
            throw Malformed{at, std::string(what) + " " + std::to_string(count) + " over the limit of " +
                                    std::to_string(bound)};
        }
        return count;
    }

    // Reads a length prefix of seven bits per byte, low group first, with the high bit meaning
    // that more follow. AC 02 gives 44 + (2 << 7) = 300 bytes of text. The text itself is not
    // checked for valid UTF-8.
    std::string String(const char* what) {
        const std::size_t at = pos_;
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t part = U8(what);
            // The fifth byte may add only three bits, which caps the length at 2^31 - 1. A
            // continuation bit also exceeds 0x07, so the loop cannot reach a sixth byte.
            if (shift == 28 && part > 0x07) throw Malformed{at, std::string(what) + ": length prefix too large"};
            length |= std::uint32_t{part & 0x7Fu} << shift;
            if ((part & 0x80u) == 0) break;
        }
        if (length > limits_.maxStringBytes) {
            throw Malformed{at, std::string(what) + ": length " + std::to_string(length) + " over the limit"};
        }
        // Both length tests come before the copy, so a false length neither allocates memory nor
        // reads past the input.
        if (length > Left()) {
            throw Malformed{at, std::string(what) + ": length " + std::to_string(length) + " runs past the end"};
        }
        std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return text;
    }

    // Bytes of the UTF-8 sequence that starts with this byte; 0 when no sequence starts with it.
    static std::size_t Utf8Length(std::uint8_t lead) {
        if (lead < 0x80) return 1;
        // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
        if (lead >= 0xC2 && lead <= 0xDF) return 2;
        if (lead >= 0xE0 && lead <= 0xEF) return 3;
        if (lead >= 0xF0 && lead <= 0xF4) return 4;
        return 0;
    }

    PrimitiveType PrimitiveCode(const char* what) {
        const std::size_t at = pos_;
        const std::uint8_t code = U8(what);
        if (!IsPrimitiveType(code)) throw Malformed{at, "invalid primitive type " + std::to_string(code)};
        return static_cast<PrimitiveType>(code);
    }

    // Decimal and Char have no fixed size and keep their text; the other types keep raw
    // little-endian bits, zero-extended to 64, for the Primitive accessors to convert.
    Primitive ReadPrimitive(PrimitiveType type) {
        Primitive value;
        value.type = type;
        if (type == PrimitiveType::Decimal) {
            value.text = String("Decimal");
        } else if (type == PrimitiveType::Char) {
            const std::size_t at = pos_;
            const std::uint8_t lead = U8("Char");
            const std::size_t size = Utf8Length(lead);
            if (size == 0) throw Malformed{at, "invalid UTF-8 in a Char"};
            value.text.push_back(static_cast<char>(lead));
            for (std::size_t i = 1; i < size; ++i) {
                const std::uint8_t next = U8("Char");
                // Continuation bytes must have the form 10xxxxxx. The error names the lead byte's
                // offset, where the character begins.
                if ((next & 0xC0u) != 0x80u) throw Malformed{at, "invalid UTF-8 in a Char"};
                value.text.push_back(static_cast<char>(next));
            }
        } else {
            value.bits = Raw(FixedSize(type), "primitive value");
        }
        return value;
    }

    // Objects and libraries share one set of ids. Claiming happens before an object's contents are
    // read, so a nested object cannot take the id of an owner that is still open and not yet in
    // the graph.
    void ClaimId(std::int32_t id, std::size_t at) {
        if (!ids_.insert(id).second) throw Malformed{at, "id " + std::to_string(id) + " is defined twice"};
    }

    void ReadLibrary() {
        const std::size_t idAt = pos_;
        const std::int32_t id = I32("library id");
        // Zero is reserved here: a class shape uses library id 0 to mean that it names no library.
        if (id == 0) throw Malformed{idAt, "library id 0"};
        ClaimId(id, idAt);
        graph_.libraries[id] = String("library name");
    }

    // Reads the detail that follows some binary type codes: a primitive code, a class name, or a
    // class name with a library id. The remaining codes carry nothing, so no bytes are consumed
    // for them.
    TypeInfo ReadAdditionalInfo(BinaryType binaryType) {
        TypeInfo type;
        type.binaryType = binaryType;
        switch (binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: type.primitiveType = PrimitiveCode("primitive type"); break;
            case BinaryType::SystemClass: type.className = String("class name"); break;
            case BinaryType::Class:
                type.className = String("class name");
                // The entry is added before the id is read to capture the offset of the id itself;
                // the id is filled in afterwards.
                libraryUses_.push_back({0, pos_});
                type.libraryId = I32("library id");
                libraryUses_.back().id = type.libraryId;
                break;
            default: break;
        }
        return type;
    }

    BinaryType BinaryTypeCode() {
        const std::size_t at = pos_;
        const std::uint8_t code = U8("binary type");
        if (!IsBinaryType(code)) throw Malformed{at, "invalid binary type " + std::to_string(code)};
        return static_cast<BinaryType>(code);
    }

    // Adds members and array elements of the whole stream to one running total. Callers spend
    // before reading the values, so many moderate arrays are bounded together as well as singly.
    void Spend(std::size_t count, std::size_t at) {
        spent_ += count;
        if (spent_ > limits_.maxTotalValues) throw Malformed{at, "more values than the limit allows"};
    }

    // Reads one object record whose type byte (at `at`) was already consumed; returns its id.
    std::int32_t ReadObject(std::uint8_t type, std::size_t at, std::size_t depth) {
        // Nested objects recurse through ReadClass or ReadArray and ReadValueRecord back to here,
        // so this bound also limits call stack use.
        if (depth > limits_.maxDepth) throw Malformed{at, "objects nested too deeply"};
        if (graph_.objects.size() >= limits_.maxObjects) throw Malformed{at, "more objects than the limit allows"};
        const auto record = static_cast<RecordType>(type);
        if (record == RecordType::BinaryObjectString) {
            const std::int32_t id = I32("object id");
            ClaimId(id, at);
            graph_.objects.emplace(id, StringObject{String("string")});
            return id;
        }
        if (record == RecordType::BinaryArray || record == RecordType::ArraySinglePrimitive ||
            record == RecordType::ArraySingleObject || record == RecordType::ArraySingleString) {
            return ReadArray(record, at, depth);
        }
        return ReadClass(record, at, depth);
    }

    // Obtains a class shape, either from an earlier object or from the record itself, then reads
    // one value per member in declaration order. The object enters the graph only after its last
    // value, so a fault halfway leaves no partly filled object there.
    std::int32_t ReadClass(RecordType record, std::size_t at, std::size_t depth) {
        const std::int32_t id = I32("object id");
        ClaimId(id, at);
        ClassShape shape;
        if (record == RecordType::ClassWithId) {
            const std::size_t metaAt = pos_;
            const std::int32_t metadataId = I32("metadata id");
            const auto found = shapes_.find(metadataId);
            if (found == shapes_.end()) {
                throw Malformed{metaAt, "ClassWithId names class metadata " + std::to_string(metadataId) +
                                            " that no earlier record defined"};
            }
            shape = found->second;
            // Each use copies the class's names; a short record must not multiply a long name list.
            std::size_t footprint = shape.name.size();
            // The extra 1 makes a member with empty names count too.
            for (const Member& member : shape.members)
                footprint += member.name.size() + member.type.className.size() + 1;
            copied_ += footprint;
            if (copied_ > limits_.maxCopiedBytes) throw Malformed{at, "repeated class metadata over the limit"};
        } else {
            shape.name = String("class name");
            const std::size_t count = Count("member count", limits_.maxMembers);
            // Checked before the resize, so a short input cannot make the reader allocate a large
            // member list.
            Need(count, "member names");  // every name takes at least its length byte
            shape.members.resize(count);
            for (Member& member : shape.members) member.name = String("member name");
            const bool typed =
                record == RecordType::SystemClassWithMembersAndTypes || record == RecordType::ClassWithMembersAndTypes;
            if (typed) {
                // The stream stores all type codes first and then all their details, so the two
                // loops cannot be merged.
                for (Member& member : shape.members) member.type.binaryType = BinaryTypeCode();
                for (Member& member : shape.members) member.type = ReadAdditionalInfo(member.type.binaryType);
            }
            shape.libraryId = 0;
            if (record == RecordType::ClassWithMembers || record == RecordType::ClassWithMembersAndTypes) {
                // As with class-typed members, the offset is noted before the id is read.
                libraryUses_.push_back({0, pos_});
                shape.libraryId = I32("library id");
                libraryUses_.back().id = shape.libraryId;
            }
            // Saved before the values are read, because a member's nested object may already refer
            // to this metadata, as when a node holds another node of its class.
            shapes_.emplace(id, shape);
        }
        Spend(shape.members.size(), at);
        ClassObject object{shape.name, shape.libraryId, shape.members, {}};
        object.values.reserve(shape.members.size());
        for (const Member& member : shape.members) object.values.push_back(ReadMemberValue(member.type, id, depth));
        graph_.objects.emplace(id, std::move(object));
        return id;
    }

    // Reads the three compact array records and the general BinaryArray, limited to one dimension.
    // Primitive elements are packed without type bytes; other elements each have their own record,
    // and a run of nulls may share one.
    std::int32_t ReadArray(RecordType record, std::size_t at, std::size_t depth) {
        const std::int32_t id = I32("object id");
        ClaimId(id, at);
        std::size_t length = 0;
        ArrayObject array;
        if (record == RecordType::BinaryArray) {
            const std::size_t shapeAt = pos_;
            const std::uint8_t shape = U8("array shape");
            const std::size_t rankAt = pos_;
            const std::int32_t rank = I32("rank");
            if (shape != kArraySingle && shape != kArrayJagged) {
                throw Malformed{shapeAt, "array shape " + std::to_string(shape) + " is not a single dimension"};
            }
            // A jagged array passes as well, since it is a single dimension whose elements are
            // references to further arrays.
            if (rank != 1) throw Malformed{rankAt, "array rank " + std::to_string(rank) + " is not 1"};
            length = Count("array length", limits_.maxArrayLength);
            array.elementType = ReadAdditionalInfo(BinaryTypeCode());
        } else {
            length = Count("array length", limits_.maxArrayLength);
            if (record == RecordType::ArraySinglePrimitive) {
                array.elementType = TypeInfo::OfPrimitive(PrimitiveCode("primitive type"));
            } else if (record == RecordType::ArraySingleString) {
                array.elementType = TypeInfo::OfString();
            }
        }
        // Charged once on the declared length, so nulls count in full although a run of them takes
        // few bytes.
        Spend(length, at);
        if (array.elementType.binaryType == BinaryType::Primitive) {
            // Char and Decimal report size 0, but each takes at least one byte, so 1 is used as
            // the minimum.
            const std::size_t size = std::max<std::size_t>(FixedSize(array.elementType.primitiveType), 1);
            // Dividing avoids overflow in length * size. With 10 bytes left, 10 / 4 = 2, so an
            // Int32 array of 3 is refused before memory is reserved.
            if (length > Left() / size)
                throw Malformed{at, "array of " + std::to_string(length) + " runs past the end"};
            array.elements.reserve(length);
            for (std::size_t i = 0; i < length; ++i)
                array.elements.emplace_back(ReadPrimitive(array.elementType.primitiveType));
        } else {
            // The declared length alone is not trusted for the reservation. Null runs can still
            // expand the array beyond the bytes left, and then the vector simply grows.
            array.elements.reserve(std::min(length, Left()));
            while (array.elements.size() < length) {
                const std::size_t elementAt = pos_;
                const std::uint8_t type = U8("array element");
                std::size_t nulls = 0;
                if (type == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)) {
                    nulls = U8("null count");
                } else if (type == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple)) {
                    nulls = Count("null count", limits_.maxArrayLength);
                } else {
                    array.elements.push_back(ReadValueRecord(type, elementAt, id, depth));
                    continue;
                }
                // An empty run is refused, and so is one that overshoots: with length 5 and 3
                // elements read, a run may cover at most 2.
                if (nulls == 0 || nulls > length - array.elements.size()) {
                    throw Malformed{elementAt, "a run of " + std::to_string(nulls) + " nulls does not fit the array"};
                }
                array.elements.resize(array.elements.size() + nulls, Null{});
            }
        }
        graph_.objects.emplace(id, std::move(array));
        return id;
    }

    Value ReadMemberValue(const TypeInfo& type, std::int32_t owner, std::size_t depth) {
        // The member's declared type already says how to read a primitive, so no type byte
        // precedes it. Other members begin with a record type.
        if (type.binaryType == BinaryType::Primitive) return ReadPrimitive(type.primitiveType);
        const std::size_t at = pos_;
        return ReadValueRecord(U8("member value"), at, owner, depth);
    }

    // A record standing for one member value or array element; its type byte was read at `at`.
    Value ReadValueRecord(std::uint8_t type, std::size_t at, std::int32_t owner, std::size_t depth) {
        for (;;) {
            const auto record = static_cast<RecordType>(type);
            if (record == RecordType::BinaryLibrary) {
                ReadLibrary();  // a library may precede the inline object that first names it
                // The position and type are read afresh, so the value that follows is reported and
                // decoded at its own start.
                at = pos_;
                type = U8("member value");
                continue;
            }
            if (record == RecordType::ObjectNull) return Null{};
            if (record == RecordType::MemberReference) {
                const std::int32_t id = I32("reference");
                // The target may not be defined yet, so only the edge is kept here and CheckLinks
                // resolves it later.
                edges_.push_back({owner, id, at});
                return Reference{id};
            }
            if (record == RecordType::MemberPrimitiveTyped) return ReadPrimitive(PrimitiveCode("primitive type"));
            if (IsObjectRecord(type)) {
                const std::int32_t id = ReadObject(type, at, depth + 1);
                // Nesting counts as a link like an explicit reference. If object 5 sits inside
                // object 1 and refers back to 1, the edges 1 to 5 and 5 to 1 reveal the cycle.
                edges_.push_back({owner, id, at});
                return Reference{id};
            }
            throw Malformed{at, Describe(type) + " where a value belongs"};
        }
    }

    // Checks the root, then the libraries, then the references. Missing targets are ruled out
    // before the cycle walk begins.
    void CheckLinks() {
        if (!graph_.objects.contains(graph_.rootId)) {
            // Offset 1 is where the root id is stored, directly after the header's type byte.
            throw Malformed{1, "root object " + std::to_string(graph_.rootId) + " is not in the stream"};
        }
        for (const LibraryUse& use : libraryUses_) {
            if (!graph_.libraries.contains(use.id)) {
                throw Malformed{use.offset, "library " + std::to_string(use.id) + " is never defined"};
            }
        }
        // Holds pointers into edges_, which must not grow while this map is in use.
        std::map<std::int32_t, std::vector<const Edge*>> outgoing;
        for (const Edge& edge : edges_) {
            if (!graph_.objects.contains(edge.to)) {
                throw Malformed{edge.offset,
                                "reference to object " + std::to_string(edge.to) + ", which the stream never defines"};
            }
            outgoing[edge.from].push_back(&edge);
        }
        CheckAcyclic(outgoing);
    }

    // Depth-first walk with an explicit stack: a stream of a million nested references must not overflow.
    void CheckAcyclic(const std::map<std::int32_t, std::vector<const Edge*>>& outgoing) {
        // Open means the object is on the current path, Done that everything reachable from it has
        // been walked.
        enum class Mark : std::uint8_t { Open, Done };
        std::map<std::int32_t, Mark> marks;
        // Static, because edgesOf returns a reference that must stay valid for objects with no
        // outgoing links.
        static const std::vector<const Edge*> none;
        auto edgesOf = [&](std::int32_t id) -> const std::vector<const Edge*>& {
            const auto found = outgoing.find(id);
            return found == outgoing.end() ? none : found->second;
        };
        // Objects without outgoing edges cannot be part of a cycle, so starting from the map's
        // keys covers every possible one.
        for (const auto& [start, ignored] : outgoing) {
            if (marks.contains(start)) continue;
            std::vector<std::pair<std::int32_t, std::size_t>> stack{{start, 0}};
            marks[start] = Mark::Open;
            while (!stack.empty()) {
                // These names refer into the stack's last entry and become invalid once the stack
                // grows or shrinks, so nothing uses them after the push or pop.
                auto& [node, next] = stack.back();
                const auto& list = edgesOf(node);
                if (next == list.size()) {
                    marks[node] = Mark::Done;
                    stack.pop_back();
                    continue;
                }
                // The index advances before any push, so the walk resumes at the following edge
                // when it returns to this object.
                const Edge* edge = list[next++];
                const auto mark = marks.find(edge->to);
                if (mark == marks.end()) {
                    marks[edge->to] = Mark::Open;
                    stack.emplace_back(edge->to, 0);
                } else if (mark->second == Mark::Open) {
                    throw Malformed{edge->offset, "reference to object " + std::to_string(edge->to) + " closes a cycle"};
                }
            }
        }
    }

    std::span<const std::uint8_t> bytes_;
    const ReadLimits& limits_;
    std::size_t pos_ = 0;
    // Running total of members and array elements, compared with maxTotalValues.
    std::size_t spent_ = 0;
    // Bytes of names copied through ClassWithId, compared with maxCopiedBytes.
    std::size_t copied_ = 0;
    Graph graph_;
    // Includes objects still being read, which graph_ does not contain yet.
    std::set<std::int32_t> ids_;
    std::map<std::int32_t, ClassShape> shapes_;
    std::vector<Edge> edges_;
    std::vector<LibraryUse> libraryUses_;
};

// Puts the offset both in the text for people and in its own field for code.
Error Describe(const Malformed& problem) {
    return Error{"at byte " + std::to_string(problem.offset) + ": " + problem.message, problem.offset};
}

}  // namespace

// Gives a graph only if the whole stream and its links pass; otherwise the first fault is returned
// alone.
Result<Graph> ReadGraph(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
    try {
        return Reader(bytes, limits).Run();
    } catch (const Malformed& problem) {
        return Describe(problem);
    }
}

PartialGraph ReadGraphUntilFault(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
    // Declared outside the try block so that it survives the throw and its graph can still be
    // taken.
    Reader reader(bytes, limits);
    try {
        return {reader.Run(), {}};
    } catch (const Malformed& problem) {
        // After a fault the links are not established: references may point to objects that were
        // never completed, the root may be absent, and cycles may remain. Callers must handle
        // failed lookups.
        return {reader.TakePartial(), Describe(problem)};
    }
}

}  // namespace qb::nrbf
