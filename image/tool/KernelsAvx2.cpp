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
#include "SmoothLoops.h"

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
void RotateDeepExact(const RowKernels::RotateSource& source, const float* xs, const float* ys,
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

// Eight pixels at a time in single precision, with a proof that the bytes are those of the
// double sums above, and the double sums wherever the proof does not reach.
//
// In the deep interior the weights 1 - fx, fx, 1 - fy, fy are exact in single precision
// (at most 24 significant bits, see RotateDeepFn), and the double form yields the floor of
// the exact sum S = (1-fy)(a(1-fx) + c fx) + fy(b(1-fx) + d fx) + 0.5 unless S lies within
// 2e-13 of a whole number (its five roundings of values below 256). The eight single
// operations here, on values below 256, err by at most 7 x 2^-17 < 6e-5 in all. So when
// the single sum lies at least 2^-12 from every whole number, S lies more than 1.8e-4 from
// them, and both floors are one and the same byte. A group of eight pixels with any byte
// closer than that to a whole number (about one group in a hundred) takes the double form.
constexpr float kGuard = 1.0f / 4096;

// One byte of the eight pixels' four neighbours, as floats.
inline __m256 Channel(__m256i packed, int shift) {
    return _mm256_cvtepi32_ps(
        _mm256_and_si256(_mm256_srli_epi32(packed, shift), _mm256_set1_epi32(0xFF)));
}

// The single sum of one channel: its floor in `bytes`, and whether every lane is far
// enough from a whole number.
inline bool SingleSum(__m256 a, __m256 b, __m256 c, __m256 d, __m256 gx, __m256 fx, __m256 gy,
                      __m256 fy, __m256i* bytes) {
    const __m256 top = _mm256_add_ps(_mm256_mul_ps(a, gx), _mm256_mul_ps(c, fx));
    const __m256 bottom = _mm256_add_ps(_mm256_mul_ps(b, gx), _mm256_mul_ps(d, fx));
    const __m256 sum = _mm256_add_ps(
        _mm256_add_ps(_mm256_mul_ps(top, gy), _mm256_mul_ps(bottom, fy)), _mm256_set1_ps(0.5f));
    *bytes = _mm256_cvttps_epi32(sum); // sum >= 0.5: truncation is the floor
    const __m256 fraction = _mm256_sub_ps(sum, _mm256_cvtepi32_ps(*bytes));
    const __m256 near =
        _mm256_or_ps(_mm256_cmp_ps(fraction, _mm256_set1_ps(kGuard), _CMP_LT_OQ),
                     _mm256_cmp_ps(fraction, _mm256_set1_ps(1.0f - kGuard), _CMP_GT_OQ));
    return _mm256_testz_ps(near, near) != 0;
}

void RotateDeep(const RowKernels::RotateSource& source, const float* xs, const float* ys, int first,
                int last, uint8_t* row) {
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256i stride = _mm256_set1_epi64x(source.stride);
    int j = first;
    for (; last - j >= 8; j += 8) {
        const __m256 x = _mm256_loadu_ps(xs + j);
        const __m256 y = _mm256_loadu_ps(ys + j);
        const __m256i ix = _mm256_cvttps_epi32(x);
        const __m256i iy = _mm256_cvttps_epi32(y);
        const __m256 fx = _mm256_sub_ps(x, _mm256_cvtepi32_ps(ix));
        const __m256 fy = _mm256_sub_ps(y, _mm256_cvtepi32_ps(iy));
        const __m256 gx = _mm256_sub_ps(one, fx);
        const __m256 gy = _mm256_sub_ps(one, fy);
        // Byte offsets iy * stride + ix * 3 in 64 bits, of pixels 0-3 and 4-7.
        const __m256i column3 = _mm256_add_epi32(ix, _mm256_add_epi32(ix, ix));
        const __m256i low = _mm256_add_epi64(
            _mm256_mul_epi32(_mm256_cvtepi32_epi64(_mm256_castsi256_si128(iy)), stride),
            _mm256_cvtepi32_epi64(_mm256_castsi256_si128(column3)));
        const __m256i high = _mm256_add_epi64(
            _mm256_mul_epi32(_mm256_cvtepi32_epi64(_mm256_extracti128_si256(iy, 1)), stride),
            _mm256_cvtepi32_epi64(_mm256_extracti128_si256(column3, 1)));
        alignas(32) int64_t offsets[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(offsets), low);
        _mm256_store_si256(reinterpret_cast<__m256i*>(offsets + 4), high);
        // Eight bytes from each pixel's neighbour a: a's three, c's three and two more
        // (within the row, the next row or the spare bytes after the block); the same a row
        // lower for b and d. Plain loads: a gather is slower on the processors we measured.
        auto eightBytes = [&](int k, long shift) {
            long long bytes;
            std::memcpy(&bytes, source.bits + offsets[k] + shift, 8);
            return bytes;
        };
        const long down = source.stride;
        // Pixels 0 1 4 5 and 2 3 6 7, so that taking the halves below gives 0 to 7 in order.
        const __m256i a0145 = _mm256_setr_epi64x(eightBytes(0, 0), eightBytes(1, 0),
                                                 eightBytes(4, 0), eightBytes(5, 0));
        const __m256i a2367 = _mm256_setr_epi64x(eightBytes(2, 0), eightBytes(3, 0),
                                                 eightBytes(6, 0), eightBytes(7, 0));
        const __m256i b0145 = _mm256_setr_epi64x(eightBytes(0, down), eightBytes(1, down),
                                                 eightBytes(4, down), eightBytes(5, down));
        const __m256i b2367 = _mm256_setr_epi64x(eightBytes(2, down), eightBytes(3, down),
                                                 eightBytes(6, down), eightBytes(7, down));
        // The first four of every pixel's eight bytes in one vector, the next four in
        // another, one lane per pixel.
        auto firstHalves = [](__m256i p, __m256i q) {
            return _mm256_castps_si256(_mm256_shuffle_ps(
                _mm256_castsi256_ps(p), _mm256_castsi256_ps(q), _MM_SHUFFLE(2, 0, 2, 0)));
        };
        auto secondHalves = [](__m256i p, __m256i q) {
            return _mm256_castps_si256(_mm256_shuffle_ps(
                _mm256_castsi256_ps(p), _mm256_castsi256_ps(q), _MM_SHUFFLE(3, 1, 3, 1)));
        };
        const __m256i aFirst = firstHalves(a0145, a2367);
        const __m256i aSecond = secondHalves(a0145, a2367);
        const __m256i bFirst = firstHalves(b0145, b2367);
        const __m256i bSecond = secondHalves(b0145, b2367);
        __m256i blue;
        __m256i green;
        __m256i red;
        // Bytes 0-2 are a's, 3-5 c's: c's first byte is the top byte of the first half.
        const bool far = SingleSum(Channel(aFirst, 0), Channel(bFirst, 0), Channel(aFirst, 24),
                                   Channel(bFirst, 24), gx, fx, gy, fy, &blue) &
                         SingleSum(Channel(aFirst, 8), Channel(bFirst, 8), Channel(aSecond, 0),
                                   Channel(bSecond, 0), gx, fx, gy, fy, &green) &
                         SingleSum(Channel(aFirst, 16), Channel(bFirst, 16), Channel(aSecond, 8),
                                   Channel(bSecond, 8), gx, fx, gy, fy, &red);
        if (!far) {
            RotateDeepExact(source, xs, ys, j, j + 8, row);
            continue;
        }
        // Each lane's three bytes, packed into 24 bytes.
        const __m256i pixels = _mm256_or_si256(
            blue, _mm256_or_si256(_mm256_slli_epi32(green, 8), _mm256_slli_epi32(red, 16)));
        const __m256i packed = _mm256_shuffle_epi8(
            pixels, _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1,
                                     2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1));
        uint8_t* out = row + long(j) * 3;
        // Sixteen bytes, of which the last four are the next store's first: nothing is
        // written outside the eight pixels.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
        const __m128i second = _mm256_extracti128_si256(packed, 1);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 12), second);
        const int lastFour = _mm_extract_epi32(second, 2);
        std::memcpy(out + 20, &lastFour, 4);
    }
    RotateDeepExact(source, xs, ys, j, last, row);
}

