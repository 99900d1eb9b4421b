#pragma once
// Data.dat: the custom skins as one [MS-NRBF] stream of a generic list of CreateSkin+SkinDataSerializable
// records, in the layout a .NET serializer writes for such a list (see platform/store/NrbfList.h), so
// that files move between this game and a .NET reader of the format.
//
// Reading finds the list by its structure and each record's members by name and type; it accepts any
// library name, _version, capacity and way of writing the empty slots, and ignores bytes after the end
// of the stream (an older, longer file rewritten in place leaves such a tail).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "skins/CreateSkin.h"

namespace qb::skinfile {

using Record = CreateSkin::SkinDataSerializable;

inline constexpr const char* kFileName = "Data.dat";
inline constexpr const char* kLibraryName = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr const char* kRecordClass = "CreateSkin+SkinDataSerializable";

[[nodiscard]] Result<std::vector<std::uint8_t>> Encode(const std::vector<Record>& records);
[[nodiscard]] Result<std::vector<Record>> Decode(std::span<const std::uint8_t> bytes);

// What a stream that Decode refuses still holds: every complete, readable record before the damage, in
// list order (a file cut short by its last byte keeps all but its last record). None when the damage
// reaches into the list's head.
std::vector<Record> Salvage(std::span<const std::uint8_t> bytes);

// Whole-file forms: Save writes a temporary file beside `path` and renames it into place, so a crash
// leaves the old file or the new one.
[[nodiscard]] Status Save(const std::string& path, const std::vector<Record>& records);
[[nodiscard]] Result<std::vector<Record>> Load(const std::string& path);

// Renames a damaged file to path + ".broken-" + a time stamp and logs it; true when it was moved.
bool SetAside(const std::string& path, const std::string& reason);

}  // namespace qb::skinfile
