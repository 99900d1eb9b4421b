#include "platform/gfx/src/RasterWorkers.h"

#include <algorithm>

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

RasterWorkers::RasterWorkers(int threads) {
    if (threads <= 0) {
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        threads = std::clamp(cores - 1, 1, 4);
    }
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Loop(); });
}

RasterWorkers::~RasterWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

std::shared_ptr<RasterJob> RasterWorkers::Submit(std::function<std::shared_ptr<RasterResult>(bool&)> work, bool urgent) {
    auto job = std::make_shared<RasterJob>(std::move(work));
    // The queue holds its own reference: a job given up by the loop still finishes (or is skipped).
    Post([job] { job->Run(); }, urgent);
    return job;
}

void RasterWorkers::Post(std::function<void()> work, bool urgent) {
    outstanding_.fetch_add(1, std::memory_order_acq_rel);
    {
        std::lock_guard lock(mutex_);
        if (urgent) queue_.push_front(std::move(work));
        else queue_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void RasterWorkers::Loop() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Queued writes still finish at shutdown, so that a raster made is not made again next start.
            if (queue_.empty()) return;
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        work();
        outstanding_.fetch_sub(1, std::memory_order_acq_rel);
    }
}

}  // namespace qb
