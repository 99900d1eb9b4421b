#pragma once
// Crash-safe whole-file writes (the readers are in platform/core/ReadFile.h).
//
// WriteFileAtomic writes a temporary file in the same folder, flushes it to disk and renames it over the
// target, then flushes the folder: after a crash the target holds the old bytes or the new ones, never a
// mix. A failed write leaves the old file untouched and removes its temporary file.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ReadFile.h"
#include "platform/store/Result.h"

namespace qb {

[[nodiscard]] Status WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes);
[[nodiscard]] Status WriteTextAtomic(const std::string& path, std::string_view text);

// Opens the file for reading and writing without truncating it (creating it when missing), writes the bytes
// from offset 0 and flushes. Bytes past the new end stay as they were, as a reader of Data.dat expects.
[[nodiscard]] Status WriteFileInPlace(const std::string& path, std::span<const std::uint8_t> bytes);

bool FileExists(const std::string& path);

}  // namespace qb
