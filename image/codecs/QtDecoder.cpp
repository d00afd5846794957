/*
 * Decodes an image held in memory with Qt's image reader into a 24-bit bottom-up BGR bitmap.
 * Before decoding, it refuses truncated uncompressed BMP files and pictures that DecodeLimits
 * rejects. Any alpha channel is flattened over black.
 */
#include "../DecodeLimits.h"
#include "../TwDIB.h"
#include "Decoders.h"
#include "PixelConvert.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

namespace {

// Reads `bytes` bytes as a little-endian number, building it from the last byte down: 0x36 0x00
// gives 54.
uint32_t LittleEndian(const uint8_t* at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | at[i];
    }
    return value;
}

// Qt's BMP reader shows a truncated file with its missing rows left blank. For the
// uncompressed kinds, a file shorter than its header promises is refused here instead.
bool TruncatedBmp(const uint8_t* data, size_t size) {
    if (size < 2 || data[0] != 'B' || data[1] != 'M') {
        return false;
    }
    if (size < 54) {
        return true;
    }
    const uint32_t headerSize = LittleEndian(data + 14, 4);
    if (headerSize < 40) {
        return false; // old OS/2 headers: leave them to Qt
    }
    const uint64_t offset = LittleEndian(data + 10, 4);
    const int32_t width = int32_t(LittleEndian(data + 18, 4));
    const int32_t height = int32_t(LittleEndian(data + 22, 4));
    const uint32_t bits = LittleEndian(data + 28, 2);
    const uint32_t compression = LittleEndian(data + 30, 4);
    if (compression != 0 && compression != 3) {
        return false; // run-length data has no fixed size
    }
    // Rows are padded to whole 32-bit words: width 3 at 24 bits is 72 bits, rounded up to 96,
    // which is 12 bytes.
    const uint64_t stride = ((uint64_t(uint32_t(width)) * bits + 31) / 32) * 4;
    // A negative height marks a top-down bitmap; its magnitude is still the row count.
    const uint64_t rows = height < 0 ? uint64_t(-int64_t(height)) : uint64_t(height);
    return offset + stride * rows > size;
}

} // namespace

bool DecodeWithQt(const uint8_t* data, size_t size, TwDIB* out) {
    if (size > size_t(INT_MAX) || TruncatedBmp(data, size)) {
        return false;
    }
    // The caller's bytes are wrapped without being copied, so they must stay valid until the read
    // below ends.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return false;
    }
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    // Match Qt's own allocation guard to ours (32-bit pixels, in megabytes).
    reader.setAllocationLimit(
        int(std::min<uint64_t>(DecodeLimits::MaxPixels() * 4 >> 20, INT_MAX)));
    // The declared size is checked before decoding, so an oversized picture is refused before its
    // pixels are allocated. It is checked again after the read, since a header may declare no
    // valid size.
    const QSize declared = reader.size();
    if (declared.isValid() &&
        !DecodeLimits::Acceptable(uint64_t(declared.width()), uint64_t(declared.height()))) {
        return false;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull() ||
        !DecodeLimits::Acceptable(uint64_t(image.width()), uint64_t(image.height()))) {
        return false;
    }
    const bool alpha = image.hasAlphaChannel();
    image = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (image.isNull() || !out->Create(image.width(), image.height(), 24)) {
        return false;
    }
    const int height = image.height();
    for (int y = 0; y < height; ++y) {
        // Qt's rows run top first and the bitmap's run bottom up, so row 0 of 100 goes to bitmap
        // row 99.
        uint8_t* bgr = out->Row(height - 1 - y);
        if (alpha) {
            PixelConvert::RgbaOverBlackToBgr(image.constScanLine(y), bgr, image.width());
        } else {
            PixelConvert::RgbToBgr(image.constScanLine(y), bgr, image.width());
        }
    }
    return true;
}
