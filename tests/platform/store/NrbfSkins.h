#pragma once
#include <filesystem>
// The custom skin list as the reference streams hold it, shared by the serializer tests.
#include <string>
#include <vector>

#include "platform/store/Files.h"
#include "platform/store/NrbfList.h"

namespace qb::test {

struct SkinRecord {
    int faceId, hairsId, eyesId, eyesbrowId, accessoriesId, accessoriesType;
    float eyesSize, eyesbrowSize;
    bool operator==(const SkinRecord&) const = default;
};

inline nrbf::ListLayout SkinLayout() {
    using nrbf::Member;
    using nrbf::PrimitiveType;
    using nrbf::TypeInfo;
    const auto i32 = TypeInfo::OfPrimitive(PrimitiveType::Int32);
    const auto f32 = TypeInfo::OfPrimitive(PrimitiveType::Single);
    return {"Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
            "CreateSkin+SkinDataSerializable",
            {Member{"faceId", i32}, Member{"hairsId", i32}, Member{"eyesId", i32}, Member{"eyesbrowId", i32},
             Member{"accessoriesId", i32}, Member{"accessoriesType", i32}, Member{"eyesSize", f32},
             Member{"eyesbrowSize", f32}}};
}

inline nrbf::Record ToRecord(const SkinRecord& s) {
    using nrbf::Primitive;
    return {Primitive::OfInt32(s.faceId),        Primitive::OfInt32(s.hairsId),
            Primitive::OfInt32(s.eyesId),        Primitive::OfInt32(s.eyesbrowId),
            Primitive::OfInt32(s.accessoriesId), Primitive::OfInt32(s.accessoriesType),
            Primitive::OfSingle(s.eyesSize),     Primitive::OfSingle(s.eyesbrowSize)};
}

inline std::vector<nrbf::Record> ToRecords(const std::vector<SkinRecord>& skins) {
    std::vector<nrbf::Record> records;
    for (const SkinRecord& s : skins) records.push_back(ToRecord(s));
    return records;
}

// The records of each reference file, by the formulas its README gives.
inline std::vector<SkinRecord> ReferenceSkins(const std::string& file) {
    std::vector<SkinRecord> skins;
    if (file == "one.dat") skins.push_back({3, -1, 2, 5, 7, 0, 0.85f, 1.25f});
    if (file == "five.dat") {
        for (int k = 0; k < 5; ++k) {
            skins.push_back({k, 10 + k, k % 3, k % 2 == 1 ? -1 : k, k == 4 ? -1 : k, k % 5,
                             0.5f + 0.1f * static_cast<float>(k), k == 1 ? 0.0f : 1.0f});
        }
    }
    const int extra = file == "extra-two.dat" ? 2 : file == "extra-three.dat" ? 3 : 0;
    for (int k = 0; k < extra; ++k) {
        skins.push_back({k, k, k, k, k, k % 5, 0.25f * static_cast<float>(k), 0.5f * static_cast<float>(k)});
    }
    return skins;
}

// Files written by a real serializer of the format (Mono's BinaryFormatter), kept in the test data so
// that every clone runs these tests; tests/data/nrbf/README.md says how each was made.
inline std::string ReferencePath(const std::string& file) {
    return std::string(QB_SOURCE_DIR) + "/tests/data/nrbf/" + file;
}

inline std::vector<std::uint8_t> ReferenceBytes(const std::string& file) {
    auto bytes = ReadBytes(ReferencePath(file));
    return bytes ? std::move(bytes).Value() : std::vector<std::uint8_t>{};
}

}  // namespace qb::test
