#include "platform/gfx/ImageWriter.h"

#include "platform/core/Background.h"

namespace qb {

std::shared_ptr<PngWrite> SavePngInBackground(Bitmap image, std::string path) {
    auto write = std::make_shared<PngWrite>();
    write->path_ = path;
    write->result_ = RunInBackground([image = std::move(image), path = std::move(path)] { return SavePng(image, path); });
    return write;
}

}  // namespace qb