void RotateInterior(const RowKernels::RotateSource& source, const float* xs, const float* ys,
                    int first, int last, uint8_t* row) {
    KernelLoops::RotateInterior(source, xs, ys, first, last, row, Avx2Blend{});
}

void ResizeRow(const uint8_t* rowA, const uint8_t* rowB, const RowKernels::ResizeColumns& columns,
               double gy, double fy, int width, uint8_t* out) {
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

// The column kernel's sums: bytes widened to 16 bits, the bytes of rows k and k + 1
// interleaved, so that one multiply-add gives each byte's two products summed. The same
// integer sums as the plain loop (integer addition does not depend on its order).
struct ColumnSums {
    __m256i low;  // bytes 0-3 and 8-11 of a 16-byte slice
    __m256i high; // bytes 4-7 and 12-15

    explicit ColumnSums(__m256i half) : low(half), high(half) {}

    void AddPair(const uint8_t* a, const uint8_t* b, __m256i pair) {
        const __m256i wideA =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)));
        const __m256i wideB =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
        low = _mm256_add_epi32(low, _mm256_madd_epi16(_mm256_unpacklo_epi16(wideA, wideB), pair));
        high = _mm256_add_epi32(high, _mm256_madd_epi16(_mm256_unpackhi_epi16(wideA, wideB), pair));
    }

    void AddSingle(const uint8_t* a, __m256i single) {
        const __m256i wideA =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)));
        const __m256i zero = _mm256_setzero_si256();
        low = _mm256_add_epi32(low, _mm256_madd_epi16(_mm256_unpacklo_epi16(wideA, zero), single));
        high =
            _mm256_add_epi32(high, _mm256_madd_epi16(_mm256_unpackhi_epi16(wideA, zero), single));
    }

    // Per 128-bit lane: bytes 0-7, then 8-15, saturated to 16 bits and then to 0..255.
    void Store(uint8_t* out) const {
        const __m256i words = _mm256_packs_epi32(_mm256_srai_epi32(low, kSmoothWeightBits),
                                                 _mm256_srai_epi32(high, kSmoothWeightBits));
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(words, words), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
    }
};

