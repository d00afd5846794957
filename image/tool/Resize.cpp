#include "../RowParallel.h"
#include "../TwDIB.h"
#include "../TwTool.h"

#include <vector>

namespace {

// Per output byte n of a row (pixel n / bytes, channel n % bytes): where its two source
// columns start and the two horizontal weights. Computed once per image, so the row loop
// is a plain walk over arrays that the compiler can vectorise.
struct ColumnTerms {
    std::vector<int> left;      // byte offset of column ix, channel included
    std::vector<int> right;     // byte offset of column ix1
    std::vector<double> weight; // 1 - fx
    std::vector<double> fx;
};

ColumnTerms MakeColumnTerms(int sourceWidth, int newWidth, int bytes, double sx) {
    ColumnTerms t;
    const size_t n = size_t(newWidth) * bytes;
    t.left.resize(n);
    t.right.resize(n);
    t.weight.resize(n);
    t.fx.resize(n);
    for (int j = 0; j < newWidth; ++j) {
        const double X = j / sx;
        const int ix = int(X);
        const double fx = X - ix;
        const int ix1 = ix == sourceWidth - 1 ? sourceWidth - 1 : ix + 1;
        for (int k = 0; k < bytes; ++k) {
            const size_t at = size_t(j) * bytes + k;
            t.left[at] = ix * bytes + k;
            t.right[at] = ix1 * bytes + k;
            t.weight[at] = 1 - fx;
            t.fx[at] = fx;
        }
    }
    return t;
}

// One output row from the two source rows; the sum is the definition's, term by term.
__attribute__((target_clones("avx2", "default"))) void
ResampleRow(const uint8_t* rowA, const uint8_t* rowB, const int* left, const int* right,
            const double* gx, const double* fx, double gy, double fy, uint8_t* out, int count) {
    for (int n = 0; n < count; ++n) {
        const double a = rowA[left[n]];
        const double b = rowB[left[n]];
        const double c = rowA[right[n]];
        const double d = rowB[right[n]];
        out[n] = uint8_t(int(a * gx[n] * gy + 0.5 + b * gx[n] * fy + c * fx[n] * gy +
                             d * fx[n] * fy));
    }
}

} // namespace

bool TwTool::Resize(const TwDIB* source, TwDIB* target, int newWidth, int newHeight) {
    if (newHeight < 1 || source == nullptr || target == nullptr) {
        return false;
    }
    const int width = source->Width();
    const int height = source->Height();
    // An empty source has no pixel to sample, and a width below 1 no pixel to write.
    if (width <= 0 || height <= 0 || newWidth < 1) {
        return false;
    }
    const double sx = double(newWidth) / width;
    const double sy = double(newHeight) / height;
    if (sx == 1.0 && sy == 1.0) {
        return target->CopyFrom(source);
    }
    const int bits = source->BitCount();
    if (!target->Create(newWidth, newHeight, uint16_t(bits))) {
        return false;
    }
    const int bytes = bits / 8;
    const ColumnTerms columns = MakeColumnTerms(width, newWidth, bytes, sx);
    const int count = newWidth * bytes;
    RowParallel::For(newHeight, 64, [&](int begin, int end) {
        for (int i = begin; i < end; ++i) {
            const double Y = i / sy;
            const int iy = int(Y);
            const double fy = Y - iy;
            const int iy1 = iy == height - 1 ? height - 1 : iy + 1;
            ResampleRow(source->Row(iy), source->Row(iy1), columns.left.data(),
                        columns.right.data(), columns.weight.data(), columns.fx.data(), 1 - fy,
                        fy, target->Row(i), count);
        }
    });
    return true;
}
