#pragma once
// Whole-file reads: every file the game reads (scenes, controllers, settings, scripts, sounds, images)
// comes through here, so that a folder, a FIFO or device in a file's place, a missing file, a name with
// a NUL byte or an oversized file is an error with the path in it, never an exception or a wait.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace qb {

// Files larger than this are refused by the readers: nothing the game reads comes near it.
constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;

[[nodiscard]] Result<std::vector<std::uint8_t>> ReadBytes(const std::string& path);
// The file as UTF-8 text; a leading byte order mark is dropped. Bytes are not otherwise checked.
[[nodiscard]] Result<std::string> ReadText(const std::string& path);

}  // namespace qb
