#pragma once
// Writing a PNG on a worker thread, so that encoding a full-screen capture does not hold up a frame.
// The file is written beside its final name and renamed into place, so a reader never sees half a
// picture. A routine waits on the write with WaitUntilDone and then asks whether it succeeded; the
// worker touches nothing but the bitmap it was given and the file.
#include <future>
#include <memory>
#include <string>

#include "platform/gfx/Bitmap.h"

namespace qb {

class PngWrite {
public:
    bool IsDone() const;
    // Once done: whether the file is in place (a failure is logged with the path).
    bool Succeeded() const;
    const std::string& path() const { return path_; }

private:
    friend std::shared_ptr<PngWrite> SavePngInBackground(Bitmap image, std::string path);
    std::string path_;
    mutable std::future<bool> result_;
    mutable bool known_ = false;
    mutable bool ok_ = false;
};

[[nodiscard]] std::shared_ptr<PngWrite> SavePngInBackground(Bitmap image, std::string path);

// The same write on the calling thread: through a temporary file renamed into place.
[[nodiscard]] bool SavePngReplacing(const Bitmap& image, const std::string& path);

}  // namespace qb
