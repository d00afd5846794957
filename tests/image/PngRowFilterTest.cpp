// The row filter against the format's definitions written out plainly: the five filtered
// forms of a row and the choice of the one with the smallest sum of absolute values.
#include "image/codecs/PngRowFilter.h"

#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

int PlainPaeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) {
        return a;
    }
    return pb <= pc ? b : c;
}

// The filtered line (type byte first) for one type, from the definitions.
std::vector<uint8_t> PlainFilter(const std::vector<uint8_t>& row, const std::vector<uint8_t>& above,
                                 int n, int type) {
    std::vector<uint8_t> out{uint8_t(type)};
    for (size_t i = 0; i < row.size(); ++i) {
        const int x = row[i];
        const int a = i >= size_t(n) ? row[i - n] : 0;
        const int b = above[i];
        const int c = i >= size_t(n) ? above[i - n] : 0;
        const int predictions[] = {0, a, b, (a + b) / 2, PlainPaeth(a, b, c)};
        out.push_back(uint8_t(x - predictions[type]));
    }
    return out;
}

long PlainCost(const std::vector<uint8_t>& line) {
    long sum = 0;
    for (size_t i = 1; i < line.size(); ++i) {
        sum += line[i] < 128 ? line[i] : 256 - line[i];
    }
    return sum;
}

std::vector<uint8_t> PlainChoice(const std::vector<uint8_t>& row, const std::vector<uint8_t>& above,
                                 int n) {
    std::vector<uint8_t> best = PlainFilter(row, above, n, 0);
    for (int type = 1; type <= 4; ++type) {
        std::vector<uint8_t> line = PlainFilter(row, above, n, type);
        if (PlainCost(line) < PlainCost(best)) {
            best = line;
        }
    }
    return best;
}

std::vector<uint8_t> Filtered(const std::vector<uint8_t>& row, const std::vector<uint8_t>* above,
                              int n) {
    std::vector<uint8_t> out(row.size() + 1, 0xEE);
    std::vector<uint8_t> scratch(5 * row.size(), 0xEE);
    PngRowFilter::FilterRow(row.data(), above ? above->data() : nullptr, row.size(), n, out.data(),
                            scratch.data());
    return out;
}

class RowFilter : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(RowFilter, EqualsTheDefinitionsOnRandomRows) {
    const auto [bytes, n] = GetParam();
    std::mt19937 random(uint32_t(bytes * 31 + n));
    for (int trial = 0; trial < 40; ++trial) {
        // Smooth rows, noisy rows and rows in between, so that every filter wins sometimes.
        const int noise = trial % 5 == 0 ? 256 : 1 + trial % 7;
        std::vector<uint8_t> row(static_cast<size_t>(bytes)), above(static_cast<size_t>(bytes));
        const int slope = int(random() % 7) - 3;
        for (int i = 0; i < bytes; ++i) {
            above[size_t(i)] = uint8_t(i * slope + int(random() % uint32_t(noise)));
            row[size_t(i)] = uint8_t(above[size_t(i)] + trial + int(random() % uint32_t(noise)));
        }
        EXPECT_EQ(Filtered(row, &above, n), PlainChoice(row, above, n)) << "trial " << trial;
        // The first row of a picture has zeros above it.
        const std::vector<uint8_t> zeros(size_t(bytes), 0);
        EXPECT_EQ(Filtered(row, nullptr, n), PlainChoice(row, zeros, n)) << "trial " << trial;
    }
}

INSTANTIATE_TEST_SUITE_P(RowSizes, RowFilter,
                         ::testing::Values(std::make_tuple(1, 1), std::make_tuple(3, 3),
                                           std::make_tuple(6, 3), std::make_tuple(300, 3),
                                           std::make_tuple(4, 4), std::make_tuple(1001, 3),
                                           std::make_tuple(64, 1)));

// One row for which each filter is clearly the best, so each one's arithmetic is checked
// where it is chosen.
TEST(RowFilterChoice, EachFilterWinsWhereItShould) {
    const int n = 3, bytes = 60;
    std::vector<uint8_t> above(bytes), row(bytes);
    auto check = [&](int expected) {
        const std::vector<uint8_t> out = Filtered(row, &above, n);
        EXPECT_EQ(out[0], expected);
        EXPECT_EQ(out, PlainFilter(row, above, n, expected));
    };
    for (int i = 0; i < bytes; ++i) { // small values: None is already near zero
        above[i] = uint8_t(200 - i);
        row[i] = uint8_t(i % 2);
    }
    check(0);
    for (int i = 0; i < bytes; ++i) { // a row that is one colour: Sub
        above[i] = uint8_t(i * 37);
        row[i] = 90;
    }
    check(1);
    for (int i = 0; i < bytes; ++i) { // the row above again: Up
        above[i] = uint8_t(i * 37 + 100);
        row[i] = above[i];
    }
    check(2);
    for (int i = 0; i < bytes; ++i) { // each byte the mean of left and above: Average
        above[i] = uint8_t((i * 53) % 200);
    }
    for (int i = 0; i < bytes; ++i) {
        const int a = i >= n ? row[i - n] : 0;
        row[i] = uint8_t((a + above[i]) / 2);
    }
    check(3);
    // Paeth: on the left the row above is flat and the row repeats its left neighbour (Paeth
    // takes a, as Sub does); on the right the row repeats the one above, which varies from
    // pixel to pixel (Paeth takes b, as Up does). Only Paeth is right on both halves.
    for (int i = 0; i < bytes; ++i) {
        const bool left = i < bytes / 2;
        above[i] = left ? 200 : uint8_t(i * 71 + 13);
        row[i] = left ? 50 : above[i];
    }
    check(4);
}

} // namespace
