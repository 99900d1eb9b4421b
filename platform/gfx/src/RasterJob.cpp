#include "platform/gfx/src/RasterWorkers.h"

namespace qb {

bool RasterJob::Step() {
    int state = state_.load(std::memory_order_acquire);
    do {
        if (state != kQueued && state != kPaused) return false;
    } while (!state_.compare_exchange_weak(state, kRunning, std::memory_order_acq_rel));
    // A job nobody wants any more stops here, between two steps.
    const bool finished = cancelled_.load(std::memory_order_relaxed) || steps_(result_, readBack_);
    if (finished) {
        Finish();
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        state_.store(kPaused, std::memory_order_release);
    }
    changed_.notify_all();
    return true;
}

void RasterJob::Finish() {
    steps_ = nullptr;  // whatever the work held (the SVG text, a half-made raster) goes with it
    {
        std::lock_guard lock(mutex_);
        state_.store(kDone, std::memory_order_release);
    }
    changed_.notify_all();
}

void RasterJob::Run() {
    while (Step()) {
    }
}

void RasterJob::Wait() {
    if (done()) return;
    cancelled_.store(false, std::memory_order_relaxed);
    for (;;) {
        Run();
        // Somebody else is making a step: its end is waited for, then the job is done or free to claim.
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return state_.load(std::memory_order_acquire) != kRunning; });
        if (done()) return;
    }
}

std::shared_ptr<RasterJob> RasterWorkers::Submit(RasterSteps steps, bool urgent) {
    auto job = std::make_shared<RasterJob>(std::move(steps));
    // The queue holds its own reference: a job given up by the loop still finishes (or is skipped).
    Queue([job] { return job->Step(); }, urgent);
    return job;
}

std::shared_ptr<RasterJob> RasterWorkers::Submit(std::function<std::shared_ptr<RasterResult>(bool&)> work, bool urgent) {
    return Submit(RasterSteps([work = std::move(work)](std::shared_ptr<RasterResult>& result, bool& readBack) {
                      result = work(readBack);
                      return true;
                  }),
                  urgent);
}

void RasterWorkers::Hurry(const std::shared_ptr<RasterJob>& job) {
    const int state = job->state_.load(std::memory_order_acquire);
    if ((state != RasterJob::kQueued && state != RasterJob::kPaused) || job->hurried_.exchange(true)) return;
    job->cancelled_.store(false, std::memory_order_relaxed);  // somebody wants it after all
    // A second turn at the front; whichever turn comes first makes its steps, the other finds it taken
    // or done.
    Queue([job] { return job->Step(); }, /*urgent=*/true);
}

void RasterWorkers::Post(std::function<void()> work, bool urgent) {
    Queue(
        [work = std::move(work)] {
            work();
            return false;
        },
        urgent);
}

}  // namespace qb
