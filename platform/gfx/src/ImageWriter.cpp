/*
 * Encodes pictures to PNG on a background task and hands back a shared PngWrite that later reports
 * the outcome. A picture may also arrive in bands from the top, which Add stacks into one bitmap
 * and Finish moves into a write, so Finish is for one call.
 */
#include "platform/gfx/ImageWriter.h"

#include <cstring>

#include "platform/core/Background.h"

namespace qb {

std::shared_ptr<PngWrite> SavePngInBackground(Bitmap image, std::string path) {
    auto write = std::make_shared<PngWrite>();
    write->path_ = path;
    write->result_ = RunInBackground([image = std::move(image), path = std::move(path)] { return SavePng(image, path); });
    return write;
}

PngBands::PngBands(int width, int height, std::string path)
    : width_(width), height_(height), path_(std::move(path)), whole_(width, height) {}

PngBands::~PngBands() = default;

void PngBands::Add(const Bitmap& band) {
    // A band must fit the rows still free: with height 100 and 80 rows in, one of 30 is refused.
    // The failure sticks, and Finish then passes on an empty bitmap.
    if (band.width != width_ || band.height > height_ - rows_) {
        failed_ = true;
        return;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    std::memcpy(whole_.rgba.data() + static_cast<std::size_t>(rows_) * rowBytes, band.rgba.data(), band.rgba.size());
    rows_ += band.height;
}

std::shared_ptr<PngWrite> PngBands::Finish() {
    if (failed_ || rows_ != height_) return SavePngInBackground({}, path_);
    return SavePngInBackground(std::move(whole_), path_);
}

// The desktop's window has no page canvas: captures read the frame.
std::shared_ptr<PngWrite> SavePageBlockAfterPresent(int, int, int, int, std::string) { return nullptr; }
void TakePresentedBlocks() {}

}  // namespace qb
