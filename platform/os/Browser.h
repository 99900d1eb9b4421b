#pragma once
// Opening a web address from a link in the documents in the system browser.
//
// Only http and https addresses are handed over. An address starting with "www." (as the link pattern finds
// it in the text) gets "http://" in front. Anything else is refused and logged: a document must not be able
// to open a local file or start an app through another scheme.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/ProcessLauncher.h"

namespace qb {

// The address to hand to the browser, or nothing when it is refused. Schemes and "www." match in any case;
// spaces and control characters are refused.
std::optional<std::string> BrowserAddress(std::string_view address);

class Browser {
public:
    virtual ~Browser() = default;
    // True when the address was handed over.
    virtual bool OpenUrl(std::string_view address) = 0;
};

// xdg-open with the address as its one argument.
class DesktopBrowser : public Browser {
public:
    explicit DesktopBrowser(ProcessLauncher& processLauncher) : launcher_(processLauncher) {}
    bool OpenUrl(std::string_view address) override;

    const std::vector<std::string>& Opened() const { return opened_; }
    // The automation console's `url-log`: a JSON array of the addresses handed over, oldest first.
    std::string UrlLog() const;

private:
    ProcessLauncher& launcher_;
    std::vector<std::string> opened_;
};

}  // namespace qb
