#pragma once
// Where the game checks that the device is online: one GET of a public page. The address is a
// setting (assets/settings.json, or --probe-url), never a constant in code.
#include <string>

namespace qb {

struct ProbeSettings {
    std::string url;
};

}  // namespace qb
