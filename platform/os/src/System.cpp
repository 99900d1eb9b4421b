/*
 * Describes the system from uname's name and kernel release, or as plain "Linux" if uname fails.
 */
#include "platform/os/System.h"

#include <sys/utsname.h>

namespace qb {

DesktopSystem::DesktopSystem() {
    utsname name{};
    if (::uname(&name) == 0) {
        description_ = std::string(name.sysname) + " " + name.release;
    } else {
        description_ = "Linux";
    }
}

}  // namespace qb
