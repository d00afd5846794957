/*
 * Hands out zero-filled blocks: under 2 MB from calloc, from 2 MB up as anonymous mappings rounded
 * up to whole 2 MB units and started on a 2 MB boundary. Release must get the allocation size,
 * because that size alone chooses free or munmap and gives the mapped length. While the shared
 * keeper counts a live ReuseScope, released large blocks are parked there under its mutex and
 * handed out again for the same rounded size.
 */
#include "LargeBlock.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC reports sanitizers through these macros, Clang through __has_feature.
#define QUILLMAR_PLAIN_ALLOCATION 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUILLMAR_PLAIN_ALLOCATION 1
#endif
#endif

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

// Rounds up to whole huge pages: 5 MB maps 6 MB, 4 MB maps 4 MB. Reuse matches on this rounded
// size, so requests of 5 MB and 5.5 MB can share a kept block.
size_t MappedSize(size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

std::atomic<LargeBlock::AllocationGate> gate{nullptr};

// A null gate allows every size; both builds ask it before taking any memory.
bool Allowed(size_t bytes) {
    const LargeBlock::AllocationGate check = gate.load(std::memory_order_relaxed);
    return check == nullptr || check(bytes);
}

#ifndef QUILLMAR_PLAIN_ALLOCATION
// The blocks kept while a ReuseScope lives: mapped blocks with their mapped sizes.
constexpr size_t kMostKeptBytes = size_t{512} << 20;
// Once either bound would be passed, 8 blocks or 512 MB of mapped size, a released block is
// unmapped instead of kept.
constexpr size_t kMostKeptBlocks = 8;

struct Kept {
    void* block;
    size_t mapped;
};

// blocks[0, count) are the kept ones, in no order; bytes is the sum of their mapped sizes; scopes
// counts live ReuseScopes.
struct KeptBlocks {
    std::mutex mutex;
    int scopes = 0;
    std::array<Kept, kMostKeptBlocks> blocks{};
    size_t count = 0;
    size_t bytes = 0;
};

KeptBlocks& Keeper() {
    static KeptBlocks keeper;
    return keeper;
}
#endif

} // namespace

namespace LargeBlock {

void SetAllocationGate(AllocationGate newGate) {
    gate.store(newGate);
}

#ifdef QUILLMAR_PLAIN_ALLOCATION

void* AllocateZeroed(size_t bytes) {
    return Allowed(bytes) ? std::calloc(bytes, 1) : nullptr;
}
void Release(void* block, size_t) {
    std::free(block);
}
// AddressSanitizer guards each block only while it is its own allocation: nothing is kept.
ReuseScope::ReuseScope() = default;
ReuseScope::~ReuseScope() = default;
size_t KeptBytes() {
    return 0;
}
void TrimKept(size_t) {}

#else

void* AllocateZeroed(size_t bytes) {
    if (!Allowed(bytes)) {
        return nullptr;
    }
    if (bytes < kHugePage) {
        return std::calloc(bytes, 1);
    }
    const size_t size = MappedSize(bytes);
    {
        KeptBlocks& keeper = Keeper();
        std::unique_lock lock(keeper.mutex);
        for (size_t n = 0; n < keeper.count; ++n) {
            if (keeper.blocks[n].mapped == size) {
                void* block = keeper.blocks[n].block;
                // The last kept block fills the freed slot, so the array stays dense.
                keeper.blocks[n] = keeper.blocks[--keeper.count];
                keeper.bytes -= size;
                lock.unlock();
                // Beyond `bytes` the block is never read: its user knows only `bytes`.
                std::memset(block, 0, bytes);
                return block;
            }
        }
    }
    // Map one spare huge page so the block can start on a 2 MB boundary, then give the
    // unaligned head and the tail back. Anonymous mappings are zero-filled by the kernel.
    void* mapped =
        mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return nullptr;
    }
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    // With start 1 MB past a boundary, aligned is 1 MB further on, and 1 MB of head and 1 MB of
    // tail go back; head and tail together are always the one spare 2 MB.
    const uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start) {
        munmap(mapped, aligned - start);
    }
    const uintptr_t end = start + size + kHugePage;
    if (end > aligned + size) {
        munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    }
    // Only advice: where huge pages are not available the block still works.
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void Release(void* block, size_t bytes) {
    if (block == nullptr) {
        return;
    }
    if (bytes < kHugePage) {
        std::free(block);
        return;
    }
    const size_t size = MappedSize(bytes);
    {
        KeptBlocks& keeper = Keeper();
        std::lock_guard lock(keeper.mutex);
        // Kept only while some ReuseScope lives and both bounds still hold with this block added;
        // otherwise it is unmapped once the lock is dropped.
        if (keeper.scopes > 0 && keeper.count < kMostKeptBlocks &&
            keeper.bytes + size <= kMostKeptBytes) {
            keeper.blocks[keeper.count++] = {block, size};
            keeper.bytes += size;
            return;
        }
    }
    munmap(block, size);
}

ReuseScope::ReuseScope() {
    KeptBlocks& keeper = Keeper();
    std::lock_guard lock(keeper.mutex);
    ++keeper.scopes;
}

ReuseScope::~ReuseScope() {
    KeptBlocks& keeper = Keeper();
    std::lock_guard lock(keeper.mutex);
    // Only the last scope to end unmaps the kept blocks.
    if (--keeper.scopes > 0) {
        return;
    }
    for (size_t n = 0; n < keeper.count; ++n) {
        munmap(keeper.blocks[n].block, keeper.blocks[n].mapped);
    }
    keeper.count = 0;
    keeper.bytes = 0;
}

size_t KeptBytes() {
    KeptBlocks& keeper = Keeper();
    std::lock_guard lock(keeper.mutex);
    return keeper.bytes;
}

void TrimKept(size_t mostBytes) {
    KeptBlocks& keeper = Keeper();
    std::lock_guard lock(keeper.mutex);
    // Gives back blocks from the end of the array until the total fits; TrimKept(0) empties the
    // keeper.
    while (keeper.bytes > mostBytes && keeper.count > 0) {
        const Kept last = keeper.blocks[--keeper.count];
        keeper.bytes -= last.mapped;
        munmap(last.block, last.mapped);
    }
}

#endif

} // namespace LargeBlock
