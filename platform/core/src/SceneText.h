#pragma once
// The scene file's text to its tree, with the library's message where the text is not JSON.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"

namespace qb {

[[nodiscard]] Result<nlohmann::json> ParseSceneText(const std::string& path, const std::string& text);

}  // namespace qb
