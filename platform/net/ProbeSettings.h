#pragma once
// Where the game checks that the device is online: one GET of a public page. The address is a
// setting (assets/settings.json, or --probe-url), never a constant in code.
#include <memory>
#include <string>

namespace qb {

class WebRequest;

struct ProbeSettings {
    std::string url;
    // The launch scene's probe while its answer is still to be stored: the game scene takes it over
    // when the launch scene is gone before the answer came.
    std::shared_ptr<WebRequest> launchProbe;
};

}  // namespace qb
