#pragma once
// The benchmarks' one reading of the process's peak resident memory.
#include <sys/resource.h>

namespace qb::bench {

// Megabytes (MiB) of the most resident memory the process has had so far.
inline double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace qb::bench
