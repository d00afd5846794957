#pragma once

#include <cstddef>
#include <cstdint>

class TwDIB;

// Each decoder turns the bytes of one file into a 24-bit bottom-up image, composited over
// opaque black. They write into a fresh image owned by the caller and return false on any
// error; none prints, aborts or exits, whatever the bytes are.
bool DecodeJpeg(const uint8_t* data, size_t size, TwDIB* out);
bool DecodePng(const uint8_t* data, size_t size, TwDIB* out);
bool DecodeTiff(const uint8_t* data, size_t size, TwDIB* out);
bool DecodeGif(const uint8_t* data, size_t size, TwDIB* out);
// Every BMP variant, run-length files included.
bool DecodeBmp(const uint8_t* data, size_t size, TwDIB* out);
