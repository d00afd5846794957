// Compiled with -mavx2 (and never with FMA): the kernels for processors that have AVX2,
// chosen at run time by the baseline code (KernelsScalar.cpp).
//
// Every function of this file is AVX2 code that a processor without AVX2 must never run,
// so none may be shared with another file: all of it sits in quillmar::avx2 (the loop
// templates of KernelLoops.h included), and it uses nothing of the standard library that
// compiles to code of its own. scripts/check-isa-isolation.sh checks the object file.
#include "KernelsAvx2.h"

#define QUILLMAR_KERNEL_ISA avx2
#include "KernelLoops.h"

#include <cstring>
#include <immintrin.h>

namespace quillmar::avx2 {
namespace {

// Four bytes starting at p as four doubles. The fourth byte belongs to the next pixel, the
// row padding or the spare bytes after the block; it is computed and thrown away.
inline __m256d Load4(const uint8_t* p) {
    int32_t word;
    std::memcpy(&word, p, 4);
    return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(word)));
}

// Truncates the first three lanes toward zero, as int(...) does, and stores them as bytes.
inline void Store3(__m256d sum, uint8_t* out) {
    __m128i values = _mm256_cvttpd_epi32(sum);
    values = _mm_packus_epi32(values, values);
    values = _mm_packus_epi16(values, values);
    const uint32_t packed = uint32_t(_mm_cvtsi128_si32(values));
    // Exactly three bytes: the fourth would be the next pixel or another thread's row.
    out[0] = uint8_t(packed);
    out[1] = uint8_t(packed >> 8);
    out[2] = uint8_t(packed >> 16);
}

struct Avx2Blend {
    void operator()(const uint8_t* pa, const uint8_t* pb, const uint8_t* pc, const uint8_t* pd,
                    double gx, double fx, double gy, double fy, uint8_t* out) const {
        const __m256d vgx = _mm256_set1_pd(gx);
        const __m256d vfx = _mm256_set1_pd(fx);
        const __m256d vgy = _mm256_set1_pd(gy);
        const __m256d vfy = _mm256_set1_pd(fy);
        // Same operations in the same order as the plain form: ((a*gx)*gy + 0.5) + (b*gx)*fy ...
        __m256d sum = _mm256_mul_pd(_mm256_mul_pd(Load4(pa), vgx), vgy);
        sum = _mm256_add_pd(sum, _mm256_set1_pd(0.5));
        sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_mul_pd(Load4(pb), vgx), vfy));
        sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_mul_pd(Load4(pc), vfx), vgy));
        sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_mul_pd(Load4(pd), vfx), vfy));
        Store3(sum, out);
    }
};

struct Avx2Weighted {
    void operator()(const uint8_t* pa, const uint8_t* pb, const uint8_t* pc, const uint8_t* pd,
                    double wa, double wb, double wc, double wd, uint8_t* out) const {
        __m256d sum = _mm256_mul_pd(Load4(pa), _mm256_set1_pd(wa));
        sum = _mm256_add_pd(sum, _mm256_set1_pd(0.5));
        sum = _mm256_add_pd(sum, _mm256_mul_pd(Load4(pb), _mm256_set1_pd(wb)));
        sum = _mm256_add_pd(sum, _mm256_mul_pd(Load4(pc), _mm256_set1_pd(wc)));
        sum = _mm256_add_pd(sum, _mm256_mul_pd(Load4(pd), _mm256_set1_pd(wd)));
        Store3(sum, out);
    }
};

