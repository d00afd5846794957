#pragma once

#include "../CodecResult.h"
#include "../SaveOptions.h"

#include <cstdint>
#include <vector>

class ByteBuffer;
class TwDIB;

// Each encoder turns a 24-bit image into the bytes of one file, with the settings of
// `options` that belong to its format, or says why not (CodecResult.h). None prints, aborts
// or exits.
EncodeResult EncodeBmp(const TwDIB& image, ByteBuffer* out, const SaveOptions& options = {});
// jpegQuality, jpegSubsampling
EncodeResult EncodeJpeg(const TwDIB& image, ByteBuffer* out, const SaveOptions& options = {});
// pngCompressionLevel
EncodeResult EncodePng(const TwDIB& image, ByteBuffer* out, const SaveOptions& options = {});
// 8-bit RGB; tiffCompression (LZW and Deflate with the horizontal predictor)
EncodeResult EncodeTiff(const TwDIB& image, ByteBuffer* out, const SaveOptions& options = {});
// Gives a TIFF our encoder wrote its print resolution (unit RESUNIT_INCH or
// RESUNIT_CENTIMETER, pixels per unit). The directory is written again at the file's end.
bool SetTiffResolution(ByteBuffer* tiff, uint16_t unit, double x, double y);
// adaptive 8-bit palette
EncodeResult EncodeGif(const TwDIB& image, ByteBuffer* out, const SaveOptions& options = {});
// webpQuality, webpLossless; both cores where the encoder can use them
EncodeResult EncodeWebp(const TwDIB& image, ByteBuffer* out, const SaveOptions& options = {});
// avifQuality, avifSpeed, through libheif's AV1 encoder
EncodeResult EncodeAvif(const TwDIB& image, ByteBuffer* out, const SaveOptions& options = {});
// The same, with the metadata blocks placed where each format keeps them: a WebP's ICCP,
// EXIF and "XMP " chunks; an AVIF's colour property and Exif and XMP items. Empty blocks
// are left out.
EncodeResult EncodeWebpWithBlocks(const TwDIB& image, ByteBuffer* out, const SaveOptions& options,
                                  const std::vector<uint8_t>& exif, const std::vector<uint8_t>& xmp,
                                  const std::vector<uint8_t>& icc);
EncodeResult EncodeAvifWithBlocks(const TwDIB& image, ByteBuffer* out, const SaveOptions& options,
                                  const std::vector<uint8_t>& exif, const std::vector<uint8_t>& xmp,
                                  const std::vector<uint8_t>& icc);
