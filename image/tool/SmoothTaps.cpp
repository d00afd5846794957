#include "SmoothTaps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Kernel {
    double support;
    double (*weight)(double x);
};

double Lanczos3(double x) {
    x = std::fabs(x);
    if (x < 1e-12) {
        return 1.0;
    }
    if (x >= 3.0) {
        return 0.0;
    }
    const double px = kPi * x;
    return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// B = C = 1/3: smooth, with only a trace of overshoot at edges.
double Mitchell(double x) {
    x = std::fabs(x);
    if (x < 1.0) {
        return (7.0 * x * x * x - 12.0 * x * x + 16.0 / 3.0) / 6.0;
    }
    if (x < 2.0) {
        return (-7.0 / 3.0 * x * x * x + 12.0 * x * x - 20.0 * x + 32.0 / 3.0) / 6.0;
    }
    return 0.0;
}

} // namespace

SmoothTaps::SmoothTaps(int sourceSize, int resultSize)
    : sourceSize(sourceSize), resultSize(resultSize), first(std::size_t(resultSize)),
      count(std::size_t(resultSize)) {
    // Source index k covers [k, k + 1) and result index i covers [i, i + 1) * scale: both are
    // sampled at their centres, so the picture neither shifts nor loses half a pixel at an edge.
    const double scale = double(sourceSize) / resultSize;
    const Kernel kernel = scale >= 1.0 ? Kernel{3.0, Lanczos3} : Kernel{2.0, Mitchell};
    const double stretch = std::max(scale, 1.0);
    const double support = kernel.support * stretch;
    const int window = int(std::ceil(support)) * 2 + 1;

    std::vector<int32_t> fixedWeights(std::size_t(resultSize) * window);
    std::vector<double> real(static_cast<size_t>(window));
    constexpr double kOne = double(1 << kSmoothWeightBits);
    for (int i = 0; i < resultSize; ++i) {
        const double center = (i + 0.5) * scale;
        int lo = std::max(0, int(center - support + 0.5));
        const int hi = std::min(sourceSize, int(center + support + 0.5));
        int n = std::max(0, hi - lo);
        double sum = 0;
        for (int k = 0; k < n; ++k) {
            real[std::size_t(k)] = kernel.weight((lo + k + 0.5 - center) / stretch);
            sum += real[std::size_t(k)];
        }
        int32_t* fixed = fixedWeights.data() + std::size_t(i) * window;
        int start = lo;
        if (n == 0 || sum == 0.0) {
            // Nothing under the kernel (only conceivable at a one-pixel edge): the nearest pixel.
            start = std::clamp(int(center), 0, sourceSize - 1);
            n = 1;
            fixed[0] = int32_t(kOne);
        } else {
            int32_t total = 0;
            int largest = 0;
            for (int k = 0; k < n; ++k) {
                fixed[k] = int32_t(std::floor(real[std::size_t(k)] / sum * kOne + 0.5));
                total += fixed[k];
                if (fixed[k] > fixed[largest]) {
                    largest = k;
                }
            }
            // Rounding each weight may leave the sum a few units off 1; the largest weight
            // takes the difference, so that a flat picture gives back its own value.
            fixed[largest] += int32_t(kOne) - total;
            // A window cut short by the edge could in principle normalise to weights beyond
            // what 16 bits hold; the nearest pixel is then the honest answer.
            if (std::any_of(fixed, fixed + n, [](int32_t w) { return w < -32768 || w > 32767; })) {
                fixed[0] = int32_t(kOne);
                lo = std::clamp(int(center), 0, sourceSize - 1);
                n = 1;
            }
            // Taps that rounded to nothing cost time and add nothing.
            int begin = 0;
            while (begin < n - 1 && fixed[begin] == 0) {
                ++begin;
            }
            while (n - 1 > begin && fixed[n - 1] == 0) {
                --n;
            }
            std::copy(fixed + begin, fixed + n, fixed);
            start = lo + begin;
            n -= begin;
        }
        first[std::size_t(i)] = start;
        count[std::size_t(i)] = n;
        maxCount = std::max(maxCount, n);
    }
    // Zeros up to a multiple of four taps let a vector kernel take every window four taps at
    // a time: the extra taps add nothing.
    stride = (maxCount + 3) / 4 * 4;
    weights.assign(std::size_t(resultSize) * stride, 0);
    for (int i = 0; i < resultSize; ++i) {
        const int32_t* fixed = fixedWeights.data() + std::size_t(i) * window;
        std::transform(fixed, fixed + count[std::size_t(i)],
                       weights.begin() + std::ptrdiff_t(i) * stride,
                       [](int32_t w) { return int16_t(w); });
    }
}
