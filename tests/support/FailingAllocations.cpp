/*
 * Replaces the test program's global operator new and delete forms with versions that pass through
 * Allocate, which records each requested size and, while armed, refuses requests once the
 * allowance runs out. The constructor resets the refusal count, sets the allowance, hooks
 * LargeBlock's gate to the same refusal rule and arms last, so its own setup is never counted.
 * Stop disarms and unhooks the gate. The deletes hand blocks to free, as Allocate takes them from
 * malloc.
 */
#include "FailingAllocations.h"

#include "image/LargeBlock.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> armed{false};
std::atomic<long> allowed{0};
std::atomic<long> refused{0};
std::atomic<std::size_t> largestRequest{0};

void Record(std::size_t size) {
    std::size_t largest = largestRequest.load(std::memory_order_relaxed);
    // On a failed exchange, compare_exchange_weak reloads largest with the stored value, so the
    // loop ends once the stored value is at least size, and a larger concurrent record is never
    // lowered.
    while (size > largest &&
           !largestRequest.compare_exchange_weak(largest, size, std::memory_order_relaxed)) {
    }
}

bool Refuse() {
    if (!armed.load(std::memory_order_relaxed)) {
        return false;
    }
    // fetch_sub returns the value before the decrement: with firstFailing 2, requests see 2 and 1
    // and pass, and the third sees 0 and is refused, as is every later one since the count keeps
    // falling.
    if (allowed.fetch_sub(1) > 0) {
        return false;
    }
    refused.fetch_add(1);
    return true;
}

bool LargeBlockGate(size_t) {
    return !Refuse();
}

void* Allocate(std::size_t size) {
    Record(size);
    if (Refuse()) {
        return nullptr;
    }
    // A request for zero bytes still gets its own non-null block.
    return std::malloc(size == 0 ? 1 : size);
}

} // namespace

FailingAllocations::FailingAllocations(long firstFailing) {
    refused.store(0);
    allowed.store(firstFailing);
    LargeBlock::SetAllocationGate(LargeBlockGate);
    armed.store(true);
}

FailingAllocations::~FailingAllocations() {
    Stop();
}

void FailingAllocations::Stop() {
    armed.store(false);
    LargeBlock::SetAllocationGate(nullptr);
}

long FailingAllocations::Refused() {
    return refused.load();
}

void AllocationRequests::Reset() {
    largestRequest.store(0);
}

std::size_t AllocationRequests::Largest() {
    return largestRequest.load();
}

void* operator new(std::size_t size) {
    if (void* block = Allocate(size)) {
        return block;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete[](void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
