/*
 * Replaces the process's global allocation operators so that each request through new adds to two
 * running totals. The new forms end in Allocate, which counts first and allocates second; the
 * throwing ones go through AllocateOrThrow, which turns null into bad_alloc. Allocations() returns
 * the totals so far, and a caller subtracts two readings. Deletes are not counted, so the figures
 * tell requests made, not memory in use.
 */
#include "bench/game/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace qb::bench {
namespace {

std::atomic<std::uint64_t> calls{0};
std::atomic<std::uint64_t> bytes{0};

// An alignment of 0 means no special demand and goes to malloc. bytes takes the size asked for,
// before rounding: 40 bytes at alignment 32 count as 40 but allocate 71 / 32 * 32 = 64.
void* Allocate(std::size_t size, std::size_t alignment) {
    calls.fetch_add(1, std::memory_order_relaxed);
    bytes.fetch_add(size, std::memory_order_relaxed);
    if (size == 0) size = 1;
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
    // aligned_alloc wants a size that is a multiple of the alignment.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
    if (void* p = Allocate(size, alignment)) return p;
    throw std::bad_alloc();
}

}  // namespace

// Two separate loads: while other threads allocate, the pair may not belong to the same instant.
AllocationCount Allocations() { return {calls.load(std::memory_order_relaxed), bytes.load(std::memory_order_relaxed)}; }

}  // namespace qb::bench

// The replaced global operators. Every form ends in malloc or aligned_alloc, so free releases all.
void* operator new(std::size_t size) { return qb::bench::AllocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return qb::bench::AllocateOrThrow(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) {
    return qb::bench::AllocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return qb::bench::AllocateOrThrow(size, static_cast<std::size_t>(a));
}
// The nothrow forms hand a null straight to the caller.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return qb::bench::Allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return qb::bench::Allocate(size, 0); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
