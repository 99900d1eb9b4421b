#pragma once
// A few threads that rasterise vector sprites (and read and write their kept rasters) away from the
// game loop. The loop hands in a job and keeps its handle; it looks at `done()` once per frame, or
// waits for it where a frame must not go without the picture (headless runs). Only the pool and the
// job's own handshake lock; the loop never blocks except in Wait.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/RasterSlices.h"

namespace qb {

// What a raster job makes: the raster's RGBA rows and, for a renderer that keeps pixels, the same picture
// already as pre-multiplied words at the size it is drawn at (then the rows are left empty).
struct RasterResult {
    Bitmap rgba;
    std::vector<std::uint32_t> words;
    int wordsWidth = 0;
    int wordsHeight = 0;
    bool empty() const { return rgba.empty() && words.empty(); }
};

// A raster job's work, a step at a time: each call makes the next step (a band of rows of a large
// raster, or all of a small one) and returns true once `result` (and `readBack`, set when the raster
// was read back instead of made) is final. The browser's slices stop between steps; a thread runs
// them one after another.
using RasterSteps = std::function<bool(std::shared_ptr<RasterResult>& result, bool& readBack)>;

class RasterJob {
public:
    explicit RasterJob(RasterSteps steps) : steps_(std::move(steps)) {}

    bool done() const { return state_.load(std::memory_order_acquire) == kDone; }
    // The raster once done(): null or empty when the picture could not be made.
    std::shared_ptr<RasterResult> TakeResult() { return std::move(result_); }
    bool readBack() const { return readBack_; }
    // A job nobody waits for any more is skipped if it has not started, and stops at its next step if it has.
    void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    // Until done; a job no worker is running right now (not started, or between two steps in the
    // browser) is run to its end right here instead of waiting for its turn.
    void Wait();
    // Makes the next step when nobody else is making one; true when this made one and more are left.
    bool Step();

private:
    friend class RasterWorkers;
    // Paused: started, between two steps; Running: somebody is making a step.
    static constexpr int kQueued = 0, kPaused = 1, kRunning = 2, kDone = 3;
    void Run();  // every step left, by whoever claims it first
    void Finish();
    RasterSteps steps_;
    std::shared_ptr<RasterResult> result_;
    bool readBack_ = false;
    std::atomic<int> state_{kQueued};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> hurried_{false};
    std::mutex mutex_;
    std::condition_variable changed_;  // a step ended
};

class RasterWorkers {
public:
    // `threads` 0: min(4, cores - 1), at least one.
    explicit RasterWorkers(int threads = 0);
    ~RasterWorkers();
    RasterWorkers(const RasterWorkers&) = delete;
    RasterWorkers& operator=(const RasterWorkers&) = delete;

    // `urgent`: ahead of the queue (a frame is about to wait for it), else behind it (work ahead of time).
    std::shared_ptr<RasterJob> Submit(RasterSteps steps, bool urgent = false);
    // A job made in one step.
    std::shared_ptr<RasterJob> Submit(std::function<std::shared_ptr<RasterResult>(bool& readBack)> work,
                                      bool urgent = false);
    // A job handed in behind the others goes to the front of the queue: a frame is waiting to show its
    // picture. A job started (and paused between steps in the browser) continues there. A job done is
    // left alone.
    void Hurry(const std::shared_ptr<RasterJob>& job);
    // Work with no result (a file written, old files removed).
    void Post(std::function<void()> work, bool urgent = false);
    // Runs the oldest queued piece of work on the calling thread; false when nothing was queued. A loop
    // that must wait for the workers helps them instead of only sleeping (the browser build has no
    // workers: its queue is run between frames and by whoever waits). Threads run a job's every step;
    // the browser build one step, the job staying first in the queue until its last.
    bool RunOne();
    // Jobs handed in and not finished yet.
    int outstanding() const { return outstanding_.load(std::memory_order_acquire); }
    int threadCount() const { return static_cast<int>(threads_.size()); }
    // The browser build's slices since the last call.
    RasterSlices TakeSlices();

private:
    void Loop();
    void Queue(std::function<bool()> work, bool urgent);
    void ScheduleSlice();  // the browser build's next slice of the queue
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    // Each piece returns true while it has steps left.
    std::deque<std::function<bool()>> queue_;
    std::atomic<int> outstanding_{0};
    [[maybe_unused]] bool stopping_ = false;  // the threads' (the browser build has none)
    [[maybe_unused]] int sliceTimer_ = 0;     // the browser build's next slice, 0 when none is due
    [[maybe_unused]] RasterSlices slices_;    // the browser build's, since TakeSlices
};

}  // namespace qb
