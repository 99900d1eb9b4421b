#include "platform/store/Folders.h"

#include <cstdlib>

namespace qb {

std::string DefaultCacheFolder() {
    // getenv is read once at start-up on the game thread; nothing in the game sets the environment.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/') {
        return JoinPath(xdg, "quillabee");
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return JoinPath(JoinPath(home, ".cache"), "quillabee");
    }
    return "cache";
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    std::string joined(folder);
    if (joined.back() != '/') joined += '/';
    joined += name;
    return joined;
}

bool IsUrl(std::string_view path) { return path.find("://") != std::string_view::npos; }

}  // namespace qb
