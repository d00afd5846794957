#include "../DecodeLimits.h"
#include "../TwDIB.h"
#include "Decoders.h"
#include "PixelConvert.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

// Qt's reader builds a 32-bit image and a converted copy of it beside the bitmap.
constexpr unsigned kQtWorkBytesPerPixel = 8;

bool DecodeBmpWithQt(const uint8_t* data, size_t size, TwDIB* out) {
    if (size > size_t(INT_MAX)) {
        return false;
    }
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return false;
    }
    // Only Qt's BMP reader, whatever the bytes look like: Qt knows many more formats (SVG
    // among them, which may draw other files of this machine), and none of them is ours.
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    // Match Qt's own allocation guard to ours (32-bit pixels, in megabytes).
    reader.setAllocationLimit(
        int(std::min<uint64_t>(DecodeLimits::MaxPixels() * 4 >> 20, INT_MAX)));
    const QSize declared = reader.size();
    if (!declared.isValid() ||
        !DecodeLimits::Acceptable(uint64_t(declared.width()), uint64_t(declared.height()),
                                  kQtWorkBytesPerPixel)) {
        return false;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull() || image.size() != declared) {
        return false;
    }
    const bool alpha = image.hasAlphaChannel();
    image = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (image.isNull() || !out->Create(image.width(), image.height(), 24)) {
        return false;
    }
    const int height = image.height();
    for (int y = 0; y < height; ++y) {
        uint8_t* bgr = out->Row(height - 1 - y);
        if (alpha) {
            PixelConvert::RgbaOverBlackToBgr(image.constScanLine(y), bgr, image.width());
        } else {
            PixelConvert::RgbToBgr(image.constScanLine(y), bgr, image.width());
        }
    }
    return true;
}
