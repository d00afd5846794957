#pragma once

#include <cstdint>

// Row conversions shared by the decoders. Every decoded picture ends as 8-bit blue, green,
// red, composited over opaque black on the stored (not linearised) values.
namespace PixelConvert {

// value x alpha / 255, rounded to nearest.
inline uint8_t OverBlack(unsigned value, unsigned alpha) {
    return static_cast<uint8_t>((value * alpha + 127) / 255);
}

inline void RgbToBgr(const uint8_t* rgb, uint8_t* bgr, int width) {
    for (int x = 0; x < width; ++x, rgb += 3, bgr += 3) {
        bgr[0] = rgb[2];
        bgr[1] = rgb[1];
        bgr[2] = rgb[0];
    }
}

inline void RgbaOverBlackToBgr(const uint8_t* rgba, uint8_t* bgr, int width) {
    for (int x = 0; x < width; ++x, rgba += 4, bgr += 3) {
        const unsigned a = rgba[3];
        bgr[0] = OverBlack(rgba[2], a);
        bgr[1] = OverBlack(rgba[1], a);
        bgr[2] = OverBlack(rgba[0], a);
    }
}

} // namespace PixelConvert
