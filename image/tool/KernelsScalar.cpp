// The plain kernels, built for the baseline instruction set, and the choice of the set in
// use. The choice asks the processor before it touches the AVX2 set (KernelsAvx2.h).
#include "BilinearKernels.h"
#include "KernelsAvx2.h"

#define QUILLMAR_KERNEL_ISA baseline
#include "BilinearBlend.h"
#include "KernelLoops.h"

#include <atomic>
#include <cstring>

namespace quillmar::baseline {
namespace {

struct ScalarBlend {
    void operator()(const uint8_t* pa, const uint8_t* pb, const uint8_t* pc, const uint8_t* pd,
                    double gx, double fx, double gy, double fy, uint8_t* out) const {
        BilinearBlend::Pixel3(pa, pb, pc, pd, gx, fx, gy, fy, out);
    }
};

struct ScalarWeighted {
    void operator()(const uint8_t* pa, const uint8_t* pb, const uint8_t* pc, const uint8_t* pd,
                    double wa, double wb, double wc, double wd, uint8_t* out) const {
        BilinearBlend::Weighted3(pa, pb, pc, pd, wa, wb, wc, wd, out);
    }
};

void RotateDeep(const BilinearKernels::RotateSource& source, const float* xs, const float* ys,
                int first, int last, uint8_t* row) {
    KernelLoops::RotateDeep(source, xs, ys, first, last, row, ScalarWeighted{});
}

void RotateInterior(const BilinearKernels::RotateSource& source, const float* xs, const float* ys,
                    int first, int last, uint8_t* row) {
    KernelLoops::RotateInterior(source, xs, ys, first, last, row, ScalarBlend{});
}

void ResizeRow(const uint8_t* rowA, const uint8_t* rowB,
               const BilinearKernels::ResizeColumns& columns, double gy, double fy, int width,
               uint8_t* out) {
    KernelLoops::ResizeRow(rowA, rowB, columns, gy, fy, width, out, ScalarBlend{});
}

void MirrorRow(const uint8_t* in, uint8_t* out, int width) {
    const uint8_t* from = in + size_t(width - 1) * 3;
    for (int x = 0; x < width; ++x, out += 3, from -= 3) {
        out[0] = from[0];
        out[1] = from[1];
        out[2] = from[2];
    }
}

} // namespace

const BilinearKernels::KernelSet kKernels{"scalar", RotateInterior, RotateDeep, ResizeRow,
                                          MirrorRow};

} // namespace quillmar::baseline

namespace {

std::atomic<const BilinearKernels::KernelSet*> active{nullptr};

} // namespace

namespace BilinearKernels {

const KernelSet& Scalar() {
    return quillmar::baseline::kKernels;
}

const KernelSet* Avx2() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available ? &quillmar::avx2::kKernels : nullptr;
}

const KernelSet& Active() {
    const KernelSet* set = active.load(std::memory_order_acquire);
    if (set == nullptr) {
        set = Avx2() ? Avx2() : &Scalar();
        active.store(set, std::memory_order_release);
    }
    return *set;
}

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

} // namespace BilinearKernels
