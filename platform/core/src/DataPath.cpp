/*
 * Checks by text alone that a relative path stays below a folder, then joins the two. The file
 * system is not consulted, so links are not resolved.
 */
#include "platform/core/DataPath.h"

#include <algorithm>

namespace qb {

Status CheckDataPath(std::string_view relative) {
    const std::string quoted = "\"" + std::string(relative.substr(0, relative.find('\0'))) + "\"";
    if (relative.empty()) return Error{"an empty path"};
    if (relative.find('\0') != std::string_view::npos) return Error{"a path with a NUL byte: " + quoted};
    if (relative.front() == '/') return Error{"an absolute path, outside the game's folders: " + quoted};
    std::size_t start = 0;
    // The <= lets the last part be checked as well. Whole parts are compared, so "a/.." is refused
    // while "a..b" passes.
    while (start <= relative.size()) {
        const std::size_t slash = std::min(relative.find('/', start), relative.size());
        if (relative.substr(start, slash - start) == "..")
            return Error{"a path that leaves the game's folders: " + quoted};
        start = slash + 1;
    }
    return {};
}

Result<std::string> PathInside(const std::string& folder, std::string_view relative) {
    if (auto checked = CheckDataPath(relative); !checked) return checked.GetError();
    return folder + "/" + std::string(relative);
}

}  // namespace qb
