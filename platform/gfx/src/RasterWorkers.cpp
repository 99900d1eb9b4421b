/*
 * Threads share one locked queue of callables, each run again and again until it returns false.
 * Queue adds a piece and wakes a thread; Loop on the threads and RunOne on a caller's thread take
 * from the front. The destructor lets the queue drain before joining.
 */
#include "platform/gfx/src/RasterWorkers.h"

#include <algorithm>

namespace qb {

RasterWorkers::RasterWorkers(int threads) {
    if (threads <= 0) {
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        // 8 cores give 7, cut to 4; an unknown count of 0 gives -1, raised to 1.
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

void RasterWorkers::Queue(std::function<bool()> work, bool urgent) {
    // Counted before the piece can be taken, so a quick worker's decrement never brings the count
    // below zero.
    outstanding_.fetch_add(1, std::memory_order_acq_rel);
    {
        std::lock_guard lock(mutex_);
        if (urgent) queue_.push_front(std::move(work));
        else queue_.push_back(std::move(work));
    }
    wake_.notify_one();
}

bool RasterWorkers::RunOne() {
    std::function<bool()> work;
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return false;
        work = std::move(queue_.front());
        queue_.pop_front();
    }
    // Run without the lock, so the work may itself queue more. A job's step also returns false
    // when another thread holds the job, which ends this turn.
    while (work()) {
    }
    outstanding_.fetch_sub(1, std::memory_order_acq_rel);
    return true;
}

RasterSlices RasterWorkers::TakeSlices() { return {}; }  // the workers are threads: no slices

void RasterWorkers::Loop() {
    for (;;) {
        std::function<bool()> work;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Queued writes still finish at shutdown, so that a raster made is not made again next start.
            if (queue_.empty()) return;
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        while (work()) {  // a job's steps one after another
        }
        outstanding_.fetch_sub(1, std::memory_order_acq_rel);
    }
}

}  // namespace qb
