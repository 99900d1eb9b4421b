#pragma once
// Waiting on background work (a raster, a PNG write, a download, a scene parse, the sound device): one
// step at a time until a condition holds, bounded by wall-clock time so that a stuck worker fails the test
// instead of hanging it. The bound is generous for a loaded machine and is no assertion about speed.
#include <chrono>
#include <thread>

namespace qb::test {

constexpr std::chrono::milliseconds kWaitDeadline{20000};

// Runs `step` (a frame, a poll) until `done()` holds or `deadline` has passed, sleeping a moment between
// steps so that the workers get the processor; returns whether `done()` held.
template <class Step, class Done>
bool StepsUntil(Step&& step, Done&& done, std::chrono::milliseconds deadline = kWaitDeadline) {
    const auto giveUp = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= giveUp) return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace qb::test
