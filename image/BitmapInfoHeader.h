#pragma once

#include <cstdint>

// The 40-byte header that opens every packed bitmap block. Its layout is the Windows
// BITMAPINFOHEADER, little-endian, so that a block written after a 14-byte file header is a
// valid BMP file as it stands.
struct BitmapInfoHeader {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};

static_assert(sizeof(BitmapInfoHeader) == 40, "BitmapInfoHeader must be 40 bytes");
