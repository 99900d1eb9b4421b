/*
 * Turns skin records into the bytes of an NRBF list and back, and keeps them in a file. Save
 * encodes and then writes; Load reads and then decodes, and fails as a whole on the first bad
 * record. Salvage is the lenient way to read: it returns what can still be made out of damaged
 * bytes. SetAside renames a file so that its path is free again. Writing and reading share one set
 * of member names, and failures come back as values.
 */
#include "skins/SkinFile.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/ReadFile.h"
#include "platform/core/WriteFile.h"
#include "platform/store/NrbfList.h"
#include "platform/store/NrbfReader.h"
#include "platform/store/NrbfWriter.h"

namespace qb::skinfile {
namespace {

using nrbf::Primitive;
using nrbf::PrimitiveType;

// The order matters: DecodeRecord fills the fields of Record by position in these two lists,
// integers first, then floats.
constexpr const char* kIntMembers[] = {"faceId", "hairsId", "eyesId", "eyesbrowId", "accessoriesId", "accessoriesType"};
constexpr const char* kFloatMembers[] = {"eyesSize", "eyesbrowSize"};

// The members are described in the same order in which Encode lists its values.
nrbf::ListLayout Layout() {
    nrbf::ListLayout layout{kLibraryName, kRecordClass, {}};
    for (const char* name : kIntMembers)
        layout.members.push_back({name, nrbf::TypeInfo::OfPrimitive(PrimitiveType::Int32)});
    for (const char* name : kFloatMembers)
        layout.members.push_back({name, nrbf::TypeInfo::OfPrimitive(PrimitiveType::Single)});
    return layout;
}

// Milliseconds since the clock's epoch, so files set aside at different moments get different
// names.
std::string TimeStamp() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// Finds members by name and type, so their order in the file does not matter. `k` counts from 0
// and serves only the error text.
Result<Record> DecodeRecord(const nrbf::ClassObject& object, std::size_t k) {
    std::int32_t ints[6] = {};
    float floats[2] = {};
    for (std::size_t m = 0; m < 6; ++m) {
        const Primitive* p = nrbf::FindPrimitive(object, kIntMembers[m], PrimitiveType::Int32);
        if (p == nullptr)
            return Error{"record " + std::to_string(k) + " (" + object.name + ") has no Int32 member " + kIntMembers[m]};
        ints[m] = p->AsInt32();
    }
    for (std::size_t m = 0; m < 2; ++m) {
        const Primitive* p = nrbf::FindPrimitive(object, kFloatMembers[m], PrimitiveType::Single);
        if (p == nullptr)
            return Error{"record " + std::to_string(k) + " (" + object.name + ") has no Single member " +
                         kFloatMembers[m]};
        floats[m] = p->AsSingle();
    }
    return Record{ints[0], ints[1], ints[2], ints[3], ints[4], ints[5], floats[0], floats[1]};
}

}  // namespace

Result<std::vector<std::uint8_t>> Encode(const std::vector<Record>& records) {
    std::vector<nrbf::Record> values;
    values.reserve(records.size());
    for (const Record& r : records) {
        // One value for each member of Layout, in its order; a new member needs a change in both
        // places and in DecodeRecord.
        values.push_back({Primitive::OfInt32(r.faceId), Primitive::OfInt32(r.hairsId), Primitive::OfInt32(r.eyesId),
                          Primitive::OfInt32(r.eyesbrowId), Primitive::OfInt32(r.accessoriesId),
                          Primitive::OfInt32(r.accessoriesType), Primitive::OfSingle(r.eyesSize),
                          Primitive::OfSingle(r.eyesbrowSize)});
    }
    return nrbf::WriteGraph(nrbf::BuildList(Layout(), values));
}

// All or nothing: an error in the graph, the list or a single record gives an error and no
// records.
Result<std::vector<Record>> Decode(std::span<const std::uint8_t> bytes) {
    auto graph = nrbf::ReadGraph(bytes);
    if (!graph) return graph.GetError();
    auto list = nrbf::ReadList(graph.Value());
    if (!list) return list.GetError();
    std::vector<Record> records;
    records.reserve(list.Value().size());
    for (std::size_t k = 0; k < list.Value().size(); ++k) {
        auto record = DecodeRecord(*list.Value()[k], k);
        if (!record) return record.GetError();
        records.push_back(record.Value());
    }
    return records;
}

// Reads up to the first fault in the graph. Records that lack a member are skipped while later
// ones are still tried; if no list can be found, the result is empty, not an error.
std::vector<Record> Salvage(std::span<const std::uint8_t> bytes) {
    const nrbf::PartialGraph partial = nrbf::ReadGraphUntilFault(bytes);
    auto list = nrbf::ReadListPrefix(partial.graph);
    std::vector<Record> records;
    if (!list) return records;
    for (std::size_t k = 0; k < list.Value().size(); ++k) {
        if (auto record = DecodeRecord(*list.Value()[k], k)) records.push_back(record.Value());
    }
    return records;
}

// Encoding is complete before the file is touched, so an encoding error leaves the old file as it
// was.
Status Save(const std::string& path, const std::vector<Record>& records) {
    auto bytes = Encode(records);
    if (!bytes) return bytes.GetError();
    return WriteFile(path, bytes.Value());
}

Result<std::vector<Record>> Load(const std::string& path) {
    auto bytes = ReadBytes(path);
    if (!bytes) return bytes.GetError();
    auto records = Decode(bytes.Value());
    if (!records) {
        Error error = records.GetError();
        // The offset is added to the text because it helps to find the damage in the file; errors
        // without a position stay as they are.
        if (error.offset != Error::kNoOffset) error.message += " (at byte " + std::to_string(error.offset) + ")";
        return error;
    }
    return records;
}

// Keeps the bytes under a new name beside the old one, such as `path` followed by
// ".broken-1700000000000". If it returns false, the rename failed.
bool SetAside(const std::string& path, const std::string& reason) {
    const std::string aside = path + ".broken-" + TimeStamp();
    std::error_code ec;
    // With an error code passed in, a failed rename is reported through `ec` and not as a
    // filesystem exception.
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        Log("skins: " + path + " " + reason + "; could not set it aside: " + ec.message());
        return false;
    }
    Log("skins: " + path + " " + reason + "; set aside as " + aside);
    return true;
}

}  // namespace qb::skinfile
