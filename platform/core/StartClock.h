#pragma once
// Start-up timing: how long after the process began a milestone was reached (the first picture on
// screen, the home screen drawn). The log lines carry the wall clock too, so that a benchmark that
// starts the game can measure from the moment it ran the program, dynamic loading included.
#include <cstdint>
#include <string>
#include <string_view>

namespace qb {

// Milliseconds since this process's static data was set up (just before main).
double MillisecondsSinceStart();

// Microseconds since the Unix epoch.
std::int64_t WallClockMicroseconds();

// Logs "<what>: <ms> ms after start (wall <us> us)" once per `what` for the life of the process.
void LogMilestone(std::string_view what);

}  // namespace qb
