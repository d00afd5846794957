#pragma once

#include <cstdint>

// The inner loops of rotation, resize and mirroring for 3-byte pixels, in one plain and one
// AVX2 form. The smooth resize's loops are integer arithmetic, so their forms agree by
// construction.
//
// The bilinear loops: Both compute, per byte, a*(1-fx)*(1-fy) + 0.5 + b*(1-fx)*fy + c*fx*(1-fy) +
// d*fx*fy in double precision in exactly that order, then truncate: the AVX2 form does the same
// IEEE operations on the three bytes of a pixel at once, so both give the same bytes.
//
// Threading: pure functions of their arguments.
namespace RowKernels {

struct RotateSource {
    const uint8_t* bits;
    int stride;
};

// Pixels [first, last) of a rotated row whose four neighbours all lie inside the source
// (0 < x < W - 1 and 0 < y < H - 1).
using RotateInteriorFn = void (*)(const RotateSource& source, const float* xs, const float* ys,
                                  int first, int last, uint8_t* row);

// Pixels [first, last) of a rotated row that also have x >= 1 and y >= 1. There fx and fy
// are multiples of 2^-23 (fractional parts of floats of at least 1), so 1 - fx, fx, 1 - fy
// and fy have at most 24 significant bits: the weight products (1-fx)*(1-fy) etc. are exact
// in double, and so is a*(1-fx) for a byte a. Then (a*(1-fx))*(1-fy) and a*((1-fx)*(1-fy))
// are both the one correctly rounded value of the exact product, so the four weights may
// be formed once per pixel and shared by its bytes without changing any result.
using RotateDeepFn = RotateInteriorFn;

// Per target column of a resize: byte offsets of source columns ix and ix1, and the
// horizontal weights 1 - fx and fx.
struct ResizeColumns {
    const int* left;
    const int* right;
    const double* gx;
    const double* fx;
};

using ResizeRowFn = void (*)(const uint8_t* rowA, const uint8_t* rowB, const ResizeColumns& columns,
                             double gy, double fy, int width, uint8_t* out);

// Mirrors one row of `width` 3-byte pixels left to right (pixel bytes only).
using MirrorRowFn = void (*)(const uint8_t* in, uint8_t* out, int width);

// The smooth resize down a column: for each of `bytes` bytes b,
//     out[b] = clamp((sum over k of rows[k][b] * weights[k] + half) >> kSmoothWeightBits)
// with the sum in 32-bit integers and the result clamped to 0..255.
using SmoothColumnFn = void (*)(const uint8_t* const* rows, const int16_t* weights, int count,
                                int bytes, uint8_t* out);

// The smooth resize along a row of 3-byte pixels: result pixel j sums source pixels
// first[j] .. first[j] + count[j] - 1 with weights[j * stride ...], byte by byte, as above.
// The weights are padded with zeros to `stride`, a multiple of 4, and the row may be read
// up to 16 bytes past its last pixel (the caller provides them).
struct SmoothRowTaps {
    const int32_t* first;
    const int32_t* count;
    const int16_t* weights;
    int stride;
};
using SmoothRowFn = void (*)(const uint8_t* in, const SmoothRowTaps& taps, int width, uint8_t* out);

struct KernelSet {
    const char* name;
    RotateInteriorFn rotateInterior;
    RotateDeepFn rotateDeep;
    ResizeRowFn resizeRow;
    MirrorRowFn mirrorRow;
    SmoothColumnFn smoothColumn;
    SmoothRowFn smoothRow;
};

const KernelSet& Scalar();
// Null when the processor has no AVX2.
const KernelSet* Avx2();

// The set in use: AVX2 where the processor has it, else the plain one.
const KernelSet& Active();
// Chooses the set for tests and benchmarks; "scalar" or "avx2". False when not available.
bool Select(const char* name);

} // namespace RowKernels
