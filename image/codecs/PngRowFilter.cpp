#include "PngRowFilter.h"

#include <cstdlib>
#include <cstring>

namespace {

enum FilterType : uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

// A filtered byte is a difference modulo 256; its size is its distance from zero, here
// written as the distance of the byte moved by 128 from 128, which the compiler sums 16
// bytes at a time (twice as fast as the plain form).
inline uint32_t Magnitude(uint8_t value) {
    return uint32_t(std::abs(int(uint8_t(value ^ 0x80)) - 128));
}

// Each filter in its own loop with no branch on the type inside, writing its bytes and
// adding up their sizes in the same pass, so that the compiler vectorises both. Each works
// on the bytes [begin, end) of the row; the first pixel has no left neighbour (a = c = 0).
uint32_t None(const uint8_t* row, size_t begin, size_t end) {
    uint32_t sum = 0;
    for (size_t i = begin; i < end; ++i) {
        sum += Magnitude(row[i]);
    }
    return sum;
}

uint32_t Sub(const uint8_t* row, size_t begin, size_t end, size_t n, uint8_t* out) {
    uint32_t sum = 0;
    size_t i = begin;
    for (; i < end && i < n; ++i) {
        out[i] = row[i];
        sum += Magnitude(row[i]);
    }
    for (; i < end; ++i) {
        const auto value = uint8_t(row[i] - row[i - n]);
        out[i] = value;
        sum += Magnitude(value);
    }
    return sum;
}

uint32_t Up(const uint8_t* row, const uint8_t* above, size_t begin, size_t end, uint8_t* out) {
    uint32_t sum = 0;
    for (size_t i = begin; i < end; ++i) {
        const auto value = uint8_t(row[i] - above[i]);
        out[i] = value;
        sum += Magnitude(value);
    }
    return sum;
}

uint32_t Average(const uint8_t* row, const uint8_t* above, size_t begin, size_t end, size_t n,
                 uint8_t* out) {
    uint32_t sum = 0;
    size_t i = begin;
    for (; i < end && i < n; ++i) {
        const auto value = uint8_t(row[i] - (above[i] >> 1));
        out[i] = value;
        sum += Magnitude(value);
    }
    for (; i < end; ++i) {
        const auto value = uint8_t(row[i] - ((unsigned(row[i - n]) + above[i]) >> 1));
        out[i] = value;
        sum += Magnitude(value);
    }
    return sum;
}

// The predictor in 16-bit arithmetic (its distances reach 510), which the compiler works
// on 8 bytes at a time.
uint32_t Paeth(const uint8_t* row, const uint8_t* above, size_t begin, size_t end, size_t n,
               uint8_t* out) {
    uint32_t sum = 0;
    size_t i = begin;
    for (; i < end && i < n; ++i) {
        const auto value = uint8_t(row[i] - above[i]); // the predictor of (0, b, 0) is b
        out[i] = value;
        sum += Magnitude(value);
    }
    for (; i < end; ++i) {
        const int16_t a = row[i - n];
        const int16_t b = above[i];
        const int16_t c = above[i - n];
        const auto pa = int16_t(std::abs(b - c));         // |p - a| with p = a + b - c
        const auto pb = int16_t(std::abs(a - c));         // |p - b|
        const auto pc = int16_t(std::abs(a + b - 2 * c)); // |p - c|
        const int16_t predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        const auto value = uint8_t(row[i] - predicted);
        out[i] = value;
        sum += Magnitude(value);
    }
    return sum;
}

} // namespace

namespace PngRowFilter {

void FilterRow(const uint8_t* row, const uint8_t* previous, size_t bytes, int pixelBytes,
               uint8_t* out, uint8_t* scratch) {
    const size_t n = size_t(pixelBytes) < bytes ? size_t(pixelBytes) : bytes;
    uint8_t* const filtered[5] = {nullptr, scratch, scratch + bytes, scratch + 2 * bytes,
                                  scratch + 3 * bytes};
    // The row above the first is zeros, as the format defines it.
    const uint8_t* above = previous;
    if (above == nullptr) {
        uint8_t* zeros = scratch + 4 * bytes;
        std::memset(zeros, 0, bytes);
        above = zeros;
    }

    // 32-bit sums are the fast ones; a block of 2^24 bytes (of at most 128 each) cannot
    // overflow one, and only rows of over 5 million pixels take more than a block.
    constexpr size_t kBlock = size_t{1} << 24;
    uint64_t sums[5] = {};
    for (size_t begin = 0; begin < bytes; begin += kBlock) {
        const size_t end = bytes - begin > kBlock ? begin + kBlock : bytes;
        sums[kNone] += None(row, begin, end);
        sums[kSub] += Sub(row, begin, end, n, filtered[kSub]);
        sums[kUp] += Up(row, above, begin, end, filtered[kUp]);
        sums[kAverage] += Average(row, above, begin, end, n, filtered[kAverage]);
        sums[kPaeth] += Paeth(row, above, begin, end, n, filtered[kPaeth]);
    }
    uint8_t best = kNone;
    for (uint8_t type = kSub; type <= kPaeth; ++type) {
        if (sums[type] < sums[best]) {
            best = type;
        }
    }
    out[0] = best;
    std::memcpy(out + 1, best == kNone ? row : filtered[best], bytes);
}

} // namespace PngRowFilter
