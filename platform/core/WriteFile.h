#pragma once
// Whole-file writes, beside the reads in ReadFile.h: every file the game writes whole (Data.dat, the
// result screenshot, the raster cache and its lists) goes through WriteFile.
//
// The bytes go to a temporary file in the same folder, under a name no other writer uses (the process and
// a counter), which is then renamed over the target. A reader sees the old file or the new one, never half
// of either; a write that fails anywhere (a full disk, a file size limit, a failing close) leaves the old
// file as it was, removes its temporary file and says what failed, with the path.
// Durability::Flushed also flushes the file and then its folder to disk before returning, so that after a
// crash or a power cut the target holds the old bytes or the new ones. Durability::Quick leaves the flush
// to the system: for what can be made again (the raster cache) or is only a copy (the result picture).
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace qb {

enum class Durability { Flushed, Quick };

[[nodiscard]] Status WriteFile(const std::string& path, std::span<const std::uint8_t> bytes,
                               Durability durability = Durability::Flushed);
// The same, for a file made of parts written one after the other (a header, then pixels held elsewhere).
[[nodiscard]] Status WriteFile(const std::string& path, std::initializer_list<std::span<const std::uint8_t>> parts,
                               Durability durability = Durability::Flushed);
[[nodiscard]] Status WriteText(const std::string& path, std::string_view text,
                               Durability durability = Durability::Flushed);

// Data.dat's own write: opens the file for reading and writing without truncating it (creating it when
// missing), writes the bytes from offset 0 and flushes. Bytes past the new end stay as they were, as a
// reader of Data.dat expects.
[[nodiscard]] Status WriteFileInPlace(const std::string& path, std::span<const std::uint8_t> bytes);

// False where what is written into the folder holding `path` lasts for this run only: a browser that
// keeps nothing for the page (some private windows, a full quota). Durable writes there still change the
// file the game reads back, but they are no success.
bool FolderKeepsWrites(const std::string& path);

}  // namespace qb
