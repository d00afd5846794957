/*
 * Holds the format rows as one table built on first use and derives every list of formats from it.
 * InOrder sorts pointers to the rows by one position column. Recognise walks them in recognition
 * order, testing each row's fixed signatures and then its recognise function; three of these read
 * the brands of an ISO media ftyp box through HasBrand. The text helpers join descriptions,
 * extensions or MIME types, and OfEncoder and OfExtension find rows by a linear scan in which the
 * first match wins.
 */
#include "FormatTable.h"

#include "codecs/Decoders.h"
#include "codecs/Encoders.h"

#include <algorithm>
#include <cstring>

using namespace std::string_view_literals;

namespace {

bool IsWebp(const uint8_t* data, size_t size) {
    // Only the RIFF tag at 0 and the WEBP tag at 8 are compared; the RIFF size in bytes 4 to 7 may
    // hold anything.
    return size >= 16 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0;
}

// The brands of an ISO media file's leading "ftyp" box: the major one first, then the
// compatible ones. `wanted` is a run of four-letter brands.
bool HasBrand(const uint8_t* data, size_t size, std::string_view wanted, bool majorOnly) {
    // The box type sits at bytes 4 to 7. Fewer than 16 bytes cannot hold the size, the type, the
    // major brand and the minor version.
    if (size < 16 || std::memcmp(data + 4, "ftyp", 4) != 0) {
        return false;
    }
    // The first four bytes are the box size, big-endian: 00 00 00 18 gives 24, which leaves
    // compatible brands at 16 and 20.
    const size_t boxSize =
        size_t(data[0]) << 24 | size_t(data[1]) << 16 | size_t(data[2]) << 8 | size_t(data[3]);
    if (boxSize < 16) {
        return false;
    }
    // A box that claims more bytes than were given is read only as far as the data goes.
    const size_t end = std::min(boxSize, size);
    // Brands are 4-byte words from offset 8: the major brand at 8, the minor version at 12
    // (skipped), and compatible brands from 16 on. With majorOnly set, the loop stops after offset
    // 8.
    for (size_t position = 8; position + 4 <= end; position += 4) {
        if (position == 12) {
            continue; // the minor version
        }
        if (majorOnly && position > 8) {
            break;
        }
        // The wanted string is walked four letters at a time, so "avifavis" tests "avif" and then
        // "avis".
        for (size_t i = 0; i + 4 <= wanted.size(); i += 4) {
            if (std::memcmp(data + position, wanted.data() + i, 4) == 0) {
                return true;
            }
        }
    }
    return false;
}

constexpr std::string_view kHeicBrands = "heicheixheimheishevchevx";
constexpr std::string_view kAvifBrands = "avifavis";

bool IsHeic(const uint8_t* data, size_t size) {
    return HasBrand(data, size, kHeicBrands, true);
}
bool IsAvif(const uint8_t* data, size_t size) {
    return HasBrand(data, size, kAvifBrands, true);
}
// Any other HEIF: a generic major brand with a picture brand among the compatible ones.
bool IsHeif(const uint8_t* data, size_t size) {
    // Needs mif1 or msf1 somewhere, and then either that brand as the major one or a HEIC or AVIF
    // brand among the others. Because HEIC (6) and AVIF (7) are tried before HEIF (8), Recognise
    // takes a file with major brand heic as HEIC first.
    return HasBrand(data, size, "mif1msf1", false) &&
           (HasBrand(data, size, "mif1msf1", true) ||
            HasBrand(data, size, "heicheixheimheishevchevxavifavis", false));
}

} // namespace

