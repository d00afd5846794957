#pragma once

#include <cstdint>
#include <vector>

class TwDIB;

struct PaletteColor {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

struct QuantizedImage {
    std::vector<PaletteColor> palette; // at most 256 entries
    std::vector<uint8_t> indices;      // width x height, top row first
};

// Reduces a 24-bit picture to at most 256 colours for GIF output. A picture with 256
// colours or fewer keeps them exactly. Otherwise the palette comes from a median cut of
// the colour histogram (5 bits per channel) and the picture is mapped with Floyd-Steinberg
// error diffusion. Deterministic: the same picture always gives the same bytes.
bool QuantizeImage(const TwDIB& image, QuantizedImage* out);
