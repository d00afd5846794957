// The plain kernels, built for the baseline instruction set, and the choice of the set in
// use. The choice asks the processor before it touches the AVX2 set (KernelsAvx2.h).
#include "KernelsAvx2.h"
#include "RowKernels.h"

// The baseline kernel set and the choice of the set in use. ScalarBlend and ScalarWeighted hand
// BilinearBlend's three-byte blends to the shared loops, and kKernels gathers the wrappers under
// the name "scalar". Active chooses a set once, the AVX2 one if the processor supports it and the
// scalar one otherwise, then caches the pointer in `active`. Select can later replace that choice
// by name.
#define QUILLMAR_KERNEL_ISA baseline
#include "BilinearBlend.h"
#include "KernelLoops.h"
#include "SmoothLoops.h"

#include <atomic>
#include <cstring>

namespace quillmar::baseline {
namespace {

// Blend object given to the shared loops: horizontal weights gx/fx and vertical weights gy/fy are
// passed apart, and Pixel3 combines them.
struct ScalarBlend {
    void operator()(const uint8_t* pa, const uint8_t* pb, const uint8_t* pc, const uint8_t* pd,
                    double gx, double fx, double gy, double fy, uint8_t* out) const {
        BilinearBlend::Pixel3(pa, pb, pc, pd, gx, fx, gy, fy, out);
    }
};

// Blend object for callers that have already multiplied out the four corner weights wa..wd.
struct ScalarWeighted {
    void operator()(const uint8_t* pa, const uint8_t* pb, const uint8_t* pc, const uint8_t* pd,
                    double wa, double wb, double wc, double wd, uint8_t* out) const {
        BilinearBlend::Weighted3(pa, pb, pc, pd, wa, wb, wc, wd, out);
    }
};

void RotateDeep(const RowKernels::RotateSource& source, const float* xs, const float* ys, int first,
                int last, uint8_t* row) {
    KernelLoops::RotateDeep(source, xs, ys, first, last, row, ScalarWeighted{});
}

void RotateInterior(const RowKernels::RotateSource& source, const float* xs, const float* ys,
                    int first, int last, uint8_t* row) {
    KernelLoops::RotateInterior(source, xs, ys, first, last, row, ScalarBlend{});
}

void ResizeRow(const uint8_t* rowA, const uint8_t* rowB, const RowKernels::ResizeColumns& columns,
               double gy, double fy, int width, uint8_t* out) {
    KernelLoops::ResizeRow(rowA, rowB, columns, gy, fy, width, out, ScalarBlend{});
}

void MirrorRow(const uint8_t* in, uint8_t* out, int width) {
    // Walks the input from its last pixel backwards. With width 0 the loop never runs, so the
    // start pointer is never read. In and out must be separate rows, or mirrored pixels would
    // overwrite pixels not yet read.
    const uint8_t* from = in + size_t(width - 1) * 3;
    for (int x = 0; x < width; ++x, out += 3, from -= 3) {
        out[0] = from[0];
        out[1] = from[1];
        out[2] = from[2];
    }
}

void SmoothColumn(const uint8_t* const* rows, const int16_t* weights, int count, int bytes,
                  uint8_t* out) {
    SmoothLoops::Column(rows, weights, count, bytes, out);
}

void SmoothRow(const uint8_t* in, const RowKernels::SmoothRowTaps& taps, int width, uint8_t* out) {
    // Half of one output step in kSmoothWeightBits fixed point. Each sum starts from it as a
    // rounding offset.
    constexpr int32_t kHalf = 1 << (kSmoothWeightBits - 1);
    for (int j = 0; j < width; ++j, out += 3) {
        // Output pixel j reads taps.count[j] consecutive source pixels starting at taps.first[j].
        // Its weights are the row of taps.weights at j * taps.stride.
        const uint8_t* p = in + size_t(taps.first[j]) * 3;
        const int16_t* w = taps.weights + size_t(j) * taps.stride;
        int32_t s0 = kHalf;
        int32_t s1 = kHalf;
        int32_t s2 = kHalf;
        for (int k = 0; k < taps.count[j]; ++k, p += 3) {
            s0 += int32_t(p[0]) * w[k];
            s1 += int32_t(p[1]) * w[k];
            s2 += int32_t(p[2]) * w[k];
        }
        out[0] = SmoothLoops::ClampByte(s0);
        out[1] = SmoothLoops::ClampByte(s1);
        out[2] = SmoothLoops::ClampByte(s2);
    }
}

} // namespace

const RowKernels::KernelSet kKernels{"scalar",  RotateInterior, RotateDeep, ResizeRow,
                                     MirrorRow, SmoothColumn,   SmoothRow};

} // namespace quillmar::baseline

namespace {

// Null until the first Active or Select call.
std::atomic<const RowKernels::KernelSet*> active{nullptr};

} // namespace

namespace RowKernels {

const KernelSet& Scalar() {
    return quillmar::baseline::kKernels;
}

const KernelSet* Avx2() {
    // A function-local static, so the processor is asked only once and the answer is reused.
    static const bool available = __builtin_cpu_supports("avx2");
    return available ? &quillmar::avx2::kKernels : nullptr;
}

const KernelSet& Active() {
    const KernelSet* set = active.load(std::memory_order_acquire);
    // Two threads can both see null here; each then computes and stores the same pointer.
    if (set == nullptr) {
        set = Avx2() ? Avx2() : &Scalar();
        active.store(set, std::memory_order_release);
    }
    return *set;
}

// "scalar" always succeeds. "avx2" succeeds only if Avx2() returned a set. Any other name returns
// false and leaves the current choice as it was. Name must not be null, since strcmp reads it.
bool Select(const char* name) {
    if (std::strcmp(name, "scalar") == 0) {
        active.store(&Scalar());
        return true;
    }
    if (std::strcmp(name, "avx2") == 0 && Avx2() != nullptr) {
        active.store(Avx2());
        return true;
    }
    return false;
}

} // namespace RowKernels
