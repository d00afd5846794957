#include "ImageCodec.h"

#include "DecodeLimits.h"
#include "MemoryBudget.h"
#include "Orientation.h"
#include "TwDIB.h"
#include "codecs/ByteBuffer.h"
#include "codecs/Decoders.h"
#include "codecs/Encoders.h"
#include "codecs/FileBytes.h"
#include "codecs/SafeFileWriter.h"
#include "metadata/MetadataIo.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr ImageEncoderInfo kEncoders[] = {
    {"BMP", EncoderId::Bmp},   {"JPEG", EncoderId::Jpeg}, {"GIF", EncoderId::Gif},
    {"TIFF", EncoderId::Tiff}, {"PNG", EncoderId::Png},
};

enum class FileFormat { Unknown, Jpeg, Png, Gif, Tiff, Bmp };

bool StartsWith(const uint8_t* data, size_t size, const char* magic, size_t length) {
    return size >= length && std::memcmp(data, magic, length) == 0;
}

// The format by the first bytes of a file. Only the five formats the program is for are
// known; anything else (SVG, WebP, icons and the rest) is not a picture to us, whatever
// its name says.
FileFormat FormatOf(const uint8_t* data, size_t size) {
    if (StartsWith(data, size, "\xFF\xD8\xFF", 3)) {
        return FileFormat::Jpeg;
    }
    if (StartsWith(data, size, "\x89PNG\r\n\x1A\n", 8)) {
        return FileFormat::Png;
    }
    if (StartsWith(data, size, "GIF87a", 6) || StartsWith(data, size, "GIF89a", 6)) {
        return FileFormat::Gif;
    }
    if (StartsWith(data, size, "II*\0", 4) || StartsWith(data, size, "MM\0*", 4) ||
        StartsWith(data, size, "II+\0", 4) || StartsWith(data, size, "MM\0+", 4)) {
        return FileFormat::Tiff;
    }
    if (StartsWith(data, size, "BM", 2)) {
        return FileFormat::Bmp;
    }
    return FileFormat::Unknown;
}

bool KnownFormat(const uint8_t* head, size_t size) {
    return FormatOf(head, size) != FileFormat::Unknown;
}

// The decoder is chosen by the file's content, so a photo saved under the wrong extension
// still opens.
bool Decode(const ByteBuffer& bytes, TwDIB* out) {
    const uint8_t* data = bytes.Data();
    const size_t size = bytes.Size();
    switch (FormatOf(data, size)) {
    case FileFormat::Jpeg:
        return DecodeJpeg(data, size, out);
    case FileFormat::Png:
        return DecodePng(data, size, out);
    case FileFormat::Gif:
        return DecodeGif(data, size, out);
    case FileFormat::Tiff:
        return DecodeTiff(data, size, out);
    case FileFormat::Bmp:
        return DecodeBmp(data, size, out);
    case FileFormat::Unknown:
        break;
    }
    return false;
}

// Encoders take 24-bit pictures; the rare image of another depth (only a copy of an empty
// image can be one) is drawn from its colour table first.
bool ToBgr24(const TwDIB& image, TwDIB* out) {
    const int width = image.Width();
    const int height = image.Height();
    const int bits = image.BitCount();
    if (!out->Create(width, height, 24)) {
        return false;
    }
    const uint8_t* table = image.Bits() - image.ColorTableSize();
    const int entries = image.ColorTableSize() / 4;
    for (int row = 0; row < height; ++row) {
        const uint8_t* in = image.Row(row);
        uint8_t* bgr = out->Row(row);
        for (int x = 0; x < width; ++x) {
            const int bitOffset = x * bits;
            const int shift = 8 - bits - bitOffset % 8;
            const int index = (in[bitOffset / 8] >> shift) & ((1 << bits) - 1);
            if (index < entries) {
                std::memcpy(bgr + 3 * x, table + 4 * index, 3);
            }
        }
    }
    return true;
}

