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
    friend class PngBands;
    friend std::shared_ptr<PngWrite> SavePageBlockAfterPresent(int x, int y, int width, int height, std::string path);
    std::string path_;
    mutable std::future<Status> result_;
    mutable bool known_ = false;
    mutable Status status_;
};

[[nodiscard]] std::shared_ptr<PngWrite> SavePngInBackground(Bitmap image, std::string path);

// The browser's window: a block of the page's canvas (its pixels, rows from the top) written as a PNG
// once the frame being drawn is in the canvas, at the end of the window's next present. The frame is not
// read in wasm at all: the page copies the block from its own canvas. Null elsewhere (the caller reads
// the frame itself).
[[nodiscard]] std::shared_ptr<PngWrite> SavePageBlockAfterPresent(int x, int y, int width, int height, std::string path);
// The window's present is over: the blocks asked for since the last one are taken from the page now.
void TakePresentedBlocks();

// A PNG handed over in bands of rows from the top, for a picture best not held whole a second time (a
// full-screen capture at a phone's pixel density): in the browser each band goes into the page's
// encoder as it comes; elsewhere the bands are gathered and written as SavePngInBackground writes.
class PngBands {
public:
    PngBands(int width, int height, std::string path);
    ~PngBands();
    PngBands(const PngBands&) = delete;
    PngBands& operator=(const PngBands&) = delete;
    // The next band.height rows; band.width is the picture's width.
    void Add(const Bitmap& band);
    // Once every row is in (a picture with rows missing or of another width fails, naming the path).
    [[nodiscard]] std::shared_ptr<PngWrite> Finish();

private:
    int width_;
    int height_;
    int rows_ = 0;  // handed over so far
    bool failed_ = false;
    std::string path_;
    Bitmap whole_;  // the rows gathered (not in the browser)
    int page_ = 0;  // the page's encoder (in the browser)
};

}  // namespace qb
