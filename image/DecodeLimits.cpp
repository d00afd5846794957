/*
 * Keeps the pixel limit as one process-wide atomic and turns a declared size into an outcome,
 * testing in this order: a zero side (Damaged), the limits (TooLarge), then the memory budget
 * (OutOfMemory).
 */
#include "DecodeLimits.h"

#include "MemoryBudget.h"

#include <atomic>
#include <climits>

namespace {
std::atomic<uint64_t> maxPixels{DecodeLimits::kDefaultMaxPixels};
} // namespace

namespace DecodeLimits {

uint64_t MaxPixels() {
    return maxPixels.load(std::memory_order_relaxed);
}

void SetMaxPixels(uint64_t pixels) {
    maxPixels.store(pixels, std::memory_order_relaxed);
}

StepOutcome Check(uint64_t width, uint64_t height, unsigned workBytesPerPixel) {
    if (width == 0 || height == 0) {
        return StepOutcome::Failed(FileFailure::Damaged); // a damaged header, not a large picture
    }
    // The INT_MAX tests short-circuit first, so the product stays below 2^62 and cannot wrap. For
    // example, 20000 x 20000 = 400,000,000 exceeds the default of 268,435,456.
    if (width > INT_MAX || height > INT_MAX || width * height > MaxPixels()) {
        return TooLarge();
    }
    // Reached only once the size is within the limits, so a refusal here means the memory is
    // short, not the picture too large.
    if (!MemoryBudget::Allows(2 * MemoryBudget::ImageBytes(width, height) +
                              uint64_t(workBytesPerPixel) * width * height)) {
        return OutOfMemory();
    }
    return StepOutcome::Done();
}

bool Acceptable(uint64_t width, uint64_t height, unsigned workBytesPerPixel) {
    return Check(width, height, workBytesPerPixel).Ok();
}

StepOutcome OutOfMemory() {
    return StepOutcome::Failed(FileFailure::OutOfMemory);
}

StepOutcome TooLarge() {
    return StepOutcome::Failed(FileFailure::TooLarge);
}

} // namespace DecodeLimits