bool Encode(EncoderId encoder, const TwDIB& image, ByteBuffer* bytes) {
    switch (encoder) {
    case EncoderId::Bmp:
        return EncodeBmp(image, bytes);
    case EncoderId::Jpeg:
        return EncodeJpeg(image, bytes);
    case EncoderId::Gif:
        return EncodeGif(image, bytes);
    case EncoderId::Tiff:
        return EncodeTiff(image, bytes);
    case EncoderId::Png:
        return EncodePng(image, bytes);
    }
    return false;
}

// What the file carries besides its pixels, and the orientation to turn it upright by. A
// TIFF decoder has already turned it: libtiff's reader honours the file's Orientation tag,
// which is the same tag EXIF names. GIF and BMP carry no EXIF.
PhotoMetadataIo::ReadResult ReadMetadata(const ByteBuffer& bytes) {
    const FileFormat format = FormatOf(bytes.Data(), bytes.Size());
    if (format != FileFormat::Jpeg && format != FileFormat::Png && format != FileFormat::Tiff) {
        return {};
    }
    PhotoMetadataIo::ReadResult read = PhotoMetadataIo::Read(bytes.Data(), bytes.Size());
    if (format == FileFormat::Tiff) {
        read.orientation = 1;
    }
    return read;
}

// Places the metadata into an encoded JPEG, PNG or TIFF; `out` stays empty when there is
// nothing to place or it cannot be placed, and the encoded file is written as it is. False
// only when the memory budget cannot allow the metadata writer's copy of the file (the
// save then fails before anything is written, as any save that lacks memory does).
bool EmbedMetadata(EncoderId encoder, const PhotoMetadata& metadata, const TwDIB& image,
                   const ByteBuffer& bytes, std::vector<uint8_t>* out) {
    PhotoMetadataIo::Container container{};
    switch (encoder) {
    case EncoderId::Jpeg:
        container = PhotoMetadataIo::Container::Jpeg;
        break;
    case EncoderId::Png:
        container = PhotoMetadataIo::Container::Png;
        break;
    case EncoderId::Tiff:
        container = PhotoMetadataIo::Container::Tiff;
        break;
    case EncoderId::Bmp:
    case EncoderId::Gif:
        return true;
    }
    if (metadata.Empty()) {
        return true;
    }
    // The writer reads the encoded file and builds the new one beside it: two more copies
    // of the file at most, beside the encoded bytes this save already holds.
    const MemoryBudget::HeldScope encoded(bytes.Capacity());
    if (!MemoryBudget::Allows(2 * (uint64_t(bytes.Size()) + metadata.TotalBytes()))) {
        return false;
    }
    PhotoMetadataIo::Embed(container, metadata, image.Width(), image.Height(), bytes.Data(),
                           bytes.Size(), out);
    return true;
}

} // namespace

const ImageEncoderInfo* ImageEncoders(int* count) {
    *count = int(std::size(kEncoders));
    return kEncoders;
}

bool LoadImageFile(const std::string& filePath, TwDIB* target, PhotoMetadata* metadata,
                   FailureReason* reason) {
    if (metadata != nullptr) {
        metadata->Clear();
    }
    if (target == nullptr) {
        SetFailure(reason, FailureReason::Of(FileFailure::NothingToWrite));
        return false;
    }
    // Running out of memory anywhere in here is this file's failure, not the program's end;
    // the target is only swapped with a complete picture, so it stays as it was.
    try {
        TwDIB decoded;
        PhotoMetadataIo::ReadResult read;
        {
            ByteBuffer bytes;
            if (!ReadImageFile(filePath, KnownFormat, &bytes, reason)) {
                return false;
            }
            const MemoryBudget::HeldScope fileBytes(bytes.Capacity());
            DecodeLimits::ClearLastRefusal();
            if (!Decode(bytes, &decoded) || decoded.BitCount() != 24) {
                // The decoders only say no; the limits they checked tell a picture too large
                // for the program from a damaged one.
                switch (DecodeLimits::LastRefusal()) {
                case DecodeLimits::Refusal::Pixels:
                    SetFailure(reason, FailureReason::Of(FileFailure::TooLarge));
                    break;
                case DecodeLimits::Refusal::Memory:
                    SetFailure(reason, FailureReason::Of(FileFailure::OutOfMemory));
                    break;
                case DecodeLimits::Refusal::None:
                    SetFailure(reason, FailureReason::Of(FileFailure::Damaged));
                    break;
                }
                return false;
            }
            read = ReadMetadata(bytes);
        }
        // The file's bytes are gone by now: a quarter turn needs room for a second picture.
        if (!TurnUpright(read.orientation, &decoded)) {
            SetFailure(reason, FailureReason::Of(FileFailure::OutOfMemory));
            return false;
        }
        target->Swap(decoded);
        if (metadata != nullptr) {
            *metadata = std::move(read.metadata);
        }
        return true;
    } catch (const std::exception&) {
        if (metadata != nullptr) {
            metadata->Clear();
        }
        SetFailure(reason, FailureReason::Of(FileFailure::OutOfMemory));
        return false;
    }
}

