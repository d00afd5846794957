#pragma once

#include <cstddef>

// Zero-filled memory for pixel blocks and file buffers. Blocks of 2 MB and more are mapped
// on 2 MB boundaries and offered to the kernel for transparent huge pages: touching fresh
// memory one 4 KB page at a time dominates the cost of every image operation otherwise
// (about 280 ms for a 72 MB picture on the machines we measured, 11 ms with huge pages).
//
// Sanitizer builds use calloc throughout so that AddressSanitizer guards every block.
//
// Threading: reentrant.
namespace LargeBlock {

// Null when the memory cannot be had.
void* AllocateZeroed(size_t bytes);

// For tests: a function asked before every allocation; when it says no, the allocation
// fails as if the memory could not be had. Null (the default) allows everything.
using AllocationGate = bool (*)(size_t bytes);
void SetAllocationGate(AllocationGate gate);
// Releases a block from AllocateZeroed; `bytes` must be the size it was allocated with.
void Release(void* block, size_t bytes);

// While one lives anywhere in the process (a batch runs), blocks of 2 MB and more that are
// released are kept, a few hundred megabytes at most, and handed out again, cleared, for
// requests of the same size: a batch of photographs asks for the same sizes file after
// file, and clearing memory it has touched before costs a tenth of what the kernel spends
// on providing fresh pages. The last scope to end gives every kept block back.
class ReuseScope {
public:
    ReuseScope();
    ~ReuseScope();
    ReuseScope(const ReuseScope&) = delete;
    ReuseScope& operator=(const ReuseScope&) = delete;
};

// Bytes of the blocks kept for reuse. They are memory the process holds, and the memory
// budget counts them as held (MemoryBudget::Held).
size_t KeptBytes();

// Gives kept blocks back until at most `mostBytes` are kept: the memory budget does this
// before it would refuse a step for want of the memory they take.
void TrimKept(size_t mostBytes);

} // namespace LargeBlock
