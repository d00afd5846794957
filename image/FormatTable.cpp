#include "FormatTable.h"

#include "codecs/Decoders.h"
#include "codecs/Encoders.h"

#include <algorithm>
#include <cstring>

using namespace std::string_view_literals;

namespace FormatTable {

const std::vector<ImageFormat>& Formats() {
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
         .decodeReduced = DecodeJpegReduced},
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
         .recognitionPosition = 1},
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
    };
    return formats;
}

std::vector<const ImageFormat*> InOrder(int ImageFormat::*position) {
    std::vector<const ImageFormat*> rows;
    for (const ImageFormat& format : Formats()) {
        rows.push_back(&format);
    }
    if (position != nullptr) {
        std::stable_sort(rows.begin(), rows.end(),
                         [position](const ImageFormat* a, const ImageFormat* b) {
                             return a->*position < b->*position;
                         });
    }
    return rows;
}

const ImageFormat* Recognise(const uint8_t* data, size_t size) {
    static const std::vector<const ImageFormat*> order = InOrder(&ImageFormat::recognitionPosition);
    for (const ImageFormat* format : order) {
        for (std::string_view magic : format->magic) {
            if (!magic.empty() && size >= magic.size() &&
                std::memcmp(data, magic.data(), magic.size()) == 0) {
                return format;
            }
        }
    }
    return nullptr;
}

const ImageFormat& OfEncoder(EncoderId encoder) {
    for (const ImageFormat& format : Formats()) {
        if (format.encoder == encoder) {
            return format;
        }
    }
    return Formats().front(); // every encoder has its row
}

const ImageFormat* OfExtension(std::string_view extension) {
    for (const ImageFormat& format : Formats()) {
        for (std::string_view known : format.extensions) {
            if (known.empty() || known.size() != extension.size()) {
                continue;
            }
            bool same = true;
            for (size_t i = 0; i < known.size() && same; ++i) {
                char c = extension[i];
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
            text += i + 1 == rows.size() ? lastSeparator : ", ";
        }
        text += rows[i]->description;
    }
    return text;
}

std::string Extensions(std::string_view prefix, std::string_view separator,
                       int ImageFormat::*position) {
    std::string text;
    for (const ImageFormat* format : InOrder(position)) {
        for (std::string_view extension : format->extensions) {
            if (extension.empty()) {
                continue;
            }
            if (!text.empty()) {
                text += separator;
            }
            text += prefix;
            text += extension;
        }
    }
    return text;
}

std::string MimeTypes(std::string_view terminator) {
    std::string text;
    for (const ImageFormat& format : Formats()) {
        text += format.mimeType;
        text += terminator;
    }
    return text;
}

} // namespace FormatTable