bool SaveImageFile(const TwDIB* image, const std::string& filePath, const PhotoMetadata* metadata,
                   FailureReason* reason) {
    if (image == nullptr || image->IsEmpty() || image->Width() <= 0 || image->Height() <= 0) {
        SetFailure(reason, FailureReason::Of(FileFailure::NothingToWrite));
        return false;
    }
    EncoderId encoder{};
    if (!FindEncoderForPath(filePath, &encoder)) {
        SetFailure(reason, FailureReason::Of(FileFailure::NoEncoder));
        return false;
    }
    // The encoded file may take up to the size of the picture again (plus a GIF's index
    // image, or a PNG's deflated pieces before they are joined); the write itself allocates
    // nothing, so no half-written file can follow from running out of memory.
    const bool twice = encoder == EncoderId::Gif || encoder == EncoderId::Png;
    if (!MemoryBudget::Allows(image->BlockSize() * (twice ? 2 : 1))) {
        SetFailure(reason, FailureReason::Of(FileFailure::OutOfMemory));
        return false;
    }
    try {
        const TwDIB* source = image;
        TwDIB converted;
        if (image->BitCount() != 24) {
            if (!ToBgr24(*image, &converted)) {
                SetFailure(reason, FailureReason::Of(FileFailure::OutOfMemory));
                return false;
            }
            source = &converted;
        }
        ByteBuffer bytes;
        if (!Encode(encoder, *source, &bytes)) {
            SetFailure(reason, FailureReason::Of(FileFailure::EncodeFailed));
            return false;
        }
        std::vector<uint8_t> withMetadata;
        if (metadata != nullptr &&
            !EmbedMetadata(encoder, *metadata, *source, bytes, &withMetadata)) {
            SetFailure(reason, FailureReason::Of(FileFailure::OutOfMemory));
            return false;
        }
        if (!withMetadata.empty()) {
            return WriteFileAtomically(filePath, withMetadata.data(), withMetadata.size(), reason);
        }
        return WriteFileAtomically(filePath, bytes.Data(), bytes.Size(), reason);
    } catch (const std::exception&) {
        SetFailure(reason, FailureReason::Of(FileFailure::OutOfMemory));
        return false;
    }
}

bool FindEncoderForPath(const std::string& filePath, EncoderId* encoder) {
    const size_t dot = filePath.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    std::string extension = filePath.substr(dot + 1);
    for (char& c : extension) {
        if (c >= 'a' && c <= 'z') {
            c = char(c - 'a' + 'A');
        }
    }
    // .jpe is the third usual spelling of JPEG; the file list takes it, so a batch must be
    // able to write it back.
    if (extension == "JPG" || extension == "JPE") {
        extension = "JPEG";
    } else if (extension == "TIF") {
        extension = "TIFF";
    }
    return FindEncoderByFormat(extension, encoder);
}

bool FindEncoderByFormat(const std::string& formatName, EncoderId* encoder) {
    for (const ImageEncoderInfo& info : kEncoders) {
        if (formatName == info.formatDescription) {
            if (encoder != nullptr) {
                *encoder = info.id;
            }
            return true;
        }
    }
    return false;
}
