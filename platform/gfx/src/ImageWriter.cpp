#include "platform/gfx/ImageWriter.h"

#include <chrono>
#include <filesystem>

#include "platform/core/Log.h"

namespace qb {

bool SavePngReplacing(const Bitmap& image, const std::string& path) {
    const std::string temporary = path + ".part";
    if (!SavePng(image, temporary)) return false;
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        Log("SavePng: cannot move " + temporary + " to " + path + ": " + error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

std::shared_ptr<PngWrite> SavePngInBackground(Bitmap image, std::string path) {
    auto write = std::make_shared<PngWrite>();
    write->path_ = path;
    write->result_ = std::async(std::launch::async, [image = std::move(image), path = std::move(path)] {
        return SavePngReplacing(image, path);
    });
    return write;
}

bool PngWrite::IsDone() const {
    if (known_) return true;
    return result_.valid() && result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool PngWrite::Succeeded() const {
    if (!known_ && result_.valid()) {
        ok_ = result_.get();
        known_ = true;
    }
    return ok_;
}

}  // namespace qb
