#pragma once
// Writing a PNG on a worker thread, so that encoding a full-screen capture does not hold up a frame.
// The file goes through SavePng: written beside its final name and renamed into place, so a reader never
// sees half a picture and a failed write (a full disk) keeps the old one. A routine waits on the write
// with WaitUntilDone and then reads its status; the worker touches nothing but the bitmap it was given
// and the file.
#include <future>
#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/gfx/Bitmap.h"

namespace qb {

class PngWrite {
public:
    bool IsDone() const;
    // Once done: whether the file is in place, or what failed (with the path).
    const Status& status() const;
    const std::string& path() const { return path_; }

private:
    friend std::shared_ptr<PngWrite> SavePngInBackground(Bitmap image, std::string path);
    std::string path_;
    mutable std::future<Status> result_;
    mutable bool known_ = false;
    mutable Status status_;
};

[[nodiscard]] std::shared_ptr<PngWrite> SavePngInBackground(Bitmap image, std::string path);

}  // namespace qb
