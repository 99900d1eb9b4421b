#include "platform/store/SaveProblem.h"

#include <cerrno>

namespace qb {

SaveProblem SaveProblemOf(const Error& error) {
    switch (error.systemError) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:  // past the size the system lets a file grow to: no room, as far as the game can tell
            return SaveProblem::DiskFull;
        case EROFS:
        case EACCES:
        case EPERM: return SaveProblem::ReadOnly;
        default: return SaveProblem::Other;
    }
}

}  // namespace qb
