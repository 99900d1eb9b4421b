#pragma once
// Paths that come from data (scene fields, resource paths, font names, controller names) name files
// inside one of the game's own folders. Whatever the data says, the file opened stays inside that folder:
// absolute paths, ".." steps and NUL bytes are refused with an error that quotes the path.
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace qb {

// Checks a relative path from data: it succeeds when the path stays inside its folder.
[[nodiscard]] Status CheckDataPath(std::string_view relative);

// `folder` joined with `relative` once CheckDataPath accepts it.
[[nodiscard]] Result<std::string> PathInside(const std::string& folder, std::string_view relative);

}  // namespace qb
