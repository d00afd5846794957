#pragma once

#include <cstdint>

class ByteBuffer;
class TwDIB;

// Each encoder turns a 24-bit image into the bytes of one file, with the format's default
// settings, and returns false on any error. None prints, aborts or exits.
bool EncodeBmp(const TwDIB& image, ByteBuffer* out);
bool EncodeJpeg(const TwDIB& image, ByteBuffer* out); // quality 75, 4:2:0
bool EncodePng(const TwDIB& image, ByteBuffer* out);  // default compression
bool EncodeTiff(const TwDIB& image, ByteBuffer* out); // 8-bit RGB, LZW
bool EncodeGif(const TwDIB& image, ByteBuffer* out);  // adaptive 8-bit palette
