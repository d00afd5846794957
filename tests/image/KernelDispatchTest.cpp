// The kernel set in use follows the processor: one without AVX2 never gets the AVX2 set,
// not even when asked for it. scripts/run-tests.sh runs the kernel tests once more, built
// without optimisation, on an emulated processor that reports no AVX
// (QUILLMAR_EXPECT_NO_AVX2=1), after scripts/check-isa-isolation.sh has shown that no code
// outside quillmar::avx2 holds an AVX instruction.
#include "image/tool/RowKernels.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(KernelDispatch, TheSetFollowsTheProcessor) {
    const bool avx2 = __builtin_cpu_supports("avx2");
    if (std::getenv("QUILLMAR_EXPECT_NO_AVX2") != nullptr) {
        ASSERT_FALSE(avx2) << "the emulated processor was expected to lack AVX2";
    }
    EXPECT_EQ(RowKernels::Avx2() != nullptr, avx2);
    if (!avx2) {
        EXPECT_STREQ(RowKernels::Active().name, "scalar");
        EXPECT_FALSE(RowKernels::Select("avx2"));
        EXPECT_STREQ(RowKernels::Active().name, "scalar");
    }
}

} // namespace
