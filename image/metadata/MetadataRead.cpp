#include "Exiv2Library.h"
#include "ExtendedXmp.h"
#include "IccProfile.h"
#include "JpegSegments.h"
#include "MetadataIo.h"
#include "PngChunks.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <string>

namespace PhotoMetadataIo {

namespace {

// Tags of the first directory that describe how the source file lays out its pixels, or
// that hold a block we carry on its own (XMP, IPTC, ICC, Photoshop's resources with their
// own thumbnail). None of them is true of a newly encoded file; an encoder writes its own.
constexpr uint16_t kLayoutTags[] = {
    0x00FE, 0x00FF, 0x0100, 0x0101, 0x0102, 0x0103, 0x0106, 0x0107, 0x0108, 0x0109, 0x010A,
    0x0111, 0x0115, 0x0116, 0x0117, 0x0118, 0x0119, 0x011C, 0x0122, 0x0123, 0x0124, 0x0125,
    0x0129, 0x013D, 0x0140, 0x0141, 0x0142, 0x0143, 0x0144, 0x0145, 0x014A, 0x014C, 0x0152,
    0x0153, 0x0154, 0x0155, 0x015B, 0x0200, 0x0201, 0x0202, 0x0203, 0x0205, 0x0206, 0x0207,
    0x0208, 0x0209, 0x0211, 0x0212, 0x0213, 0x0214, 0x02BC, 0x83BB, 0x8649, 0x8773,
};

bool IsLayoutTag(const Exiv2::Exifdatum& datum) {
    return datum.groupName() == "Image" && std::find(std::begin(kLayoutTags), std::end(kLayoutTags),
                                                     datum.tag()) != std::end(kLayoutTags);
}

// Directories that describe other pictures of the file: the thumbnail, further pages and
// the sub-images of raw formats.
bool IsOtherPicture(const Exiv2::Exifdatum& datum) {
    const std::string group = datum.groupName();
    return group == "Thumbnail" || group.rfind("SubImage", 0) == 0 ||
           group.rfind("SubThumb", 0) == 0 || (group.rfind("Image", 0) == 0 && group != "Image");
}

const char kOrientationKey[] = "Exif.Image.Orientation";

// 1 when there is none, or when it is not one of the eight values.
int OrientationOf(const Exiv2::ExifData& exif, bool* present) {
    const auto it = exif.findKey(Exiv2::ExifKey(kOrientationKey));
    *present = it != exif.end();
    if (!*present || it->count() < 1) {
        return 1;
    }
    const long value = it->toLong(0);
    return value >= 1 && value <= 8 ? int(value) : 1;
}

std::vector<uint8_t> Bytes(const void* data, size_t size) {
    if (size == 0 || size > kMaxBlockBytes) {
        return {};
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
}

// The EXIF block as a result needs it: no thumbnail, no layout of the source, orientation
// "normal" (the picture is turned upright as it is loaded).
std::vector<uint8_t> ExifBlock(Exiv2::ExifData exif, Exiv2::ByteOrder order) {
    Exiv2::ExifThumb(exif).erase();
    for (auto it = exif.begin(); it != exif.end();) {
        if (IsLayoutTag(*it) || IsOtherPicture(*it)) {
            it = exif.erase(it);
        } else {
            ++it;
        }
    }
    const auto orientation = exif.findKey(Exiv2::ExifKey(kOrientationKey));
    if (orientation != exif.end()) {
        *orientation = uint16_t{1};
    }
    // An orientation of "normal" and nothing else says nothing a file without EXIF does not.
    if (exif.empty() || (exif.count() == 1 && orientation != exif.end())) {
        return {};
    }
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, order == Exiv2::invalidByteOrder ? Exiv2::littleEndian : order,
                              exif);
    return Bytes(blob.data(), blob.size());
}

// Where a JPEG's main XMP packet points to its extended packet: the extended packet's
// identifier.
const char kExtendedPointerKey[] = "Xmp.xmpNote.HasExtendedXMP";

std::string ExtendedPointer(const Exiv2::XmpData& xmp) {
    const auto pointer = xmp.findKey(Exiv2::XmpKey(kExtendedPointerKey));
    return pointer == xmp.end() ? std::string() : pointer->toString();
}

// The packet as a result needs it: orientation "normal" when the picture was turned
// upright, and no pointer to an extended packet (a JPEG result names its own). An extended
// packet (`extended`) that changes is written again without a packet wrapper, which only
// helps a scanner find a packet that is not cut into pieces.
std::vector<uint8_t> XmpBlock(const std::string& packet, Exiv2::XmpData& xmp, bool orientationReset,
                              bool extended = false) {
    if (packet.empty() || xmp.empty()) {
        return {}; // none, or a packet that does not parse
    }
    bool changed = false;
    const auto pointer = xmp.findKey(Exiv2::XmpKey(kExtendedPointerKey));
    if (pointer != xmp.end()) {
        xmp.erase(pointer);
        changed = true;
    }
    const auto orientation = xmp.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation"));
    if (orientationReset && orientation != xmp.end()) {
        orientation->setValue("1");
        changed = true;
    }
    if (!changed) {
        return Bytes(packet.data(), packet.size());
    }
    std::string written;
    const uint16_t format =
        extended ? Exiv2::XmpParser::omitPacketWrapper | Exiv2::XmpParser::useCompactFormat
                 : Exiv2::XmpParser::useCompactFormat;
    if (xmp.empty() || Exiv2::XmpParser::encode(written, xmp, format) != 0) {
        return {};
    }
    return Bytes(written.data(), written.size());
}

// The JPEG's extended XMP packet that the main packet's pointer names, when it is whole and
// is XMP; nothing otherwise (the result then goes without it and without the pointer).
std::vector<uint8_t> ExtendedXmpBlock(const uint8_t* data, size_t size, const std::string& guid,
                                      bool orientationReset) {
    const std::vector<uint8_t> bytes = ExtendedXmp::Read(data, size, guid, kMaxBlockBytes);
    if (bytes.empty()) {
        return {};
    }
    const std::string packet(bytes.begin(), bytes.end());
    Exiv2::XmpData xmp;
    if (Exiv2::XmpParser::decode(xmp, packet) != 0) {
        return {};
    }
    return XmpBlock(packet, xmp, orientationReset, true);
}

// The resolution in the EXIF block's first directory (a TIFF's own tags, as exiv2 reads
// them); unit inch when the directory names none.
PrintResolution ExifResolution(const Exiv2::ExifData& exif) {
    PrintResolution resolution;
    const auto x = exif.findKey(Exiv2::ExifKey("Exif.Image.XResolution"));
    const auto y = exif.findKey(Exiv2::ExifKey("Exif.Image.YResolution"));
    if (x == exif.end() || y == exif.end() || x->count() < 1 || y->count() < 1) {
        return resolution;
    }
    const auto unit = exif.findKey(Exiv2::ExifKey("Exif.Image.ResolutionUnit"));
    const long unitValue = unit != exif.end() && unit->count() >= 1 ? unit->toLong(0) : 2;
    const Exiv2::Rational rx = x->toRational(0);
    const Exiv2::Rational ry = y->toRational(0);
    if (rx.first <= 0 || rx.second <= 0 || ry.first <= 0 || ry.second <= 0) {
        return resolution;
    }
    resolution.unit = uint16_t(unitValue == 2 || unitValue == 3 ? unitValue : 0);
    resolution.xNumerator = uint32_t(rx.first);
    resolution.xDenominator = uint32_t(rx.second);
    resolution.yNumerator = uint32_t(ry.first);
    resolution.yDenominator = uint32_t(ry.second);
    resolution.inExif = true;
    return resolution;
}

// The density of a JPEG's JFIF header (the APP0 segment right after the start marker), when
// it names a unit: 1 dots per inch, 2 per centimetre. 0 is an aspect ratio only.
PrintResolution JfifResolution(const uint8_t* data, size_t size) {
    PrintResolution resolution;
    if (size < 18 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF || data[3] != 0xE0 ||
        (data[4] << 8 | data[5]) < 16 || std::memcmp(data + 6, "JFIF", 5) != 0) {
        return resolution;
    }
    const unsigned unit = data[13];
    const uint32_t x = uint32_t(data[14] << 8 | data[15]);
    const uint32_t y = uint32_t(data[16] << 8 | data[17]);
    if ((unit == 1 || unit == 2) && x != 0 && y != 0) {
        resolution.unit = uint16_t(unit + 1);
        resolution.xNumerator = x;
        resolution.yNumerator = y;
    }
    return resolution;
}

// exiv2's reader of the file's metadata, or null when it fails on the file as a whole.
Exiv2::Image::AutoPtr OpenAndRead(const uint8_t* data, size_t size) {
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(data, long(size));
        if (image.get() != nullptr) {
            image->readMetadata();
        }
        return image;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        return Exiv2::Image::AutoPtr();
    }
}

// The EXIF of a photo: its orientation, the block as it will be written again and, where
// there is one, the resolution the photo says of itself.
void TakeExif(const Exiv2::ExifData& exif, Exiv2::ByteOrder order, ReadResult* result,
              bool* orientationPresent) {
    result->orientation = OrientationOf(exif, orientationPresent);
    result->metadata.exif = ExifBlock(exif, order);
    const PrintResolution inExif = ExifResolution(exif);
    if (inExif.Known()) {
        result->metadata.resolution = inExif;
        // A block that came out empty does not carry it.
        result->metadata.resolution.inExif = !result->metadata.exif.empty();
    }
}

} // namespace