namespace FormatTable {

const std::vector<ImageFormat>& Formats() {
    // Built once, on the first call, and kept for the whole program, so the pointers handed out by
    // InOrder and Recognise stay valid. The sv literals keep embedded zero bytes: "II*\0"sv is
    // four bytes long, where a plain string would stop at the zero. Fields left out take their
    // defaults: null functions and savedAs None.
    static const std::vector<ImageFormat> formats = {
        {.description = "JPEG",
         .magic = {"\xFF\xD8\xFF"sv},
         .extensions = {"jpg", "jpeg", "jpe"},
         .mimeType = "image/jpeg",
         .decode = DecodeJpeg,
         .encoder = EncoderId::Jpeg,
         .encode = EncodeJpeg,
         .metadata = MetadataPlace::JpegSegments,
         .decoderTurnsUpright = false,
         .decodeWorkBytesPerPixel = kJpegCmykWorkBytes + kJpegScansWorkBytes,
         .encodeCopies = 1,
         .encoderPosition = 1,
         .chooserPosition = 0,
         .recognitionPosition = 0,
         .decodeReduced = DecodeJpegReduced,
         .readSize = ReadJpegSize},
        {.description = "PNG",
         .magic = {"\x89PNG\r\n\x1A\n"sv},
         .extensions = {"png"},
         .mimeType = "image/png",
         .decode = DecodePng,
         .encoder = EncoderId::Png,
         .encode = EncodePng,
         .metadata = MetadataPlace::PngChunks,
         .decoderTurnsUpright = false,
         .decodeWorkBytesPerPixel = kPngInterlacedAlphaWorkBytes,
         .encodeCopies = 2, // the deflated pieces before they are joined
         .encoderPosition = 4,
         .chooserPosition = 2,
         .recognitionPosition = 1,
         .readSize = ReadPngSize},
        {.description = "BMP",
         .magic = {"BM"sv},
         .extensions = {"bmp"},
         .mimeType = "image/bmp",
         .decode = DecodeBmp,
         .encoder = EncoderId::Bmp,
         .encode = EncodeBmp,
         .metadata = MetadataPlace::None,
         .decoderTurnsUpright = false,
         .decodeWorkBytesPerPixel = 0,
         .encodeCopies = 1,
         .encoderPosition = 0,
         .chooserPosition = 1,
         .recognitionPosition = 4},
        {.description = "GIF",
         .magic = {"GIF87a"sv, "GIF89a"sv},
         .extensions = {"gif"},
         .mimeType = "image/gif",
         .decode = DecodeGif,
         .encoder = EncoderId::Gif,
         .encode = EncodeGif,
         .metadata = MetadataPlace::None,
         .decoderTurnsUpright = false,
         .decodeWorkBytesPerPixel = 0,
         .encodeCopies = 2, // the index image beside the file
         .encoderPosition = 2,
         .chooserPosition = 3,
         .recognitionPosition = 2},
        {.description = "TIFF",
         .magic = {"II*\0"sv, "MM\0*"sv, "II+\0"sv, "MM\0+"sv}, // classic and BigTIFF
         .extensions = {"tif", "tiff"},
         .mimeType = "image/tiff",
         .decode = DecodeTiff,
         .encoder = EncoderId::Tiff,
         .encode = EncodeTiff,
         .metadata = MetadataPlace::TiffTags,
         .decoderTurnsUpright = true, // libtiff's reader honours the Orientation tag
         .decodeWorkBytesPerPixel = kTiffWorkBytes,
         .encodeCopies = 1,
         .encoderPosition = 3,
         .chooserPosition = 4,
         .recognitionPosition = 3},
        {.description = "WebP",
         .magic = {},
         .extensions = {"webp"},
         .mimeType = "image/webp",
         .decode = DecodeWebp,
         .encoder = EncoderId::Webp,
         .encode = EncodeWebp,
         .metadata = MetadataPlace::WebpChunks,
         .decoderTurnsUpright = false,
         .decodeWorkBytesPerPixel = kWebpAlphaWorkBytes,
         .encodeCopies = 2, // libwebp's own copy of the picture beside the file
         .encoderPosition = 5,
         .chooserPosition = 5,
         .recognitionPosition = 5,
         .recognise = IsWebp,
         .metadataBlocks = WebpMetadataBlocks,
         .encodeWithBlocks = EncodeWebpWithBlocks},
        // A phone's HEIC is read only: its encoder is slow and patent-encumbered, so results
        // saved "as the source" become JPEG.
        {.description = "HEIC",
         .magic = {},
         .extensions = {"heic"},
         .mimeType = "image/heic",
         .decode = DecodeHeif,
         .encoder = EncoderId::None,
         .encode = nullptr,
         .metadata = MetadataPlace::HeifItems,
         .decoderTurnsUpright = true, // libheif applies the irot and imir properties
         .decodeWorkBytesPerPixel = kHeifWorkBytes,
         .encodeCopies = 0,
         .encoderPosition = 7,
         .chooserPosition = 6,
         .recognitionPosition = 6,
         .recognise = IsHeic,
         .metadataBlocks = HeifMetadataBlocks,
         .savedAs = EncoderId::Jpeg},
        {.description = "HEIF",
         .magic = {},
         .extensions = {"heif", "hif"},
         .mimeType = "image/heif",
         .decode = DecodeHeif,
         .encoder = EncoderId::None,
         .encode = nullptr,
         .metadata = MetadataPlace::HeifItems,
         .decoderTurnsUpright = true,
         .decodeWorkBytesPerPixel = kHeifWorkBytes,
         .encodeCopies = 0,
         .encoderPosition = 8,
         .chooserPosition = 7,
         .recognitionPosition = 8, // after HEIC and AVIF, whose brands are more telling
         .recognise = IsHeif,
         .metadataBlocks = HeifMetadataBlocks,
         .savedAs = EncoderId::Jpeg},
        {.description = "AVIF",
         .magic = {},
         .extensions = {"avif"},
         .mimeType = "image/avif",
         .decode = DecodeHeif,
         .encoder = EncoderId::Avif,
         .encode = EncodeAvif,
         .metadata = MetadataPlace::HeifItems,
         .decoderTurnsUpright = true,
         .decodeWorkBytesPerPixel = kHeifWorkBytes,
         .encodeCopies = 2, // libheif's planes beside the file
         .encoderPosition = 6,
         .chooserPosition = 8,
         .recognitionPosition = 7,
         .recognise = IsAvif,
         .metadataBlocks = HeifMetadataBlocks,
         .encodeWithBlocks = EncodeAvifWithBlocks},
    };
    return formats;
}

std::vector<const ImageFormat*> InOrder(int ImageFormat::*position) {
    std::vector<const ImageFormat*> rows;
    for (const ImageFormat& format : Formats()) {
        rows.push_back(&format);
    }
    // stable_sort keeps rows with equal positions in row order, and a null position leaves the
    // rows as they are. Sorted by encoderPosition, the order is BMP, JPEG, GIF, TIFF, PNG, WebP,
    // AVIF, HEIC, HEIF.
    if (position != nullptr) {
        std::stable_sort(rows.begin(), rows.end(),
                         [position](const ImageFormat* a, const ImageFormat* b) {
                             return a->*position < b->*position;
                         });
    }
    return rows;
}

// The extensions of the rows in `position`'s order (the writable rows' alone when asked),
// each with `prefix` before it, joined by `separator`.
static std::string JoinedExtensions(std::string_view prefix, std::string_view separator,
                                    int ImageFormat::*position, bool writableOnly) {
    std::string text;
    for (const ImageFormat* format : InOrder(position)) {
        // The read-only rows (HEIC, HEIF) drop out here. Empty slots of the three-entry extension
        // array are skipped below.
        if (writableOnly && !format->Writable()) {
            continue;
        }
        for (std::string_view extension : format->extensions) {
            if (extension.empty()) {
                continue;
            }
            // The separator goes only between extensions: with prefix "*.", separator " " and row
            // order, the text begins "*.jpg *.jpeg *.jpe *.png *.bmp".
            if (!text.empty()) {
                text += separator;
            }
            text += prefix;
            text += extension;
        }
    }
    return text;
}

const ImageFormat* Recognise(const uint8_t* data, size_t size) {
    // Sorted once, on first use; the table never changes afterwards.
    static const std::vector<const ImageFormat*> order = InOrder(&ImageFormat::recognitionPosition);
    for (const ImageFormat* format : order) {
        for (std::string_view magic : format->magic) {
            // A signature longer than the data is skipped rather than read past: a 2-byte file
            // "BM" is taken as BMP, and a 1-byte file matches nothing.
            if (!magic.empty() && size >= magic.size() &&
                std::memcmp(data, magic.data(), magic.size()) == 0) {
                return format;
            }
        }
        // Tried after the row's signatures. WebP, HEIC, HEIF and AVIF have no signatures and rely
        // on this alone; each of their functions needs at least 16 bytes.
        if (format->recognise != nullptr && format->recognise(data, size)) {
            return format;
        }
    }
    return nullptr;
}

const ImageFormat& OfEncoder(EncoderId encoder) {
    // Returns the first writable row with this id. For an id no writable row has, such as None,
    // the loop ends and the first row, JPEG, is returned.
    for (const ImageFormat& format : Formats()) {
        if (format.encoder == encoder && format.Writable()) {
            return format;
        }
    }
    return Formats().front(); // every encoder has its row
}

const ImageFormat* OfExtension(std::string_view extension) {
    for (const ImageFormat& format : Formats()) {
        for (std::string_view known : format.extensions) {
            // The length test comes first, so the loop below never reads past either string; empty
            // slots never match.
            if (known.empty() || known.size() != extension.size()) {
                continue;
            }
            bool same = true;
            for (size_t i = 0; i < known.size() && same; ++i) {
                char c = extension[i];
                // Only ASCII capitals are lowered, so "JPG" and "Jpg" both find the JPEG row.
                if (c >= 'A' && c <= 'Z') {
                    c = char(c - 'A' + 'a');
                }
                same = c == known[i];
            }
            if (same) {
                return &format;
            }
        }
    }
    return nullptr;
}

std::string Descriptions(std::string_view lastSeparator, int ImageFormat::*position) {
    const std::vector<const ImageFormat*> rows = InOrder(position);
    std::string text;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            // lastSeparator stands only before the last row. In row order with " and ", the text
            // is "JPEG, PNG, BMP, GIF, TIFF, WebP, HEIC, HEIF and AVIF"; a single row would get no
            // separator.
            text += i + 1 == rows.size() ? lastSeparator : ", ";
        }
        text += rows[i]->description;
    }
    return text;
}

std::string Extensions(std::string_view prefix, std::string_view separator,
                       int ImageFormat::*position) {
    return JoinedExtensions(prefix, separator, position, false);
}

std::string WritableExtensions(std::string_view prefix, std::string_view separator) {
    return JoinedExtensions(prefix, separator, &ImageFormat::encoderPosition, true);
}

std::string MimeTypes(std::string_view terminator) {
    std::string text;
    // Uses row order, read-only formats included. The terminator also follows the last type, so
    // ";" gives "image/jpeg;image/png;" and so on, up to "image/avif;".
    for (const ImageFormat& format : Formats()) {
        text += format.mimeType;
        text += terminator;
    }
    return text;
}

} // namespace FormatTable
