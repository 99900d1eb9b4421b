#pragma once
// Whole-file reads and crash-safe whole-file writes.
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

#include "platform/store/Result.h"

namespace qb {

// Files larger than this are refused by the readers: nothing the game reads comes near it.
constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;

[[nodiscard]] Result<std::vector<std::uint8_t>> ReadBytes(const std::string& path);
// The file as UTF-8 text; a leading byte order mark is dropped. Bytes are not otherwise checked.
[[nodiscard]] Result<std::string> ReadText(const std::string& path);

[[nodiscard]] Status WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes);
[[nodiscard]] Status WriteTextAtomic(const std::string& path, std::string_view text);

// Opens the file for reading and writing without truncating it (creating it when missing), writes the bytes
// from offset 0 and flushes. Bytes past the new end stay as they were, as a reader of Data.dat expects.
[[nodiscard]] Status WriteFileInPlace(const std::string& path, std::span<const std::uint8_t> bytes);

bool FileExists(const std::string& path);

}  // namespace qb
