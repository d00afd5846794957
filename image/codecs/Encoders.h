#pragma once

#include <cstdint>
#include <vector>

class TwDIB;

// Each encoder turns a 24-bit image into the bytes of one file, with the format's default
// settings, and returns false on any error. None prints, aborts or exits.
bool EncodeBmp(const TwDIB& image, std::vector<uint8_t>* out);
bool EncodeJpeg(const TwDIB& image, std::vector<uint8_t>* out); // quality 75, 4:2:0
bool EncodePng(const TwDIB& image, std::vector<uint8_t>* out);  // default compression
bool EncodeTiff(const TwDIB& image, std::vector<uint8_t>* out); // 8-bit RGB, LZW
bool EncodeGif(const TwDIB& image, std::vector<uint8_t>* out);  // adaptive 8-bit palette
