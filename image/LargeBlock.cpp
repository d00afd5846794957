#include "LargeBlock.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUILLMAR_PLAIN_ALLOCATION 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUILLMAR_PLAIN_ALLOCATION 1
#endif
#endif

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

size_t MappedSize(size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

std::atomic<LargeBlock::AllocationGate> gate{nullptr};

bool Allowed(size_t bytes) {
    const LargeBlock::AllocationGate check = gate.load(std::memory_order_relaxed);
    return check == nullptr || check(bytes);
}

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

#else

void* AllocateZeroed(size_t bytes) {
    if (!Allowed(bytes)) {
        return nullptr;
    }
    if (bytes < kHugePage) {
        return std::calloc(bytes, 1);
    }
    // Map one spare huge page so the block can start on a 2 MB boundary, then give the
    // unaligned head and the tail back. Anonymous mappings are zero-filled by the kernel.
    const size_t size = MappedSize(bytes);
    void* mapped =
        mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return nullptr;
    }
    const auto start = reinterpret_cast<uintptr_t>(mapped);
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
    munmap(block, MappedSize(bytes));
}

#endif

} // namespace LargeBlock
