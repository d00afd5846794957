/*
 * Times repeated calls of a callable with a steady clock and returns the median run in
 * milliseconds.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

// Median wall time of `runs` calls, in milliseconds.
inline double MedianMilliseconds(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int n = 0; n < runs; ++n) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    // For an even count this is the upper of the two middle values: four sorted samples give
    // times[2].
    return times[times.size() / 2];
}
