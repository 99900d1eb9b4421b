#include "platform/gfx/src/RasterWorkers.h"

namespace qb {

void RasterJob::Run() {
    int queued = kQueued;
    if (!state_.compare_exchange_strong(queued, kRunning, std::memory_order_acq_rel)) return;
    if (!cancelled_.load(std::memory_order_relaxed)) result_ = work_(readBack_);
    work_ = nullptr;  // whatever the work held (the SVG text) goes with it
    {
        std::lock_guard lock(mutex_);
        state_.store(kDone, std::memory_order_release);
    }
    finished_.notify_all();
}

void RasterJob::Wait() {
    if (done()) return;
    cancelled_.store(false, std::memory_order_relaxed);
    Run();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return done(); });
}

std::shared_ptr<RasterJob> RasterWorkers::Submit(std::function<std::shared_ptr<RasterResult>(bool&)> work, bool urgent) {
    auto job = std::make_shared<RasterJob>(std::move(work));
    // The queue holds its own reference: a job given up by the loop still finishes (or is skipped).
    Post([job] { job->Run(); }, urgent);
    return job;
}

void RasterWorkers::Hurry(const std::shared_ptr<RasterJob>& job) {
    if (job->state_.load(std::memory_order_acquire) != RasterJob::kQueued || job->hurried_.exchange(true)) return;
    job->cancelled_.store(false, std::memory_order_relaxed);  // somebody wants it after all
    // A second turn at the front; whichever turn comes first runs it, the other finds it taken.
    Post([job] { job->Run(); }, /*urgent=*/true);
}

}  // namespace qb
