/*
 * Words a request's failure: a stored error first, else "HTTP 404" and the like.
 */
#include "platform/net/WebRequest.h"

namespace qb {

std::string WebRequest::Error() const {
    if (!error_.empty()) return error_;
    if (done_ && status_ >= 400) return "HTTP " + std::to_string(status_);
    return {};
}

}  // namespace qb
