/*
 * Turns an object graph into one byte stream of NRBF records: a header, the objects starting from
 * the root, then an end record. Writing an object's values emits references and queues the objects
 * they point to, and the main loop drains that queue, so classes and arrays are never nested
 * inside one another. Ids of written objects and libraries, and a map of class layouts, keep
 * shared things from being written twice. The first failure stops the loop, and the caller gets
 * the error instead of bytes.
 */
#include "platform/store/NrbfWriter.h"

#include <cstring>
#include <deque>
#include <set>
#include <string_view>
#include <tuple>

#include "platform/store/src/NrbfCodes.h"

namespace qb::nrbf {
namespace {

// Serves a single Run: the buffer is moved out at the end and nothing is reset. It holds the graph
// by reference, so the graph must outlive it.
class Writer {
public:
    explicit Writer(const Graph& g) : graph_(g) {}

    Result<std::vector<std::uint8_t>> Run() {
        Byte(RecordType::SerializedStreamHeader);
        Int32(graph_.rootId);
        Int32(graph_.headerId);
        Int32(graph_.majorVersion);
        Int32(graph_.minorVersion);
        pending_.push_back(graph_.rootId);
        while (ok_ && !pending_.empty()) {
            const std::int32_t id = pending_.front();
            pending_.pop_front();
            // An id is queued once for each reference made before its object is written. Two early
            // references to object 5 queue it twice, and this check drops the second.
            if (!written_.contains(id)) WriteObject(id);
        }
        if (!ok_) return Error{problem_};
        Byte(RecordType::MessageEnd);
        return std::move(out_);
    }

private:
    using ClassKey = std::tuple<std::string, std::int32_t, std::vector<Member>>;

    // Keeps the first message only. It does not stop the caller by itself: bytes may still be
    // appended until a loop checks ok_, which is harmless because Run then returns the error.
    void Fail(std::string message) {
        if (ok_) problem_ = std::move(message);
        ok_ = false;
    }

    void Byte(RecordType type) { out_.push_back(static_cast<std::uint8_t>(type)); }
    void Byte(std::uint8_t value) { out_.push_back(value); }
    // Lowest byte first: 0x0102 with size 2 becomes 02 01. The size must not exceed 8, the width
    // of bits.
    void Raw(std::uint64_t bits, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    void Int32(std::int32_t value) { Raw(static_cast<std::uint32_t>(value), 4); }

    // LengthPrefixedString: the byte length as a 7-bit variable-length integer, then UTF-8.
    void String(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        // The loop runs at least once, so an empty string still gets its length byte, 0. A length
        // of 300 gives AC 02: the low seven bits 2C with the continuation bit set, then 300 >> 7 =
        // 2.
        do {
            std::uint8_t part = length & 0x7Fu;
            length >>= 7;
            if (length != 0) part |= 0x80u;
            out_.push_back(part);
        } while (length != 0);
        out_.insert(out_.end(), text.begin(), text.end());
    }

    void PrimitiveBytes(const Primitive& value) {
        if (value.type == PrimitiveType::Decimal) {
            String(value.text);
        } else if (value.type == PrimitiveType::Char) {
            // A Char goes out without a length, so its size must already fit one UTF-8 character,
            // one to four bytes.
            if (value.text.empty() || value.text.size() > 4) return Fail("a Char value needs one UTF-8 character");
            out_.insert(out_.end(), value.text.begin(), value.text.end());
        } else {
            Raw(value.bits, FixedSize(value.type));
        }
    }

    // Called before the first byte of a class or array record, because a library record cannot
    // stand in the middle of one. Id 0 stands for no library.
    void Library(std::int32_t id) {
        if (id == 0 || librariesWritten_.contains(id)) return;
        const auto found = graph_.libraries.find(id);
        if (found == graph_.libraries.end()) return Fail("library " + std::to_string(id) + " is not in the graph");
        Byte(RecordType::BinaryLibrary);
        Int32(id);
        String(found->second);
        librariesWritten_.insert(id);
    }

    void AdditionalInfo(const TypeInfo& type) {
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: Byte(static_cast<std::uint8_t>(type.primitiveType)); break;
            case BinaryType::SystemClass: String(type.className); break;
            case BinaryType::Class:
                String(type.className);
                Int32(type.libraryId);
                break;
            default: break;
        }
    }

    void WriteObject(std::int32_t id) {
        const auto found = graph_.objects.find(id);
        if (found == graph_.objects.end()) return Fail("object " + std::to_string(id) + " is referenced but missing");
        // Marked before the body is written, so an object that refers to itself gets a plain
        // reference and is not queued again.
        written_.insert(id);
        if (const auto* object = std::get_if<ClassObject>(&found->second)) return WriteClass(id, *object);
        if (const auto* array = std::get_if<ArrayObject>(&found->second)) return WriteArray(id, *array);
        Byte(RecordType::BinaryObjectString);
        Int32(id);
        String(std::get<StringObject>(found->second).text);
    }

