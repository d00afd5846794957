#pragma once

#include "../CodecResult.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class TwDIB;

// Each decoder turns the bytes of one file into a 24-bit bottom-up image, composited over
// opaque black. They write into a fresh image owned by the caller and return false on any
// damage; none prints, aborts or exits, whatever the bytes are. A decoder that fails because
// memory ran out (the picture or one of its buffers could not be allocated), or because the
// picture is beyond the limits, returns DecodeLimits' outcome that says so (CodecResult.h),
// so that the file is not taken for a damaged one.
DecodeResult DecodeJpeg(const uint8_t* data, size_t size, TwDIB* out);
// The JPEG scaled down in the DCT domain by 1 / denominatorFor(stored width, height).
DecodeResult DecodeJpegReduced(const uint8_t* data, size_t size, TwDIB* out,
                               const std::function<int(int width, int height)>& denominatorFor);
DecodeResult DecodePng(const uint8_t* data, size_t size, TwDIB* out);
DecodeResult DecodeTiff(const uint8_t* data, size_t size, TwDIB* out);
DecodeResult DecodeGif(const uint8_t* data, size_t size, TwDIB* out);
// Every BMP variant, run-length files included.
DecodeResult DecodeBmp(const uint8_t* data, size_t size, TwDIB* out);
// Still, lossless and animated WebP (an animation gives its first frame).
DecodeResult DecodeWebp(const uint8_t* data, size_t size, TwDIB* out);
// HEIC, HEIF and AVIF through libheif: the primary image, turned and mirrored by the file's
// own properties, deeper samples rounded to 8 bits.
DecodeResult DecodeHeif(const uint8_t* data, size_t size, TwDIB* out);

// The stored size of the picture the decoder of the same format would make, read from the
// file's headers without decoding: false where that decoder refuses the header (its pixel
// and memory limits included). The data after the headers is not looked at, so a file whose
// picture data is damaged still gives its size here.
DecodeResult ReadJpegSize(const uint8_t* data, size_t size, int* width, int* height);
DecodeResult ReadPngSize(const uint8_t* data, size_t size, int* width, int* height);

// The metadata blocks a WebP's chunks and a HEIF's items hold, as the files keep them
// (EXIF as a TIFF structure, the XMP packet, the ICC profile); empty when absent. False
// when the file cannot be opened at all.
bool WebpMetadataBlocks(const uint8_t* data, size_t size, std::vector<uint8_t>* exif,
                        std::vector<uint8_t>* xmp, std::vector<uint8_t>* icc);
bool HeifMetadataBlocks(const uint8_t* data, size_t size, std::vector<uint8_t>* exif,
                        std::vector<uint8_t>* xmp, std::vector<uint8_t>* icc);

// The bytes per pixel each decoder holds beside the picture, by the kind of file: what it
// asks DecodeLimits::Acceptable for, and the format table's worst case.
constexpr unsigned kJpegCmykWorkBytes = 4;  // a CMYK file's row buffer, at most
constexpr unsigned kJpegScansWorkBytes = 6; // a file of several scans keeps its coefficients
constexpr unsigned kPngInterlacedAlphaWorkBytes = 4; // interlaced with alpha: RGBA rows
constexpr unsigned kTiffWorkBytes = 4;               // the RGBA raster
constexpr unsigned kWebpAlphaWorkBytes = 4;          // the RGBA picture before compositing
// libheif's planes and its interleaved picture, 16-bit samples with alpha at most.
constexpr unsigned kHeifWorkBytes = 16;
