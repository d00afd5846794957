/*
 * Decides which stage a run starts at, counts the bytes the images hold, and checks memory before
 * a stage makes its image. MakeRoomFor frees the target before counting, so HeldBytes leaves out
 * the image being replaced.
 */
#include "StageCache.h"

#include "Stage.h"
#include "image/MemoryBudget.h"

int StageCache::FirstOrderToRun(int order) const {
    const int rotate = int(StageIndex::Rotate);
    // Skipped turned and cut images must be made again, so a start after the rotation moves back
    // to it: order 4 (ReSize) becomes 2.
    return turnedAndCutSkipped && order > rotate ? rotate : order;
}

uint64_t StageCache::HeldBytes() const {
    uint64_t bytes = displayImage.BlockSize();
    for (const TwDIB& image : stageImages) {
        bytes += image.BlockSize();
    }
    return bytes;
}

bool StageCache::MakeRoomFor(TwDIB* target, int64_t width, int64_t height) {
    target->Free();
    if (width <= 0 || height <= 0) {
        return true;
    }
    // The held bytes count as in use while the budget is asked.
    const MemoryBudget::HeldScope held(HeldBytes());
    return MemoryBudget::Allows(2 * MemoryBudget::ImageBytes(uint64_t(width), uint64_t(height)));
}

void StageCache::FreeStagesFrom(size_t order) {
    for (size_t k = order; k < stageImages.size(); ++k) {
        stageImages[k].Free();
    }
}

void StageCache::FreeAll() {
    displayImage.Free();
    FreeStagesFrom(0);
    turnedAndCutSkipped = false;
    originalReduced = false;
    resultFromSource = false;
}

void StageCache::SwapImages(StageCache& other) noexcept {
    displayImage.Swap(other.displayImage);
    // Swapping slot by slot keeps each cache's named references pointing into its own array.
    for (size_t k = 0; k < stageImages.size(); ++k) {
        stageImages[k].Swap(other.stageImages[k]);
    }
}
