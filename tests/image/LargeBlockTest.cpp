// Blocks kept for reuse during a batch come back cleared, only for the same size, and are
// all given back when the batch ends.
#include "image/LargeBlock.h"

#include "image/MemoryBudget.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>

namespace {

constexpr size_t kBlock = size_t{3} << 20; // above the size from which blocks are mapped

bool AllZero(const void* block, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(block);
    return std::all_of(p, p + bytes, [](uint8_t b) { return b == 0; });
}

TEST(LargeBlockReuse, AReleasedBlockComesBackClearedForTheSameSize) {
    const LargeBlock::ReuseScope scope;
    void* first = LargeBlock::AllocateZeroed(kBlock);
    ASSERT_NE(first, nullptr);
    std::memset(first, 0xAB, kBlock);
    LargeBlock::Release(first, kBlock);
    if (LargeBlock::KeptBytes() == 0) {
        GTEST_SKIP() << "blocks are not kept in this build (sanitizers)";
    }
    // Another size is not served from the kept block.
    void* other = LargeBlock::AllocateZeroed(kBlock * 3);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);
    EXPECT_TRUE(AllZero(other, kBlock * 3));
    // The same size (give or take what rounds to the same mapping) is, cleared.
    void* again = LargeBlock::AllocateZeroed(kBlock - 100);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(AllZero(again, kBlock - 100));
    EXPECT_EQ(LargeBlock::KeptBytes(), 0u);
    LargeBlock::Release(again, kBlock - 100);
    LargeBlock::Release(other, kBlock * 3);
    EXPECT_GE(LargeBlock::KeptBytes(), kBlock * 4);
}

TEST(LargeBlockReuse, NothingIsKeptOutsideAScopeOrAfterIt) {
    {
        const LargeBlock::ReuseScope outer;
        {
            const LargeBlock::ReuseScope inner; // nested: the outer one still keeps
        }
        LargeBlock::Release(LargeBlock::AllocateZeroed(kBlock), kBlock);
        if (LargeBlock::KeptBytes() == 0) {
            GTEST_SKIP() << "blocks are not kept in this build (sanitizers)";
        }
    }
    EXPECT_EQ(LargeBlock::KeptBytes(), 0u);
    LargeBlock::Release(LargeBlock::AllocateZeroed(kBlock), kBlock);
    EXPECT_EQ(LargeBlock::KeptBytes(), 0u);
}

// Kept blocks are memory the process holds: the budget counts them. Yet a step that fits
// without them is never refused for their sake: they are given back instead, only as many
// as needed, and none while there is room.
TEST(LargeBlockReuse, KeptBlocksCountAsHeldAndGoBeforeAStepIsRefused) {
    const LargeBlock::ReuseScope scope;
    void* first = LargeBlock::AllocateZeroed(kBlock);
    void* second = LargeBlock::AllocateZeroed(2 * kBlock);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    LargeBlock::Release(first, kBlock);
    const size_t firstKept = LargeBlock::KeptBytes();
    LargeBlock::Release(second, 2 * kBlock);
    if (firstKept == 0) {
        GTEST_SKIP() << "blocks are not kept in this build (sanitizers)";
    }
    const size_t kept = LargeBlock::KeptBytes();
    ASSERT_GT(kept, firstKept);
    const size_t secondKept = kept - firstKept;

    const uint64_t image = 1000;
    const uint64_t limit = kept + image;
    MemoryBudget::SetLimit(limit);
    EXPECT_EQ(MemoryBudget::Held(), kept);
    {
        const MemoryBudget::HeldScope held(image);
        EXPECT_EQ(MemoryBudget::Held(), kept + image);
        // Room for everything kept: nothing is given back, the batch keeps its speed.
        EXPECT_TRUE(MemoryBudget::Allows(0));
        EXPECT_EQ(LargeBlock::KeptBytes(), kept);
        // Too big even with nothing kept: refused, and the kept blocks stay.
        EXPECT_FALSE(MemoryBudget::Allows(limit - image + 1));
        EXPECT_EQ(LargeBlock::KeptBytes(), kept);
        // Fits once the block kept last is given back: that one goes, the other stays.
        EXPECT_TRUE(MemoryBudget::Allows(secondKept));
        EXPECT_EQ(LargeBlock::KeptBytes(), firstKept);
        EXPECT_EQ(MemoryBudget::Held(), firstKept + image);
        // Fits only with nothing kept: allowed, and nothing is kept any more.
        EXPECT_TRUE(MemoryBudget::Allows(limit - image));
        EXPECT_EQ(LargeBlock::KeptBytes(), 0u);
        EXPECT_EQ(MemoryBudget::Held(), image);
    }
    MemoryBudget::SetLimit(0);
}

} // namespace
