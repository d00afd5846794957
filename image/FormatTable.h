#pragma once

#include "CodecResult.h"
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
// WebpChunks and HeifItems are read and written by the format's own library.
enum class MetadataPlace { None, JpegSegments, PngChunks, TiffTags, WebpChunks, HeifItems };

// For formats whose first bytes are no fixed signature (a RIFF size, a box size): true when
// the file's first bytes name the format.
using RecogniseFunction = bool (*)(const uint8_t* data, size_t size);
// The EXIF, XMP and ICC blocks as the file keeps them (MetadataPlace WebpChunks, HeifItems).
using MetadataBlocksFunction = bool (*)(const uint8_t* data, size_t size,
                                        std::vector<uint8_t>* exif, std::vector<uint8_t>* xmp,
                                        std::vector<uint8_t>* icc);
// An encoder that places the metadata blocks itself, each where its format keeps it.
using EncodeWithBlocksFunction = EncodeResult (*)(const TwDIB& image, ByteBuffer* out,
                                                  const SaveOptions& options,
                                                  const std::vector<uint8_t>& exif,
                                                  const std::vector<uint8_t>& xmp,
                                                  const std::vector<uint8_t>& icc);
using DecodeFunction = DecodeResult (*)(const uint8_t* data, size_t size, TwDIB* out);
using EncodeFunction = EncodeResult (*)(const TwDIB& image, ByteBuffer* out,
                                        const SaveOptions& options);
// Decodes the picture made 1/2, 1/4 or 1/8 as large where the format can do that cheaply:
// `denominatorFor` gets the stored width and height and answers 1, 2, 4 or 8.
// The stored width and height of the picture `decode` would make, from the file's headers.
using ReadSizeFunction = DecodeResult (*)(const uint8_t* data, size_t size, int* width,
                                          int* height);
using ReducedDecodeFunction =
    DecodeResult (*)(const uint8_t* data, size_t size, TwDIB* out,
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
    // EncoderId::None and a null encode for a format that is read only.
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
    // Null for a format whose size is known only by decoding it.
    ReadSizeFunction readSize = nullptr;
    // Used beside `magic` when set.
    RecogniseFunction recognise = nullptr;
    MetadataBlocksFunction metadataBlocks = nullptr;
    EncodeWithBlocksFunction encodeWithBlocks = nullptr;
    // A read-only format's results, when saved in the source's format, are written in this
    // one instead (its usual extension replaces the source's).
    EncoderId savedAs = EncoderId::None;

    bool Writable() const { return encode != nullptr; }
};

namespace FormatTable {

// The rows in the order that lists of formats for people follow: JPEG, PNG, BMP, GIF, TIFF,
// WebP, HEIC, HEIF, AVIF.
const std::vector<ImageFormat>& Formats();

// The rows sorted by one of the position columns.
std::vector<const ImageFormat*> InOrder(int ImageFormat::*position);

// The format that the file's first bytes name, or null.
const ImageFormat* Recognise(const uint8_t* data, size_t size);
// The row of an encoder (every writable row has its own).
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
// The extensions of the formats that can be written, in the encoder list's order.
std::string WritableExtensions(std::string_view prefix, std::string_view separator);

} // namespace FormatTable
