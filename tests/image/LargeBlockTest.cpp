// Blocks kept for reuse during a batch come back cleared, only for the same size, and are
// all given back when the batch ends.
#include "LargeBlock.h"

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

} // namespace
