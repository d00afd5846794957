#pragma once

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
