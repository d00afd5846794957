#pragma once

#include <cstdint>

// The most memory that the image work of one run may hold at once, and the check that
// every step makes before it allocates its result. The limit is three quarters of the
// smallest of: the machine's physical memory, the memory limit of the process's control
// group, and what the process's address-space and data-size limits leave free when the
// limit is first asked for. A step may go on when
//     images the run still holds + its new image twice (the image and the copy the run
//     publishes) + its working buffers  <=  the limit;
// otherwise it fails with its own message, before it has allocated anything.
//
// The blocks a batch keeps for reuse (LargeBlock::ReuseScope) are memory the process holds
// and count as held. They never cost a step its memory, though: where they alone stand in
// the way, as many of them are given back as needed and the step goes on, so a step is
// refused exactly when it would be without any kept block.
//
// Threading: the limit is an atomic value (tests lower it); the held amount is per thread,
// set by the run on that thread with a HeldScope; the kept blocks are the process's.
namespace MemoryBudget {

uint64_t Limit();
// For tests and tools: 0 returns to the limit derived from the machine.
void SetLimit(uint64_t bytes);

// Bytes of images that stay alive while the current step runs on this thread, and of the
// blocks kept for reuse.
uint64_t Held();

// True when Held() + bytes fits within Limit(), after giving back as many kept blocks as
// that needs; false, with nothing given back, when it does not fit even without them.
bool Allows(uint64_t bytes);

// Adds to this thread's held amount for its lifetime.
class HeldScope {
public:
    explicit HeldScope(uint64_t bytes);
    ~HeldScope();
    HeldScope(const HeldScope&) = delete;
    HeldScope& operator=(const HeldScope&) = delete;

private:
    uint64_t bytes;
};

// The size of a 24-bit picture of the given size in TwDIB memory.
uint64_t ImageBytes(uint64_t width, uint64_t height);

} // namespace MemoryBudget