// The weights of rows k and k + 1 side by side in every 32-bit lane.
inline __m256i WeightPair(const int16_t* weights, int k) {
    return _mm256_set1_epi32(
        int32_t(uint32_t(uint16_t(weights[k])) | (uint32_t(uint16_t(weights[k + 1])) << 16)));
}

// The window's weight pairs are formed once per call and each step takes 32 bytes of the
// column slice (two sets of sums sharing the rows' addresses and the weights), then 16; the
// tail of the row (fewer than 16 bytes) takes the plain loop. Windows of more than
// 2 x kMostPairs rows (reductions beyond about 1:10) form the pairs as they go.
void SmoothColumn(const uint8_t* const* rows, const int16_t* weights, int count, int bytes,
                  uint8_t* out) {
    constexpr int kMostPairs = 32;
    const __m256i half = _mm256_set1_epi32(1 << (kSmoothWeightBits - 1));
    const int pairCount = count / 2;
    const bool odd = (count & 1) != 0;
    const __m256i single =
        odd ? _mm256_set1_epi32(int32_t(uint16_t(weights[count - 1]))) : _mm256_setzero_si256();
    int x = 0;
    if (pairCount <= kMostPairs) {
        __m256i pairs[kMostPairs];
        for (int p = 0; p < pairCount; ++p) {
            pairs[p] = WeightPair(weights, 2 * p);
        }
        for (; bytes - x >= 32; x += 32) {
            ColumnSums first(half);
            ColumnSums second(half);
            for (int p = 0; p < pairCount; ++p) {
                const uint8_t* a = rows[2 * p] + x;
                const uint8_t* b = rows[2 * p + 1] + x;
                first.AddPair(a, b, pairs[p]);
                second.AddPair(a + 16, b + 16, pairs[p]);
            }
            if (odd) {
                first.AddSingle(rows[count - 1] + x, single);
                second.AddSingle(rows[count - 1] + x + 16, single);
            }
            first.Store(out + x);
            second.Store(out + x + 16);
        }
    }
    for (; bytes - x >= 16; x += 16) {
        ColumnSums sums(half);
        for (int p = 0; p < pairCount; ++p) {
            sums.AddPair(rows[2 * p] + x, rows[2 * p + 1] + x, WeightPair(weights, 2 * p));
        }
        if (odd) {
            sums.AddSingle(rows[count - 1] + x, single);
        }
        sums.Store(out + x);
    }
    if (x < bytes) {
        const uint8_t* tail[256];
        const int n = count < 256 ? count : 256;
        if (n == count) {
            for (int k = 0; k < count; ++k) {
                tail[k] = rows[k] + x;
            }
            SmoothLoops::Column(tail, weights, count, bytes - x, out + x);
        } else {
            // Windows this tall (reductions beyond 1:40) are rare: one byte at a time.
            for (; x < bytes; ++x) {
                int32_t sum = 1 << (kSmoothWeightBits - 1);
                for (int k = 0; k < count; ++k) {
                    sum += int32_t(rows[k][x]) * weights[k];
                }
                out[x] = SmoothLoops::ClampByte(sum);
            }
        }
    }
}