// Four pixels at a time: their positions, fractions and weights are formed in vectors, the
// same IEEE operations as InteriorPosition and KernelLoops::RotateDeep in the same order
// (x and y are at least 1 and below the source's size here, so truncation is the floor
// and every conversion is exact). The scalar form of those steps converts in place into
// registers that the previous pixel's sums still use, which chains each pixel to the one
// before; in vectors the pixels are independent.
void RotateDeep(const BilinearKernels::RotateSource& source, const float* xs, const float* ys,
                int first, int last, uint8_t* row) {
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256i stride = _mm256_set1_epi64x(source.stride);
    int j = first;
    for (; last - j >= 4; j += 4) {
        const __m128 x = _mm_loadu_ps(xs + j);
        const __m128 y = _mm_loadu_ps(ys + j);
        const __m128i ix = _mm_cvttps_epi32(x);
        const __m128i iy = _mm_cvttps_epi32(y);
        const __m256d fx = _mm256_sub_pd(_mm256_cvtps_pd(x), _mm256_cvtepi32_pd(ix));
        const __m256d fy = _mm256_sub_pd(_mm256_cvtps_pd(y), _mm256_cvtepi32_pd(iy));
        const __m256d gx = _mm256_sub_pd(one, fx);
        const __m256d gy = _mm256_sub_pd(one, fy);
        alignas(32) double wa[4];
        alignas(32) double wb[4];
        alignas(32) double wc[4];
        alignas(32) double wd[4];
        _mm256_store_pd(wa, _mm256_mul_pd(gx, gy));
        _mm256_store_pd(wb, _mm256_mul_pd(gx, fy));
        _mm256_store_pd(wc, _mm256_mul_pd(fx, gy));
        _mm256_store_pd(wd, _mm256_mul_pd(fx, fy));
        // Byte offsets iy * stride + ix * 3, in 64 bits.
        const __m256i columns = _mm256_cvtepi32_epi64(_mm_add_epi32(ix, _mm_add_epi32(ix, ix)));
        const __m256i rows = _mm256_mul_epi32(_mm256_cvtepi32_epi64(iy), stride);
        alignas(32) int64_t offsets[4];
        _mm256_store_si256(reinterpret_cast<__m256i*>(offsets), _mm256_add_epi64(rows, columns));
        for (int k = 0; k < 4; ++k) {
            const uint8_t* pa = source.bits + offsets[k];
            const uint8_t* pb = pa + source.stride;
            Avx2Weighted{}(pa, pb, pa + 3, pb + 3, wa[k], wb[k], wc[k], wd[k],
                           row + long(j + k) * 3);
        }
    }
    KernelLoops::RotateDeep(source, xs, ys, j, last, row, Avx2Weighted{});
}

void RotateInterior(const BilinearKernels::RotateSource& source, const float* xs, const float* ys,
                    int first, int last, uint8_t* row) {
    KernelLoops::RotateInterior(source, xs, ys, first, last, row, Avx2Blend{});
}

void ResizeRow(const uint8_t* rowA, const uint8_t* rowB,
               const BilinearKernels::ResizeColumns& columns, double gy, double fy, int width,
               uint8_t* out) {
    KernelLoops::ResizeRow(rowA, rowB, columns, gy, fy, width, out, Avx2Blend{});
}

// Five pixels (15 bytes) at a time, their order reversed by one byte shuffle. Each store
// writes 16 bytes; the 16th lands on a byte of this row that a later store or the plain tail
// writes again, so nothing outside the row's pixels is ever written.
void MirrorRow(const uint8_t* in, uint8_t* out, int width) {
    const __m128i reverse = _mm_setr_epi8(12, 13, 14, 9, 10, 11, 6, 7, 8, 3, 4, 5, 0, 1, 2, -1);
    int done = 0;
    for (; width - done >= 6; done += 5) {
        const uint8_t* from = in + size_t(width - done - 5) * 3;
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size_t(done) * 3),
                         _mm_shuffle_epi8(pixels, reverse));
    }
    for (; done < width; ++done) {
        const uint8_t* from = in + size_t(width - 1 - done) * 3;
        uint8_t* to = out + size_t(done) * 3;
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
    }
}

} // namespace

constinit const BilinearKernels::KernelSet kKernels{"avx2", RotateInterior, RotateDeep, ResizeRow,
                                                    MirrorRow};

} // namespace quillmar::avx2
