#include "platform/gfx/ImageWriter.h"

#include <chrono>

#include "platform/core/Background.h"

namespace qb {

std::shared_ptr<PngWrite> SavePngInBackground(Bitmap image, std::string path) {
    auto write = std::make_shared<PngWrite>();
    write->path_ = path;
    write->result_ = RunInBackground([image = std::move(image), path = std::move(path)] { return SavePng(image, path); });
    return write;
}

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