inline __m128i Load4Bytes(const uint8_t* p) {
    int32_t word;
    std::memcpy(&word, p, 4);
    return _mm_cvtsi32_si128(word);
}

// Four taps per step: 16 bytes from the window's pixel k hold pixels k .. k + 3, which one
// byte shuffle lays out as pairs (k, k + 1) in the low half and (k + 2, k + 3) in the high
// half, each channel's two bytes side by side; widened to 16 bits, one multiply-add with the
// weight pairs gives each channel's sums of two taps. The two halves are added at the end.
// Zero weights pad every window to a multiple of four taps. The same integer sums as the
// plain form, only grouped differently.
void SmoothRow(const uint8_t* in, const RowKernels::SmoothRowTaps& taps, int width, uint8_t* out) {
    const __m256i half =
        _mm256_setr_epi32(1 << (kSmoothWeightBits - 1), 1 << (kSmoothWeightBits - 1),
                          1 << (kSmoothWeightBits - 1), 0, 0, 0, 0, 0);
    const __m128i pairs = _mm_setr_epi8(0, 3, 1, 4, 2, 5, -1, -1, 6, 9, 7, 10, 8, 11, -1, -1);
    const __m256i spread = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
    for (int j = 0; j < width; ++j, out += 3) {
        const uint8_t* p = in + size_t(taps.first[j]) * 3;
        const int16_t* w = taps.weights + size_t(j) * taps.stride;
        const int count = taps.count[j];
        __m256i sum = half;
        for (int k = 0; k < count; k += 4, p += 12, w += 4) {
            const __m128i bytes =
                _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), pairs);
            const __m256i weights = _mm256_permutevar8x32_epi32(
                _mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(w))),
                spread);
            sum = _mm256_add_epi32(sum, _mm256_madd_epi16(_mm256_cvtepu8_epi16(bytes), weights));
        }
        __m128i total =
            _mm_add_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
        total = _mm_srai_epi32(total, kSmoothWeightBits);
        total = _mm_packus_epi16(_mm_packs_epi32(total, total), total);
        const uint32_t packed = uint32_t(_mm_cvtsi128_si32(total));
        out[0] = uint8_t(packed);
        out[1] = uint8_t(packed >> 8);
        out[2] = uint8_t(packed >> 16);
    }
}

} // namespace

constinit const RowKernels::KernelSet kKernels{"avx2",    RotateInterior, RotateDeep, ResizeRow,
                                               MirrorRow, SmoothColumn,   SmoothRow};

} // namespace quillmar::avx2
