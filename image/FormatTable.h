#pragma once

#include "ImageCodec.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ByteBuffer;
class TwDIB;

// Every file format the program reads and writes, one row each: everything that differs
// from one format to the next is here, and every list of formats (the content recognition,
// the encoder list, the file chooser, the desktop entry, the shell completion, the help
// texts) is made from these rows. A new format is its codec and one row.
//
// Threading: constant data; any thread.

// Where a format carries what a photo holds besides its pixels (EXIF, XMP, IPTC, ICC).
enum class MetadataPlace { None, JpegSegments, PngChunks, TiffTags };

using DecodeFunction = bool (*)(const uint8_t* data, size_t size, TwDIB* out);
using EncodeFunction = bool (*)(const TwDIB& image, ByteBuffer* out, const SaveOptions& options);
// Decodes the picture made 1/2, 1/4 or 1/8 as large where the format can do that cheaply:
// `denominatorFor` gets the stored width and height and answers 1, 2, 4 or 8.
using ReducedDecodeFunction =
    bool (*)(const uint8_t* data, size_t size, TwDIB* out,
             const std::function<int(int width, int height)>& denominatorFor);

struct ImageFormat {
    // The name in the encoder list and in texts for people: "JPEG".
    std::string_view description;
    // A file is this format when it starts with any one of these (unused entries empty).
    std::array<std::string_view, 4> magic;
    // Lower case, without the dot; the first is the usual one (unused entries empty).
    std::array<std::string_view, 3> extensions;
    std::string_view mimeType;
    DecodeFunction decode;
    EncoderId encoder;
    EncodeFunction encode;
    MetadataPlace metadata;
    // The decoder itself turns the picture upright by the file's orientation, so the
    // orientation its metadata names must not be applied again.
    bool decoderTurnsUpright;
    // The most bytes per pixel the decoder holds beside the picture (DecodeLimits checks
    // the picture's own size), the worst case over the kinds of file of this format.
    unsigned decodeWorkBytesPerPixel;
    // How many times the picture's size a save may hold beside the picture: the encoded
    // file, plus an index image or deflated pieces before they are joined.
    unsigned encodeCopies;
    // Positions in the lists that do not follow the rows' own order: the encoder list, the
    // file chooser's rows after "Supported files", and the order the file's first bytes
    // are tested in (also the order "not a known format" names them in).
    int encoderPosition;
    int chooserPosition;
    int recognitionPosition;
    // Null for a format that has no cheap reduced decoding.
    ReducedDecodeFunction decodeReduced = nullptr;
};

namespace FormatTable {

// The rows in the order that lists of formats for people follow: JPEG, PNG, BMP, GIF, TIFF.
const std::vector<ImageFormat>& Formats();

// The rows sorted by one of the position columns.
std::vector<const ImageFormat*> InOrder(int ImageFormat::*position);

// The format that the file's first bytes name, or null.
const ImageFormat* Recognise(const uint8_t* data, size_t size);
// The row of an encoder.
const ImageFormat& OfEncoder(EncoderId encoder);
// The format whose extensions hold this one (lower case a to z compared in any case), or null.
const ImageFormat* OfExtension(std::string_view extension);

// Texts made from the rows.
// Every description, joined by ", " and by `lastSeparator` before the last one:
// "JPEG, PNG, BMP, GIF and TIFF" for " and ". `position` null keeps the rows' own order.
std::string Descriptions(std::string_view lastSeparator, int ImageFormat::*position = nullptr);
// Every extension, each with `prefix` before it, joined by `separator`.
std::string Extensions(std::string_view prefix, std::string_view separator,
                       int ImageFormat::*position = nullptr);
// Every MIME type, each followed by `terminator`.
std::string MimeTypes(std::string_view terminator);

} // namespace FormatTable
