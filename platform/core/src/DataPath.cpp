#include "platform/core/DataPath.h"

#include <algorithm>

namespace qb {

std::string CheckDataPath(std::string_view relative) {
    const std::string quoted = "\"" + std::string(relative.substr(0, relative.find('\0'))) + "\"";
    if (relative.empty()) return "an empty path";
    if (relative.find('\0') != std::string_view::npos) return "a path with a NUL byte: " + quoted;
    if (relative.front() == '/') return "an absolute path, outside the game's folders: " + quoted;
    std::size_t start = 0;
    while (start <= relative.size()) {
        const std::size_t slash = std::min(relative.find('/', start), relative.size());
        if (relative.substr(start, slash - start) == "..") return "a path that leaves the game's folders: " + quoted;
        start = slash + 1;
    }
    return {};
}

Result<std::string> PathInside(const std::string& folder, std::string_view relative) {
    if (auto why = CheckDataPath(relative); !why.empty()) return Error{why};
    return folder + "/" + std::string(relative);
}

}  // namespace qb
