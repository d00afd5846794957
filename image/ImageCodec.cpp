#include "ImageCodec.h"

#include "DecodeLimits.h"
#include "FormatTable.h"
#include "MemoryBudget.h"
#include "Orientation.h"
#include "TwDIB.h"
#include "codecs/ByteBuffer.h"
#include "codecs/DecodeCancel.h"
#include "codecs/Encoders.h"
#include "codecs/FileBytes.h"
#include "codecs/SafeFileWriter.h"
#include "metadata/MetadataIo.h"
#include "metadata/MetadataPolicy.h"

#include <cmath>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace {

bool KnownFormat(const uint8_t* head, size_t size) {
    return FormatTable::Recognise(head, size) != nullptr;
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

// What the file carries besides its pixels, and the orientation to turn it upright by. A
// decoder that honours the file's orientation itself (libtiff's reader takes the TIFF
// Orientation tag, which is the same tag EXIF names) has turned it already. Formats that
// carry no metadata carry no EXIF either.
PhotoMetadataIo::ReadResult ReadMetadata(const ImageFormat& format, const ByteBuffer& bytes) {
    if (format.metadata == MetadataPlace::None) {
        return {};
    }
    PhotoMetadataIo::ReadResult read;
    if (format.metadataBlocks != nullptr) {
        // The container's own library finds the blocks; exiv2 checks and fits them.
        PhotoMetadata raw;
        if (format.metadataBlocks(bytes.Data(), bytes.Size(), &raw.exif, &raw.xmp, &raw.icc)) {
            read = PhotoMetadataIo::ReadBlocks(raw);
        }
    } else {
        read = PhotoMetadataIo::Read(bytes.Data(), bytes.Size());
    }
    if (format.decoderTurnsUpright) {
        read.orientation = 1;
    }
    return read;
}

// Places the metadata into an encoded file of a format that carries it; `out` stays empty
// when there is nothing to place or it cannot be placed, and the encoded file is written as
// it is. False only when the memory budget cannot allow the metadata writer's copy of the
// file (the save then fails before anything is written, as any save that lacks memory does).
bool EmbedMetadata(const ImageFormat& format, const PhotoMetadata& metadata, int width, int height,
                   const ByteBuffer& bytes, std::vector<uint8_t>* out) {
    PhotoMetadataIo::Container container{};
    switch (format.metadata) {
    case MetadataPlace::JpegSegments:
        container = PhotoMetadataIo::Container::Jpeg;
        break;
    case MetadataPlace::PngChunks:
        container = PhotoMetadataIo::Container::Png;
        break;
    case MetadataPlace::TiffTags:
        container = PhotoMetadataIo::Container::Tiff;
        break;
    case MetadataPlace::None:
    case MetadataPlace::WebpChunks: // placed by the encoder itself
    case MetadataPlace::HeifItems:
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
    PhotoMetadataIo::Embed(container, metadata, width, height, bytes.Data(), bytes.Size(), out);
    return true;
}

// The print resolution where a result keeps it outside its EXIF block: a TIFF's own tags
// (which exiv2 leaves as the encoder wrote them), and a JPEG's JFIF header when the EXIF
// block does not carry it. Always true: a resolution that cannot be placed is left out.
bool PlaceResolution(const ImageFormat& format, const PrintResolution& resolution,
                     ByteBuffer* bytes) {
    if (!resolution.Known()) {
        return true;
    }
    const double x = double(resolution.xNumerator) / resolution.xDenominator;
    const double y = double(resolution.yNumerator) / resolution.yDenominator;
    if (format.encoder == EncoderId::Tiff) {
        // Should libtiff fail, the file is written as the encoder made it.
        SetTiffResolution(bytes, resolution.unit, x, y);
        return true;
    }
    if (format.encoder != EncoderId::Jpeg || resolution.inExif) {
        return true;
    }
    // JFIF density: 1 dots per inch, 2 per centimetre, whole numbers up to 65535.
    uint8_t* d = bytes->Data();
    const long dx = std::lround(x);
    const long dy = std::lround(y);
    if (bytes->Size() < 18 || d[0] != 0xFF || d[1] != 0xD8 || d[2] != 0xFF || d[3] != 0xE0 ||
        std::memcmp(d + 6, "JFIF", 5) != 0 || dx < 1 || dy < 1 || dx > 65535 || dy > 65535) {
        return true;
    }
    d[13] = uint8_t(resolution.unit - 1);
    d[14] = uint8_t(dx >> 8);
    d[15] = uint8_t(dx);
    d[16] = uint8_t(dy >> 8);
    d[17] = uint8_t(dy);
    return true;
}

// What of the source's metadata goes into the file: what the save's policy lets through.
PhotoMetadata CarriedMetadata(const PhotoMetadata* metadata, const SaveOptions& options) {
    if (metadata == nullptr) {
        return {};
    }
    return PhotoMetadataIo::ApplyPolicy(*metadata, options.metadataPolicy);
}

bool IsJpeg(const uint8_t* head, size_t size) {
    const ImageFormat* format = FormatTable::Recognise(head, size);
    return format != nullptr && format->encoder == EncoderId::Jpeg;
}

} // namespace

const ImageEncoderInfo* ImageEncoders(int* count) {
    static const std::vector<ImageEncoderInfo> encoders = [] {
        std::vector<ImageEncoderInfo> list;
        for (const ImageFormat* format : FormatTable::InOrder(&ImageFormat::encoderPosition)) {
            if (!format->Writable()) {
                continue;
            }
            // The descriptions are string literals: their ends are there.
            list.push_back({format->description.data(), format->encoder});
        }
        return list;
    }();
    *count = int(encoders.size());
    return encoders.data();
}

namespace {

// The denominator for a reduced load: the largest of 8, 4 and 2 that leaves the upright
// picture at least as large as the caller wants.
int ReductionFor(LoadReduction* reduction, int orientation, int storedWidth, int storedHeight) {
    const bool transposed = orientation >= 5 && orientation <= 8;
    reduction->fullWidth = transposed ? storedHeight : storedWidth;
    reduction->fullHeight = transposed ? storedWidth : storedHeight;
    int leastWidth = 0;
    int leastHeight = 0;
    if (!reduction->smallestWanted ||
        !reduction->smallestWanted(reduction->fullWidth, reduction->fullHeight, &leastWidth,
                                   &leastHeight)) {
        return 1;
    }
    for (const int denominator : {8, 4, 2}) {
        if ((reduction->fullWidth + denominator - 1) / denominator >= leastWidth &&
            (reduction->fullHeight + denominator - 1) / denominator >= leastHeight) {
            return denominator;
        }
    }
    return 1;
}

} // namespace

bool LoadImageFile(const std::string& filePath, TwDIB* target, PhotoMetadata* metadata,
                   FailureReason* reason, LoadReduction* reduction, CancelToken cancel) {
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
        bool reducible = false;
        {
            ByteBuffer bytes;
            if (!ReadImageFile(filePath, KnownFormat, &bytes, reason)) {
                return false;
            }
            const MemoryBudget::HeldScope fileBytes(bytes.Capacity());
            // The decoder is chosen by the file's content, so a photo saved under the wrong
            // extension still opens.
            const ImageFormat* format = FormatTable::Recognise(bytes.Data(), bytes.Size());
            reducible =
                format != nullptr && reduction != nullptr && format->decodeReduced != nullptr;
            if (reducible) {
                // The orientation decides which side of the stored picture is the width.
                read = ReadMetadata(*format, bytes);
            }
            const DecodeCancel::Scope cancelScope(cancel);
            auto decode = [&]() -> DecodeResult {
                if (format == nullptr) {
                    return false;
                }
                if (!reducible) {
                    return format->decode(bytes.Data(), bytes.Size(), &decoded);
                }
                return format->decodeReduced(
                    bytes.Data(), bytes.Size(), &decoded,
                    [&](int w, int h) { return ReductionFor(reduction, read.orientation, w, h); });
            };
            DecodeResult outcome = decode();
            if (outcome && decoded.BitCount() != 24) {
                outcome = false;
            }
            if (!outcome) {
                if (cancel.Requested()) {
                    // Abandoned: whatever the decoder stopped at says nothing of the file.
                    SetFailure(reason, FailureReason::Of(FileFailure::None));
                    return false;
                }
                // The decoder says why: damage, or a picture too large for the program or
                // for the memory.
                SetFailure(reason, outcome.Reason());
                return false;
            }
            if (!reducible) {
                read = ReadMetadata(*format, bytes);
            }
        }
        // The file's bytes are gone by now: a quarter turn needs room for a second picture.
        if (!TurnUpright(read.orientation, &decoded)) {
            SetFailure(reason, FailureReason::Of(FileFailure::OutOfMemory));
            return false;
        }
        if (reduction != nullptr) {
            if (!reducible) {
                reduction->fullWidth = decoded.Width();
                reduction->fullHeight = decoded.Height();
            }
            reduction->reduced = decoded.Width() != reduction->fullWidth ||
                                 decoded.Height() != reduction->fullHeight;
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

namespace {

// The size and metadata by the smallest picture the decoder makes, for a format whose
// headers are not read apart from its decoding.
bool ReadSizeByDecoding(const std::string& filePath, int* width, int* height,
                        PhotoMetadata* metadata, FailureReason* reason) {
    TwDIB smallest;
    LoadReduction reduction;
    reduction.smallestWanted = [](int, int, int* w, int* h) {
        *w = 1;
        *h = 1;
        return true;
    };
    if (!LoadImageFile(filePath, &smallest, metadata, reason, &reduction)) {
        return false;
    }
    *width = reduction.fullWidth;
    *height = reduction.fullHeight;
    return true;
}

} // namespace

bool ReadImageHeader(const std::string& filePath, int* width, int* height, PhotoMetadata* metadata,
                     FailureReason* reason) {
    if (metadata != nullptr) {
        metadata->Clear();
    }
    try {
        bool decodeInstead = false;
        {
            ByteBuffer bytes;
            if (!ReadImageFile(filePath, KnownFormat, &bytes, reason)) {
                return false;
            }
            const ImageFormat* format = FormatTable::Recognise(bytes.Data(), bytes.Size());
            decodeInstead = format == nullptr || format->readSize == nullptr;
            if (!decodeInstead) {
                const MemoryBudget::HeldScope fileBytes(bytes.Capacity());
                int storedWidth = 0;
                int storedHeight = 0;
                if (DecodeResult read =
                        format->readSize(bytes.Data(), bytes.Size(), &storedWidth, &storedHeight);
                    !read) {
                    SetFailure(reason, read.Reason());
                    return false;
                }
                PhotoMetadataIo::ReadResult read = ReadMetadata(*format, bytes);
                // Turned upright as the loader turns the picture: a quarter turn swaps the
                // sides.
                const bool transposed = read.orientation >= 5 && read.orientation <= 8;
                *width = transposed ? storedHeight : storedWidth;
                *height = transposed ? storedWidth : storedHeight;
                if (metadata != nullptr) {
                    *metadata = std::move(read.metadata);
                }
                return true;
            }
        }
        // The file's bytes are given back first: the decoder reads them again.
        return ReadSizeByDecoding(filePath, width, height, metadata, reason);
    } catch (const std::exception&) {
        if (metadata != nullptr) {
            metadata->Clear();
        }
        SetFailure(reason, FailureReason::Of(FileFailure::OutOfMemory));
        return false;
    }
}

bool IsPictureFile(const std::string& filePath, FailureReason* reason) {
    return ReadImageFile(filePath, KnownFormat, nullptr, reason);
}

bool SaveImageFile(const TwDIB* image, const std::string& filePath, const PhotoMetadata* metadata,
                   FailureReason* reason, const SaveOptions& options) {
    if (image == nullptr || image->IsEmpty() || image->Width() <= 0 || image->Height() <= 0) {
        SetFailure(reason, FailureReason::Of(FileFailure::NothingToWrite));
        return false;
    }
    EncoderId encoder{};
    if (!FindEncoderForPath(filePath, &encoder)) {
        SetFailure(reason, FailureReason::Of(FileFailure::NoEncoder));
        return false;
    }
    const ImageFormat& format = FormatTable::OfEncoder(encoder);
    // The encoded file may take up to the size of the picture again (plus a GIF's index
    // image, or a PNG's deflated pieces before they are joined); the write itself allocates
    // nothing, so no half-written file can follow from running out of memory.
    if (!MemoryBudget::Allows(image->BlockSize() * format.encodeCopies)) {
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
        const PhotoMetadata carried = CarriedMetadata(metadata, options);
        EncodeResult encoded = false;
        if (format.encodeWithBlocks != nullptr) {
            const PhotoMetadata fitted =
                PhotoMetadataIo::FitBlocks(carried, source->Width(), source->Height());
            encoded = format.encodeWithBlocks(*source, &bytes, options, fitted.exif, fitted.xmp,
                                              fitted.icc);
        } else {
            encoded = format.encode(*source, &bytes, options);
        }
        if (!encoded) {
            // As for a load: the encoder says why (a limit, missing memory, or its refusal).
            SetFailure(reason, encoded.Reason());
            return false;
        }
        if (metadata != nullptr && !PlaceResolution(format, metadata->resolution, &bytes)) {
            SetFailure(reason, FailureReason::Of(FileFailure::OutOfMemory));
            return false;
        }
        std::vector<uint8_t> withMetadata;
        if (!EmbedMetadata(format, carried, source->Width(), source->Height(), bytes,
                           &withMetadata)) {
            SetFailure(reason, FailureReason::Of(FileFailure::OutOfMemory));
            return false;
        }
        if (!withMetadata.empty()) {
            return WriteFileAtomically(filePath, withMetadata.data(), withMetadata.size(), reason,
                                       options.placement);
        }
        return WriteFileAtomically(filePath, bytes.Data(), bytes.Size(), reason, options.placement);
    } catch (const std::exception&) {
        SetFailure(reason, FailureReason::Of(FileFailure::OutOfMemory));
        return false;
    }
}

int EstimateJpegQualityOfFile(const std::string& filePath) {
    try {
        ByteBuffer bytes;
        if (!ReadImageFile(filePath, IsJpeg, &bytes, nullptr)) {
            return 0;
        }
        return EstimateJpegQuality(bytes.Data(), bytes.Size());
    } catch (const std::exception&) {
        return 0;
    }
}

bool ReadJpegSubsamplingOfFile(const std::string& filePath, JpegSubsampling* subsampling) {
    try {
        ByteBuffer bytes;
        return ReadImageFile(filePath, IsJpeg, &bytes, nullptr) &&
               ReadJpegSubsampling(bytes.Data(), bytes.Size(), subsampling);
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// SaveJpegLosslessly, with the metadata either given (`ownMetadata` false) or read from the
// source as LoadImageFile reads it, and the result's size checked against width x height
// only when `checkSize`.
LosslessSave SaveLosslessly(const std::string& sourcePath, JpegTurn turn, const JpegCut& cut,
                            bool checkSize, int width, int height, const std::string& filePath,
                            bool ownMetadata, const PhotoMetadata* metadata, FailureReason* reason,
                            const SaveOptions& options) {
    EncoderId encoder{};
    if (!FindEncoderForPath(filePath, &encoder) || encoder != EncoderId::Jpeg) {
        return LosslessSave::NotPossible;
    }
    try {
        ByteBuffer transformed;
        PhotoMetadata read;
        {
            ByteBuffer source;
            if (!ReadImageFile(sourcePath, IsJpeg, &source, nullptr)) {
                return LosslessSave::NotPossible;
            }
            const MemoryBudget::HeldScope held(source.Capacity());
            // The loader turned the picture upright by the file's orientation first; the
            // coefficients take both turns in one. A JPEG's metadata is read as a whole file's
            // (ReadMetadata), so one reading gives the loader's metadata and the orientation.
            PhotoMetadataIo::ReadResult fromFile =
                PhotoMetadataIo::Read(source.Data(), source.Size());
            const int orientation = fromFile.orientation;
            if (ownMetadata) {
                read = std::move(fromFile.metadata);
                metadata = &read;
            }
            const JpegTurn whole = ComposeTurns(TurnForOrientation(orientation), turn);
            std::vector<uint8_t> result;
            int resultWidth = 0;
            int resultHeight = 0;
            if (!TransformJpeg(source.Data(), source.Size(), whole, cut, &result, &resultWidth,
                               &resultHeight) ||
                (checkSize && (resultWidth != width || resultHeight != height)) ||
                !transformed.Append(result.data(), result.size())) {
                return LosslessSave::NotPossible;
            }
            width = resultWidth;
            height = resultHeight;
        }
        std::vector<uint8_t> withMetadata;
        const PhotoMetadata carried = CarriedMetadata(metadata, options);
        if (!EmbedMetadata(FormatTable::OfEncoder(EncoderId::Jpeg), carried, width, height,
                           transformed, &withMetadata)) {
            SetFailure(reason, FailureReason::Of(FileFailure::OutOfMemory));
            return LosslessSave::Failed;
        }
        const bool written =
            withMetadata.empty()
                ? WriteFileAtomically(filePath, transformed.Data(), transformed.Size(), reason,
                                      options.placement)
                : WriteFileAtomically(filePath, withMetadata.data(), withMetadata.size(), reason,
                                      options.placement);
        return written ? LosslessSave::Saved : LosslessSave::Failed;
    } catch (const std::exception&) {
        SetFailure(reason, FailureReason::Of(FileFailure::OutOfMemory));
        return LosslessSave::Failed;
    }
}

} // namespace

LosslessSave SaveJpegLosslessly(const std::string& sourcePath, JpegTurn turn, const JpegCut& cut,
                                int width, int height, const std::string& filePath,
                                const PhotoMetadata* metadata, FailureReason* reason,
                                const SaveOptions& options) {
    return SaveLosslessly(sourcePath, turn, cut, true, width, height, filePath, false, metadata,
                          reason, options);
}

LosslessSave SaveJpegLosslesslyUnseen(const std::string& sourcePath, JpegTurn turn,
                                      const JpegCut& cut, const std::string& filePath,
                                      FailureReason* reason, const SaveOptions& options) {
    return SaveLosslessly(sourcePath, turn, cut, false, 0, 0, filePath, true, nullptr, reason,
                          options);
}

bool CanSaveJpegLosslessly(const std::string& sourcePath, JpegTurn turn, const JpegCut& cut,
                           int* width, int* height) {
    try {
        ByteBuffer source;
        if (!ReadImageFile(sourcePath, IsJpeg, &source, nullptr)) {
            return false;
        }
        const int orientation = PhotoMetadataIo::Read(source.Data(), source.Size()).orientation;
        const JpegTurn whole = ComposeTurns(TurnForOrientation(orientation), turn);
        return TransformJpegPossible(source.Data(), source.Size(), whole, cut, width, height);
    } catch (const std::exception&) {
        return false;
    }
}

bool FindEncoderForPath(const std::string& filePath, EncoderId* encoder) {
    const size_t dot = filePath.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    // Every extension a format's row names is written back: the file list takes them all,
    // so a batch must be able to write each of them (.jpe, the third usual spelling of
    // JPEG, included).
    const ImageFormat* format =
        FormatTable::OfExtension(std::string_view(filePath).substr(dot + 1));
    if (format == nullptr || !format->Writable()) {
        return false;
    }
    if (encoder != nullptr) {
        *encoder = format->encoder;
    }
    return true;
}

bool FindEncoderByFormat(const std::string& formatName, EncoderId* encoder) {
    int count = 0;
    const ImageEncoderInfo* encoders = ImageEncoders(&count);
    for (const ImageEncoderInfo& info : std::span(encoders, size_t(count))) {
        if (formatName == info.formatDescription) {
            if (encoder != nullptr) {
                *encoder = info.id;
            }
            return true;
        }
    }
    return false;
}
