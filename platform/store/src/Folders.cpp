/*
 * Builds cache and file paths as plain strings. The default cache folder comes from the
 * environment with a relative fallback, and the URL helpers turn a file URL into a local path.
 */
#include "platform/store/Folders.h"

#include <cstdlib>

namespace qb {

std::string DefaultCacheFolder() {
    // getenv is read once at start-up on the game thread; nothing in the game sets the environment.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/') {
        // A relative or empty XDG_CACHE_HOME fails the test above and falls through to HOME.
        return JoinPath(xdg, "quillabee");
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return JoinPath(JoinPath(home, ".cache"), "quillabee");
    }
    return "cache";
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    // With no folder the name comes back untouched, so a leading slash survives only here.
    if (folder.empty()) return std::string(name);
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    std::string joined(folder);
    if (joined.back() != '/') joined += '/';
    joined += name;
    return joined;
}

bool IsUrl(std::string_view path) { return path.find("://") != std::string_view::npos; }

std::string FileUrlPath(std::string_view url) {
    constexpr std::string_view kScheme = "file://";
    if (!url.starts_with(kScheme)) return {};
    url.remove_prefix(kScheme.size());
    if (url.starts_with("localhost/")) url.remove_prefix(9);
    auto hex = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10 : -1;
    };
    std::string path;
    for (std::size_t i = 0; i < url.size(); ++i) {
        // A percent sign without two hex digits after it is copied literally.
        if (url[i] == '%' && i + 2 < url.size() && hex(url[i + 1]) >= 0 && hex(url[i + 2]) >= 0) {
            path += static_cast<char>(hex(url[i + 1]) * 16 + hex(url[i + 2]));
            i += 2;
        } else {
            path += url[i];
        }
    }
    return path;
}

}  // namespace qb
