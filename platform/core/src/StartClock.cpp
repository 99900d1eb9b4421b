/*
 * Measures time since startup on the steady clock, which wall clock changes don't affect, and logs
 * each named milestone once with both times.
 */
#include "platform/core/StartClock.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <set>

#include "platform/core/Log.h"

namespace qb {
namespace {
// Set during static initialization, so "start" means that moment, not the entry to main.
const std::chrono::steady_clock::time_point gStarted = std::chrono::steady_clock::now();
}  // namespace

double MillisecondsSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gStarted).count();
}

std::int64_t WallClockMicroseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

void LogMilestone(std::string_view what) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> logged;
    {
        // Held only for the check and insert, so formatting and logging run outside the lock.
        const std::lock_guard lock(mutex);
        if (logged.contains(what)) return;
        logged.emplace(what);
    }
    char text[96];
    std::snprintf(text, sizeof text, ": %.1f ms after start (wall %lld us)", MillisecondsSinceStart(),
                  static_cast<long long>(WallClockMicroseconds()));
    Log(std::string(what) + text);
}

}  // namespace qb
