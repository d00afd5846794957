#pragma once

#include <cstddef>

// Makes memory run out on purpose. While an object of this class lives, the allocations
// from the `firstFailing`-th on (counting from 0 at its construction, over every thread)
// fail: operator new throws std::bad_alloc, the nothrow forms return null, and LargeBlock
// returns null. Linking this file replaces the global operator new of the test program.
class FailingAllocations {
public:
    explicit FailingAllocations(long firstFailing);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;

    // Stops failing before the object goes away (allocations after this succeed).
    static void Stop();
    // How many allocations were refused so far.
    static long Refused();
};

// The largest block asked of the global operator new (any of its forms, over every thread)
// since the last Reset, whether it was given or not: what a step asked for, even when it
// never touched it, or when the system refused it. Kept by the same replacement.
namespace AllocationRequests {
void Reset();
std::size_t Largest();
} // namespace AllocationRequests
