/*
 * Calls fsync on the folder that holds a path, and gives up silently if that folder cannot be
 * opened.
 */
#include "platform/core/src/FolderFlush.h"

#include <fcntl.h>
#include <unistd.h>

namespace qb {

bool FolderKeepsWrites(const std::string&) { return true; }

void FlushFolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // "a.txt" gives ".", "/a.txt" gives "/" and "d/a.txt" gives "d".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace qb
