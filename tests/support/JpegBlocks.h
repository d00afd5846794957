#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A JPEG file's compressed picture as libjpeg reads it without decoding: each component's
// blocks of DCT coefficients and its quantisation table. Two files with equal blocks hold
// the same picture data, whatever their metadata and Huffman coding.
struct JpegBlocks {
    int width = 0;
    int height = 0;
    struct Component {
        int blocksWide = 0;
        int blocksHigh = 0;
        int horizontalSampling = 0;
        int verticalSampling = 0;
        std::vector<int16_t> coefficients; // blocks of 64, rows of blocks
        std::vector<int> quantisation;
        bool operator==(const Component&) const = default;
    };
    std::vector<Component> components;
    bool operator==(const JpegBlocks&) const = default;
};

// False when the bytes are not a JPEG libjpeg reads.
bool ReadJpegBlocks(const std::string& file, JpegBlocks* blocks);