ReadResult Read(const uint8_t* data, size_t size) {
    ReadResult result;
    if (data == nullptr || size == 0 || size > size_t(std::numeric_limits<long>::max())) {
        return result;
    }
    // exiv2 reports trouble by throwing; nothing of it may escape, whatever it is.
    try {
        PrepareExiv2();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        return result;
    }
    // What exiv2 does not read: the JFIF density and a PNG's colour and text chunks.
    result.metadata.resolution = JfifResolution(data, size);
    result.metadata.pngChunks = PngChunks::SideChunks(data, size, kMaxBlockBytes);
    // exiv2 reads straight from these bytes, so they live as long as its reader.
    std::vector<uint8_t> reduced;
    Exiv2::Image::AutoPtr image = OpenAndRead(data, size);
    // exiv2 gives up on a whole JPEG when one of its segments is broken (an EXIF directory
    // beyond the end, say). The other segments are still worth having: read the file again
    // without its EXIF segments, then without its XMP and IPTC ones too.
    for (const JpegSegments::Kind dropped : {JpegSegments::Kind::Exif, JpegSegments::Kind::Text}) {
        if (image.get() == nullptr && JpegSegments::Without(data, size, dropped, &reduced)) {
            image = OpenAndRead(reduced.data(), reduced.size());
        }
    }
    if (image.get() == nullptr) {
        return result;
    }
    // Each block is taken on its own: a broken one is left out and the others are kept.
    bool orientationPresent = false;
    try {
        TakeExif(image->exifData(), image->byteOrder(), &result, &orientationPresent);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        result.metadata.exif.clear();
    }
    std::string extendedGuid;
    try {
        extendedGuid = ExtendedPointer(image->xmpData());
        result.metadata.xmp = XmpBlock(image->xmpPacket(), image->xmpData(), orientationPresent);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        result.metadata.xmp.clear();
    }
    try {
        if (!extendedGuid.empty()) {
            result.metadata.xmpExtended =
                ExtendedXmpBlock(data, size, extendedGuid, orientationPresent);
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        result.metadata.xmpExtended.clear();
    }
    try {
        const Exiv2::IptcData& iptc = image->iptcData();
        if (!iptc.empty()) {
            const Exiv2::DataBuf block = Exiv2::IptcParser::encode(iptc);
            result.metadata.iptc = Bytes(block.pData_, size_t(std::max(block.size_, 0L)));
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        result.metadata.iptc.clear();
    }
    try {
        if (image->iccProfileDefined()) {
            const Exiv2::DataBuf* profile = image->iccProfile();
            const size_t bytes = size_t(std::max(profile->size_, 0L));
            if (IccProfile::FitsRgbPicture(profile->pData_, bytes)) {
                result.metadata.icc = Bytes(profile->pData_, bytes);
            }
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        result.metadata.icc.clear();
    }
    return result;
}

ReadResult ReadBlocks(const PhotoMetadata& raw) {
    ReadResult result;
    try {
        PrepareExiv2();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        return result;
    }
    bool orientationPresent = false;
    try {
        const uint8_t* exifData = raw.exif.data();
        size_t exifSize = raw.exif.size();
        if (exifSize >= 6 && std::memcmp(exifData, "Exif\0\0", 6) == 0) {
            exifData += 6;
            exifSize -= 6;
        }
        if (exifSize > 0 && exifSize <= kMaxBlockBytes) {
            Exiv2::ExifData exif;
            const Exiv2::ByteOrder order =
                Exiv2::ExifParser::decode(exif, exifData, uint32_t(exifSize));
            TakeExif(exif, order, &result, &orientationPresent);
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        result.orientation = 1;
        result.metadata.exif.clear();
    }
    try {
        if (!raw.xmp.empty() && raw.xmp.size() <= kMaxBlockBytes) {
            const std::string packet(raw.xmp.begin(), raw.xmp.end());
            Exiv2::XmpData xmp;
            if (Exiv2::XmpParser::decode(xmp, packet) == 0) {
                result.metadata.xmp = XmpBlock(packet, xmp, orientationPresent);
            }
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        result.metadata.xmp.clear();
    }
    if (IccProfile::FitsRgbPicture(raw.icc.data(), raw.icc.size())) {
        result.metadata.icc = Bytes(raw.icc.data(), raw.icc.size());
    }
    return result;
}

} // namespace PhotoMetadataIo
