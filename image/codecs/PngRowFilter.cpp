#include "PngRowFilter.h"

#include <cstdlib>
#include <cstring>

namespace {

enum FilterType : uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

// A filtered byte is a difference modulo 256; its size is its distance from zero.
inline uint32_t Magnitude(uint8_t value) {
    return value < 128 ? value : 256u - value;
}

uint64_t SumOf(const uint8_t* bytes, size_t count) {
    // 32-bit sums vectorise best; a block of 2^24 bytes cannot overflow one.
    constexpr size_t kBlock = size_t{1} << 24;
    uint64_t total = 0;
    for (size_t start = 0; start < count; start += kBlock) {
        const size_t end = count - start > kBlock ? start + kBlock : count;
        uint32_t sum = 0;
        for (size_t i = start; i < end; ++i) {
            sum += Magnitude(bytes[i]);
        }
        total += sum;
    }
    return total;
}

inline uint8_t PaethPredictor(int a, int b, int c) {
    const int pa = std::abs(b - c);         // |p - a| with p = a + b - c
    const int pb = std::abs(a - c);         // |p - b|
    const int pc = std::abs(a + b - 2 * c); // |p - c|
    if (pa <= pb && pa <= pc) {
        return uint8_t(a);
    }
    return uint8_t(pb <= pc ? b : c);
}

// Each filter in its own loop with no branch on the type inside, so that the compiler can
// vectorise it. The first pixel has no left neighbour (a = c = 0).
void Sub(const uint8_t* row, size_t bytes, int n, uint8_t* out) {
    std::memcpy(out, row, size_t(n) < bytes ? size_t(n) : bytes);
    for (size_t i = size_t(n); i < bytes; ++i) {
        out[i] = uint8_t(row[i] - row[i - n]);
    }
}

void Up(const uint8_t* row, const uint8_t* above, size_t bytes, uint8_t* out) {
    for (size_t i = 0; i < bytes; ++i) {
        out[i] = uint8_t(row[i] - above[i]);
    }
}

void Average(const uint8_t* row, const uint8_t* above, size_t bytes, int n, uint8_t* out) {
    const size_t first = size_t(n) < bytes ? size_t(n) : bytes;
    for (size_t i = 0; i < first; ++i) {
        out[i] = uint8_t(row[i] - (above[i] >> 1));
    }
    for (size_t i = first; i < bytes; ++i) {
        out[i] = uint8_t(row[i] - ((unsigned(row[i - n]) + above[i]) >> 1));
    }
}

void Paeth(const uint8_t* row, const uint8_t* above, size_t bytes, int n, uint8_t* out) {
    const size_t first = size_t(n) < bytes ? size_t(n) : bytes;
    for (size_t i = 0; i < first; ++i) {
        out[i] = uint8_t(row[i] - above[i]); // the predictor of (0, b, 0) is b
    }
    for (size_t i = first; i < bytes; ++i) {
        out[i] = uint8_t(row[i] - PaethPredictor(row[i - n], above[i], above[i - n]));
    }
}

} // namespace

namespace PngRowFilter {

void FilterRow(const uint8_t* row, const uint8_t* previous, size_t bytes, int pixelBytes,
               uint8_t* out, uint8_t* scratch) {
    uint8_t* sub = scratch;
    uint8_t* up = scratch + bytes;
    uint8_t* average = scratch + 2 * bytes;
    uint8_t* paeth = scratch + 3 * bytes;
    // The row above the first is zeros, as the format defines it.
    const uint8_t* above = previous;
    if (above == nullptr) {
        uint8_t* zeros = scratch + 4 * bytes;
        std::memset(zeros, 0, bytes);
        above = zeros;
    }

    Sub(row, bytes, pixelBytes, sub);
    Up(row, above, bytes, up);
    Average(row, above, bytes, pixelBytes, average);
    Paeth(row, above, bytes, pixelBytes, paeth);

    const uint8_t* candidates[] = {row, sub, up, average, paeth};
    uint8_t best = kNone;
    uint64_t bestSum = SumOf(row, bytes);
    for (uint8_t type = kSub; type <= kPaeth; ++type) {
        const uint64_t sum = SumOf(candidates[type], bytes);
        if (sum < bestSum) {
            best = type;
            bestSum = sum;
        }
    }
    out[0] = best;
    std::memcpy(out + 1, candidates[best], bytes);
}

} // namespace PngRowFilter
