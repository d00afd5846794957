#include "DecodeLimits.h"

#include "MemoryBudget.h"

#include <atomic>
#include <climits>

namespace {
std::atomic<uint64_t> maxPixels{DecodeLimits::kDefaultMaxPixels};
}

namespace DecodeLimits {

uint64_t MaxPixels() {
    return maxPixels.load(std::memory_order_relaxed);
}

void SetMaxPixels(uint64_t pixels) {
    maxPixels.store(pixels, std::memory_order_relaxed);
}

bool Acceptable(uint64_t width, uint64_t height, unsigned workBytesPerPixel) {
    if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX ||
        width * height > MaxPixels()) {
        return false;
    }
    return MemoryBudget::Allows(2 * MemoryBudget::ImageBytes(width, height) +
                                uint64_t(workBytesPerPixel) * width * height);
}

} // namespace DecodeLimits
