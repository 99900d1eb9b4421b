#include "platform/net/WebRequest.h"

namespace qb {

std::string WebRequest::Error() const {
    if (!error.empty()) return error;
    if (done && status >= 400) return "HTTP " + std::to_string(status);
    return {};
}

}  // namespace qb
