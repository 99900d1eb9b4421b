#include "platform/os/System.h"

#include <sys/utsname.h>

namespace qb {

DesktopSystem::DesktopSystem() {
    utsname name{};
    if (::uname(&name) == 0) {
        description = std::string(name.sysname) + " " + name.release;
    } else {
        description = "Linux";
    }
}

}  // namespace qb
