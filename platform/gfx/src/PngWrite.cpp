// What a PNG write reports, the same wherever the picture is encoded (a worker on the desktop, the
// page's canvas in the browser): the future is read once, and its status kept.
#include <chrono>

#include "platform/gfx/ImageWriter.h"

namespace qb {

bool PngWrite::IsDone() const {
    if (known_) return true;
    return result_.valid() && result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const Status& PngWrite::status() const {
    if (!known_ && result_.valid()) {
        status_ = result_.get();
        known_ = true;
    }
    return status_;
}

}  // namespace qb
