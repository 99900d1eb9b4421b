/*
 * Tests whether a path leads, through any symbolic links, to a regular file.
 */
#include "platform/store/Files.h"

#include <sys/stat.h>

namespace qb {

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace qb
