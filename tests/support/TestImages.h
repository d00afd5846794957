#pragma once

#include "image/TwDIB.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Small pictures for tests. Rows are given bottom row first (storage order).

// A 24-bit image whose pixels have all three bytes equal to the values given, row by row.
void MakeGrey(TwDIB* image, int width, int height, std::initializer_list<int> values);

// A 24-bit image with a deterministic pattern of distinct colours (for any size).
void MakePattern(TwDIB* image, int width, int height, uint32_t seed = 1);

// The B, G, R bytes of one pixel (column x, storage row).
struct Bgr {
    int b, g, r;
    bool operator==(const Bgr&) const = default;
};
Bgr PixelAt(const TwDIB& image, int x, int row);

// The first byte of every pixel, row by row in storage order.
std::vector<int> FirstBytes(const TwDIB& image);

// True when both images have the same size, depth and block bytes (padding included).
bool SameBlock(const TwDIB& a, const TwDIB& b);

// Largest difference of any pixel byte between two images of the same size.
int MaxDifference(const TwDIB& a, const TwDIB& b);

// A name usable in a parameterised test: letters and digits kept, the rest "_".
std::string TestName(const std::string& text);

// Human-readable description for failure messages.
std::string Describe(const TwDIB& image);