    void WriteClass(std::int32_t id, const ClassObject& object) {
        // The value loop below indexes both lists with one counter, so unequal sizes would read
        // past the end of the shorter one.
        if (object.members.size() != object.values.size()) {
            return Fail("class " + object.name + ": " + std::to_string(object.members.size()) + " members but " +
                        std::to_string(object.values.size()) + " values");
        }
        Library(object.libraryId);
        // Member types name their libraries inside the class record, so those libraries have to be
        // out first too.
        for (const Member& member : object.members) {
            if (member.type.binaryType == BinaryType::Class) Library(member.type.libraryId);
        }
        // The member list is part of the key: objects that share a class name but differ in
        // members each get a full description.
        ClassKey key{object.name, object.libraryId, object.members};
        // A layout already described is not repeated. If object 1 introduced it, object 4 writes
        // the ids 4 and 1 and then just its values.
        if (const auto seen = metadata_.find(key); seen != metadata_.end()) {
            Byte(RecordType::ClassWithId);
            Int32(id);
            Int32(seen->second);
        } else {
            metadata_.emplace(std::move(key), id);
            Byte(object.libraryId == 0 ? RecordType::SystemClassWithMembersAndTypes
                                       : RecordType::ClassWithMembersAndTypes);
            Int32(id);
            String(object.name);
            Int32(static_cast<std::int32_t>(object.members.size()));
            // Names, type codes and extra type details go out as three whole groups in member
            // order; merging the loops would interleave them and change the format.
            for (const Member& member : object.members) String(member.name);
            for (const Member& member : object.members) Byte(static_cast<std::uint8_t>(member.type.binaryType));
            for (const Member& member : object.members) AdditionalInfo(member.type);
            if (object.libraryId != 0) Int32(object.libraryId);
        }
        for (std::size_t i = 0; i < object.members.size() && ok_; ++i) {
            WriteValue(object.members[i].type, object.values[i], object.members[i].name);
        }
    }

    void WriteArray(std::int32_t id, const ArrayObject& array) {
        if (array.elementType.binaryType == BinaryType::Class) Library(array.elementType.libraryId);
        Byte(RecordType::BinaryArray);
        Int32(id);
        Byte(kArraySingle);
        Int32(1);
        Int32(static_cast<std::int32_t>(array.elements.size()));
        Byte(static_cast<std::uint8_t>(array.elementType.binaryType));
        AdditionalInfo(array.elementType);
        // Primitive elements are bare bytes with no record around them, so a null cannot be
        // expressed here and WriteValue fails on it.
        if (array.elementType.binaryType == BinaryType::Primitive) {
            for (const Value& element : array.elements) WriteValue(array.elementType, element, "element");
            return;
        }
        std::size_t i = 0;
        while (i < array.elements.size() && ok_) {
            std::size_t nulls = 0;
            // Measures the run of nulls starting at i, which becomes one record. For a, null,
            // null, null, b the run at index 1 has length 3, and writing resumes at index 4.
            while (i + nulls < array.elements.size() && std::holds_alternative<Null>(array.elements[i + nulls])) {
                ++nulls;
            }
            if (nulls == 0) {
                WriteValue(array.elementType, array.elements[i], "element");
                ++i;
                continue;
            }
            if (nulls == 1) {
                Byte(RecordType::ObjectNull);
            } else if (nulls <= 255) {
                // The count here is a single byte, hence the limit of 255; longer runs take the
                // 32-bit form.
                Byte(RecordType::ObjectNullMultiple256);
                Byte(static_cast<std::uint8_t>(nulls));
            } else {
                Byte(RecordType::ObjectNullMultiple);
                Int32(static_cast<std::int32_t>(nulls));
            }
            i += nulls;
        }
    }

    void WriteValue(const TypeInfo& type, const Value& value, std::string_view what) {
        if (type.binaryType == BinaryType::Primitive) {
            const auto* primitive = std::get_if<Primitive>(&value);
            // The bytes carry no type of their own, so a value of another type would be read back
            // with the wrong width or meaning.
            if (primitive == nullptr || primitive->type != type.primitiveType) {
                return Fail(std::string(what) + ": a primitive member needs a primitive value of its own type");
            }
            return PrimitiveBytes(*primitive);
        }
        if (std::holds_alternative<Null>(value)) return Byte(RecordType::ObjectNull);
        if (const auto* primitive = std::get_if<Primitive>(&value)) {
            // The slot is not declared primitive, so the value brings its own type code.
            Byte(RecordType::MemberPrimitiveTyped);
            Byte(static_cast<std::uint8_t>(primitive->type));
            return PrimitiveBytes(*primitive);
        }
        const std::int32_t id = std::get<Reference>(value).id;
        const auto found = graph_.objects.find(id);
        if (found == graph_.objects.end())
            return Fail(std::string(what) + ": reference to missing object " + std::to_string(id));
        // A string is written in place at its first use, under its own id; later uses fall through
        // to a reference. The recursion ends there, since a string holds no further values.
        if (std::holds_alternative<StringObject>(found->second) && !written_.contains(id)) {
            return WriteObject(id);
        }
        Byte(RecordType::MemberReference);
        Int32(id);
        // The reference may precede its target, which the main loop writes later.
        if (!written_.contains(id)) pending_.push_back(id);
    }

    const Graph& graph_;
    std::vector<std::uint8_t> out_;
    std::deque<std::int32_t> pending_;
    std::set<std::int32_t> written_;
    std::set<std::int32_t> librariesWritten_;
    // Maps each class layout to the id of the first object written with it.
    std::map<ClassKey, std::int32_t> metadata_;
    bool ok_ = true;
    std::string problem_;
};

}  // namespace

Result<std::vector<std::uint8_t>> WriteGraph(const Graph& graph) { return Writer(graph).Run(); }

}  // namespace qb::nrbf
