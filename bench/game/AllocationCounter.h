#pragma once
// Counts heap allocations made through operator new anywhere in the process (every thread). The
// benchmark binary that links AllocationCounter.cpp replaces the global operators; reading the
// count before and after a frame gives that frame's allocations.
#include <cstdint>

namespace qb::bench {

struct AllocationCount {
    std::uint64_t calls = 0;
    std::uint64_t bytes = 0;
};

AllocationCount Allocations();

}  // namespace qb::bench
