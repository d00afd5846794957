// What the stage cache counts as held when a stage asks the memory budget for its image.
#include "processing/StageCache.h"

#include "image/MemoryBudget.h"

#include <gtest/gtest.h>

namespace {

class BudgetLimit {
public:
    explicit BudgetLimit(uint64_t bytes) { MemoryBudget::SetLimit(bytes); }
    ~BudgetLimit() { MemoryBudget::SetLimit(0); }
};

// Every image the cache holds, the shown one included, counts against the budget: an image
// the rule forgot would let a stage allocate beyond it.
TEST(StageCache, TheMemoryRuleCountsEveryImageHeld) {
    const uint64_t newImage = MemoryBudget::ImageBytes(100, 100);
    for (size_t slot = 0; slot <= kStageImageCount; ++slot) {
        SCOPED_TRACE(slot == kStageImageCount ? "displayImage" : "stage image");
        SCOPED_TRACE(slot);
        StageCache cache;
        TwDIB& held = slot == kStageImageCount ? cache.displayImage : cache.stageImages[slot];
        ASSERT_TRUE(held.Create(300, 200, 24));
        TwDIB target;
        {
            const BudgetLimit limit(held.BlockSize() + 2 * newImage);
            EXPECT_TRUE(cache.MakeRoomFor(&target, 100, 100));
        }
        {
            const BudgetLimit limit(held.BlockSize() + 2 * newImage - 1);
            EXPECT_FALSE(cache.MakeRoomFor(&target, 100, 100));
        }
        EXPECT_FALSE(held.IsEmpty());
    }
}

// The stage's own image goes first: the stage replaces it, so it is not counted beside the
// new one.
TEST(StageCache, AStagesOwnOldImageIsFreedBeforeTheCheck) {
    StageCache cache;
    ASSERT_TRUE(cache.cutImage.Create(300, 200, 24));
    const BudgetLimit limit(2 * MemoryBudget::ImageBytes(100, 100));
    EXPECT_TRUE(cache.MakeRoomFor(&cache.cutImage, 100, 100));
    EXPECT_TRUE(cache.cutImage.IsEmpty());
}

// The named images are the indexed ones: the pipeline writes by index, everyone else reads
// by name.
TEST(StageCache, NamedImagesAreTheIndexedOnes) {
    StageCache cache;
    TwDIB* const named[] = {&cache.originalImage, &cache.flippedImage, &cache.rotatedImage,
                            &cache.cutImage, &cache.resizedImage};
    ASSERT_EQ(std::size(named), kStageImageCount);
    for (size_t k = 0; k < kStageImageCount; ++k) {
        EXPECT_EQ(named[k], &cache.stageImages[k]) << k;
    }
}

} // namespace
