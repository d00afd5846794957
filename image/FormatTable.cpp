#include "FormatTable.h"

#include "codecs/Decoders.h"
#include "codecs/Encoders.h"

#include <algorithm>
#include <cstring>

using namespace std::string_view_literals;

namespace FormatTable {

const std::vector<ImageFormat>& Formats() {
    static const std::vector<ImageFormat> formats = {
        {"JPEG", {"\xFF\xD8\xFF"sv}, {"jpg", "jpeg", "jpe"}, "image/jpeg", DecodeJpeg,
         EncoderId::Jpeg, EncodeJpeg, MetadataPlace::JpegSegments, false,
         kJpegCmykWorkBytes + kJpegScansWorkBytes, 1, 1, 0, 0},
        {"PNG", {"\x89PNG\r\n\x1A\n"sv}, {"png"}, "image/png", DecodePng, EncoderId::Png,
         EncodePng, MetadataPlace::PngChunks, false, kPngInterlacedAlphaWorkBytes, 2, 4, 2, 1},
        {"BMP", {"BM"sv}, {"bmp"}, "image/bmp", DecodeBmp, EncoderId::Bmp, EncodeBmp,
         MetadataPlace::None, false, 0, 1, 0, 1, 4},
        {"GIF", {"GIF87a"sv, "GIF89a"sv}, {"gif"}, "image/gif", DecodeGif, EncoderId::Gif,
         EncodeGif, MetadataPlace::None, false, 0, 2, 2, 3, 2},
        {"TIFF", {"II*\0"sv, "MM\0*"sv, "II+\0"sv, "MM\0+"sv}, {"tif", "tiff"}, "image/tiff",
         DecodeTiff, EncoderId::Tiff, EncodeTiff, MetadataPlace::TiffTags, true,
         kTiffWorkBytes, 1, 3, 4, 3},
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
    static const std::vector<const ImageFormat*> order =
        InOrder(&ImageFormat::recognitionPosition);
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
