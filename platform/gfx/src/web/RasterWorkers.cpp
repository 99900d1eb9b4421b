// The browser build's raster workers: no threads. Queued work runs in slices of a few milliseconds
// between the browser's frames (a zero-delay timer after each frame's work), a step at a time (a band
// of a large raster's rows), so a burst of rasters or one large raster never makes one long frame; a
// frame that needs a picture at once runs its job itself (RasterJob::Wait).
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <utility>

#include "platform/gfx/src/RasterWorkers.h"

namespace qb {
namespace {

constexpr double kSliceMilliseconds = 4;

}  // namespace

RasterWorkers::RasterWorkers(int) {}

RasterWorkers::~RasterWorkers() {
    if (sliceTimer_ != 0) emscripten_clear_timeout(sliceTimer_);
    // Queued writes still finish, so that a raster made is not made again at the next visit.
    while (RunOne()) {
    }
}

void RasterWorkers::Queue(std::function<bool()> work, bool urgent) {
    outstanding_.fetch_add(1, std::memory_order_acq_rel);
    if (urgent) queue_.push_front(std::move(work));
    else queue_.push_back(std::move(work));
    ScheduleSlice();
}

void RasterWorkers::ScheduleSlice() {
    if (sliceTimer_ != 0) return;
    sliceTimer_ = emscripten_set_timeout(
        [](void* self) {
            auto& workers = *static_cast<RasterWorkers*>(self);
            workers.sliceTimer_ = 0;
            workers.Loop();
        },
        0, this);
}

// One step: a job with steps left stays first, so that the slice after goes on with it.
bool RasterWorkers::RunOne() {
    if (queue_.empty()) return false;
    std::function<bool()> work = std::move(queue_.front());
    queue_.pop_front();
    if (work()) queue_.push_front(std::move(work));
    else outstanding_.fetch_sub(1, std::memory_order_acq_rel);
    return true;
}

// One slice: work until the slice's time is spent, then the browser gets its turn again.
void RasterWorkers::Loop() {
    const double start = emscripten_get_now();
    while (emscripten_get_now() - start < kSliceMilliseconds && RunOne()) {
    }
    const double took = emscripten_get_now() - start;
    ++slices_.count;
    slices_.totalMs += took;
    slices_.longestMs = std::max(slices_.longestMs, took);
    if (!queue_.empty()) ScheduleSlice();
}

RasterSlices RasterWorkers::TakeSlices() { return std::exchange(slices_, {}); }

}  // namespace qb
