#pragma once

#include "../SaveOptions.h"

#include <cstdint>

class ByteBuffer;
class TwDIB;

// Each encoder turns a 24-bit image into the bytes of one file, with the settings of
// `options` that belong to its format, and returns false on any error. None prints, aborts
// or exits.
bool EncodeBmp(const TwDIB& image, ByteBuffer* out, const SaveOptions& options = {});
// jpegQuality, jpegSubsampling
bool EncodeJpeg(const TwDIB& image, ByteBuffer* out, const SaveOptions& options = {});
// pngCompressionLevel
bool EncodePng(const TwDIB& image, ByteBuffer* out, const SaveOptions& options = {});
// 8-bit RGB; tiffCompression (LZW and Deflate with the horizontal predictor)
bool EncodeTiff(const TwDIB& image, ByteBuffer* out, const SaveOptions& options = {});
// Gives a TIFF our encoder wrote its print resolution (unit RESUNIT_INCH or
// RESUNIT_CENTIMETER, pixels per unit). The directory is written again at the file's end.
bool SetTiffResolution(ByteBuffer* tiff, uint16_t unit, double x, double y);
// adaptive 8-bit palette
bool EncodeGif(const TwDIB& image, ByteBuffer* out, const SaveOptions& options = {});
