#include "DecodeLimits.h"

#include "MemoryBudget.h"

#include <atomic>
#include <climits>

namespace {
std::atomic<uint64_t> maxPixels{DecodeLimits::kDefaultMaxPixels};
thread_local DecodeLimits::Refusal lastRefusal = DecodeLimits::Refusal::None;
} // namespace

namespace DecodeLimits {

uint64_t MaxPixels() {
    return maxPixels.load(std::memory_order_relaxed);
}

void SetMaxPixels(uint64_t pixels) {
    maxPixels.store(pixels, std::memory_order_relaxed);
}

bool Acceptable(uint64_t width, uint64_t height, unsigned workBytesPerPixel) {
    if (width == 0 || height == 0) {
        return false; // a damaged header, not a large picture
    }
    if (width > INT_MAX || height > INT_MAX || width * height > MaxPixels()) {
        lastRefusal = Refusal::Pixels;
        return false;
    }
    if (!MemoryBudget::Allows(2 * MemoryBudget::ImageBytes(width, height) +
                              uint64_t(workBytesPerPixel) * width * height)) {
        lastRefusal = Refusal::Memory;
        return false;
    }
    return true;
}

Refusal LastRefusal() {
    return lastRefusal;
}

void ClearLastRefusal() {
    lastRefusal = Refusal::None;
}

bool OutOfMemory() {
    lastRefusal = Refusal::Memory;
    return false;
}

bool TooLarge() {
    lastRefusal = Refusal::Pixels;
    return false;
}

} // namespace DecodeLimits
