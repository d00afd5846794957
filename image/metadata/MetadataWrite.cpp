#include "Exiv2Library.h"
#include "ExtendedXmp.h"
#include "MetadataIo.h"
#include "PngChunks.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <sstream>
#include <string>

namespace PhotoMetadataIo {

namespace {

// A JPEG segment holds at most 65533 bytes after its length field. exiv2 refuses to write
// a larger EXIF, XMP or IPTC segment (it throws), so such a block is left out of a JPEG
// beforehand and the rest is still written. The margins cover each segment's own header.
constexpr size_t kJpegExifMax = 65527;
constexpr size_t kJpegXmpMax = 65502;
constexpr size_t kJpegIptcMax = 65000;

// The metadata of one result, each block decoded (and so checked) and brought up to date
// for the new picture; a block that does not decode is left out.
struct Prepared {
    Exiv2::ExifData exif;
    Exiv2::ByteOrder exifOrder = Exiv2::littleEndian;
    std::string xmpPacket;
    // A JPEG's extended XMP packet and its identifier, which the main packet names.
    std::vector<uint8_t> xmpExtended;
    std::string xmpExtendedGuid;
    Exiv2::IptcData iptc;
    std::vector<uint8_t> icc;
    std::vector<std::vector<uint8_t>> pngChunks;
};

void SetIfPresent(Exiv2::ExifData* exif, const char* key, uint32_t value) {
    const auto it = exif->findKey(Exiv2::ExifKey(key));
    if (it != exif->end()) {
        *it = value;
    }
}

void SetIfPresent(Exiv2::XmpData* xmp, const char* key, int value) {
    const auto it = xmp->findKey(Exiv2::XmpKey(key));
    if (it != xmp->end()) {
        it->setValue(std::to_string(value));
    }
}

// `extendedXmp`: the result is a JPEG, which holds an extended XMP packet beside the main
// one; every other container goes without it.
Prepared Prepare(const PhotoMetadata& metadata, int width, int height, bool extendedXmp) {
    Prepared prepared;
    try {
        if (!metadata.exif.empty()) {
            prepared.exifOrder = Exiv2::ExifParser::decode(prepared.exif, metadata.exif.data(),
                                                           uint32_t(metadata.exif.size()));
            if (prepared.exifOrder == Exiv2::invalidByteOrder) {
                prepared.exifOrder = Exiv2::littleEndian;
            }
            SetIfPresent(&prepared.exif, "Exif.Photo.PixelXDimension", uint32_t(width));
            SetIfPresent(&prepared.exif, "Exif.Photo.PixelYDimension", uint32_t(height));
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        prepared.exif.clear();
    }
    try {
        Exiv2::XmpData xmp;
        const std::string packet(metadata.xmp.begin(), metadata.xmp.end());
        if (!packet.empty() && Exiv2::XmpParser::decode(xmp, packet) != 0) {
            xmp.clear();
        }
        SetIfPresent(&xmp, "Xmp.exif.PixelXDimension", width);
        SetIfPresent(&xmp, "Xmp.exif.PixelYDimension", height);
        SetIfPresent(&xmp, "Xmp.tiff.ImageWidth", width);
        SetIfPresent(&xmp, "Xmp.tiff.ImageLength", height);
        // The pointer names exactly the packet written beside it, or is not there at all.
        const auto pointer = xmp.findKey(Exiv2::XmpKey("Xmp.xmpNote.HasExtendedXMP"));
        if (pointer != xmp.end()) {
            xmp.erase(pointer);
        }
        if (extendedXmp && !metadata.xmpExtended.empty()) {
            prepared.xmpExtended = metadata.xmpExtended;
            prepared.xmpExtendedGuid = ExtendedXmp::Guid(metadata.xmpExtended);
            xmp["Xmp.xmpNote.HasExtendedXMP"] = prepared.xmpExtendedGuid;
        }
        if (!xmp.empty() && Exiv2::XmpParser::encode(prepared.xmpPacket, xmp) != 0) {
            prepared.xmpPacket.clear();
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        prepared.xmpPacket.clear();
    }
    if (prepared.xmpPacket.empty()) {
        prepared.xmpExtended.clear();
    }
    try {
        if (!metadata.iptc.empty() &&
            Exiv2::IptcParser::decode(prepared.iptc, metadata.iptc.data(),
                                      uint32_t(metadata.iptc.size())) != 0) {
            prepared.iptc.clear();
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        prepared.iptc.clear();
    }
    prepared.icc = metadata.icc;
    prepared.pngChunks = metadata.pngChunks;
    return prepared;
}

std::vector<uint8_t> ExifBlob(const Prepared& prepared) {
    if (prepared.exif.empty()) {
        return {};
    }
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, prepared.exifOrder, prepared.exif);
    return std::vector<uint8_t>(blob.begin(), blob.end());
}

void DropWhatJpegCannotHold(Prepared* prepared) {
    if (ExifBlob(*prepared).size() > kJpegExifMax) {
        prepared->exif.clear();
    }
    if (prepared->xmpPacket.size() > kJpegXmpMax) {
        prepared->xmpPacket.clear();
        prepared->xmpExtended.clear(); // nothing would point to it
    }
    if (!prepared->iptc.empty() &&
        size_t(Exiv2::IptcParser::encode(prepared->iptc).size_) > kJpegIptcMax) {
        prepared->iptc.clear();
    }
}

bool NothingLeft(const Prepared& prepared) {
    return prepared.exif.empty() && prepared.xmpPacket.empty() && prepared.iptc.empty() &&
           prepared.icc.empty() && prepared.pngChunks.empty();
}

// JPEG: APP1 Exif, APP1 XMP, APP13 Photoshop IPTC, APP2 ICC chunks. TIFF: tags of the first
// directory (the EXIF and GPS directories, XMLPacket, IPTCNAA, InterColorProfile); the
// encoder's own layout tags stay as they are.
bool EmbedWithExiv2(const Prepared& prepared, const uint8_t* encoded, size_t size,
                    std::vector<uint8_t>* out) {
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(encoded, long(size));
    if (image.get() == nullptr) {
        return false;
    }
    image->setExifData(prepared.exif);
    if (!prepared.xmpPacket.empty()) {
        image->setXmpPacket(prepared.xmpPacket);
        image->writeXmpFromPacket(true);
    }
    image->setIptcData(prepared.iptc);
    if (!prepared.icc.empty()) {
        Exiv2::DataBuf profile(prepared.icc.data(), long(prepared.icc.size()));
        image->setIccProfile(profile, true);
    }
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    const size_t written = io.size();
    if (written == 0 || io.open() != 0) {
        return false;
    }
    const Exiv2::byte* bytes = io.mmap(false);
    if (bytes == nullptr) {
        return false;
    }
    out->assign(bytes, bytes + written);
    io.munmap();
    return true;
}

// ImageMagick's text form of a binary profile, which exiv2 and ImageMagick read from a
// "Raw profile type" chunk: type, length, then the bytes in hexadecimal, 36 to a line.
std::string RawProfileText(const uint8_t* data, size_t size, const char* type) {
    static const char kHex[] = "0123456789abcdef";
    std::ostringstream text;
    text << '\n' << type << '\n';
    text.width(8);
    text << size;
    for (size_t i = 0; i < size; ++i) {
        if (i % 36 == 0) {
            text << '\n';
        }
        text << kHex[data[i] >> 4] << kHex[data[i] & 0x0F];
    }
    text << '\n';
    return text.str();
}

// PNG: iCCP, eXIf (the EXIF block as a TIFF structure), iTXt "XML:com.adobe.xmp", and the
// IPTC datasets in a zTXt "Raw profile type iptc" as exiv2 writes them.
bool EmbedInPng(const Prepared& prepared, const uint8_t* encoded, size_t size,
                std::vector<uint8_t>* out) {
    std::vector<std::vector<uint8_t>> chunks;
    std::vector<std::string> replaced;
    if (!prepared.icc.empty()) {
        const auto body =
            PngChunks::KeywordCompressed("ICC Profile", prepared.icc.data(), prepared.icc.size());
        if (!body.empty()) {
            chunks.push_back(PngChunks::Make("iCCP", body));
            // A file may name one colour space only: the profile replaces any other claim.
            replaced.insert(replaced.end(), {"iCCP", "sRGB"});
        }
    }
    // The source PNG's gamma, chromaticities, sRGB intent and texts, as they were; an sRGB
    // claim gives way to a profile, which says more.
    for (const auto& chunk : prepared.pngChunks) {
        const std::string type(chunk.begin() + 4, chunk.begin() + 8);
        if (type == "sRGB" && !prepared.icc.empty()) {
            continue;
        }
        chunks.push_back(chunk);
        if (std::find(replaced.begin(), replaced.end(), type) == replaced.end()) {
            replaced.push_back(type);
        }
    }
    const std::vector<uint8_t> exif = ExifBlob(prepared);
    if (!exif.empty()) {
        chunks.push_back(PngChunks::Make("eXIf", exif));
        replaced.push_back("eXIf");
    }
    if (!prepared.xmpPacket.empty()) {
        // Keyword and its end, then: not compressed, method 0, no language tag, no
        // translated keyword.
        const std::string head = std::string("XML:com.adobe.xmp") + std::string(5, '\0');
        std::vector<uint8_t> body;
        body.reserve(head.size() + prepared.xmpPacket.size());
        body.insert(body.end(), head.begin(), head.end());
        body.insert(body.end(), prepared.xmpPacket.begin(), prepared.xmpPacket.end());
        chunks.push_back(PngChunks::Make("iTXt", body));
    }
    if (!prepared.iptc.empty()) {
        const Exiv2::DataBuf resources = Exiv2::Photoshop::setIptcIrb(nullptr, 0, prepared.iptc);
        if (resources.size_ > 0) {
            const std::string text =
                RawProfileText(resources.pData_, size_t(resources.size_), "iptc");
            const auto body = PngChunks::KeywordCompressed(
                "Raw profile type iptc", reinterpret_cast<const uint8_t*>(text.data()),
                text.size());
            if (!body.empty()) {
                chunks.push_back(PngChunks::Make("zTXt", body));
            }
        }
    }
    if (chunks.empty()) {
        return false;
    }
    return PngChunks::InsertAfterHeader(encoded, size, chunks, replaced, out);
}

} // namespace

PhotoMetadata FitBlocks(const PhotoMetadata& metadata, int width, int height) {
    PhotoMetadata fitted;
    if (metadata.Empty() || width <= 0 || height <= 0) {
        return fitted;
    }
    try {
        PrepareExiv2();
        const Prepared prepared = Prepare(metadata, width, height, false);
        fitted.xmp.assign(prepared.xmpPacket.begin(), prepared.xmpPacket.end());
        fitted.icc = prepared.icc;
        fitted.exif = ExifBlob(prepared);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        fitted.exif.clear();
    }
    return fitted;
}

bool Embed(Container container, const PhotoMetadata& metadata, int width, int height,
           const uint8_t* encoded, size_t size, std::vector<uint8_t>* out) {
    if (metadata.Empty() || encoded == nullptr || size == 0 ||
        size > size_t(std::numeric_limits<long>::max()) || width <= 0 || height <= 0) {
        return false;
    }
    Prepared prepared;
    try {
        PrepareExiv2();
        prepared = Prepare(metadata, width, height, container == Container::Jpeg);
        if (container == Container::Jpeg) {
            DropWhatJpegCannotHold(&prepared);
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        return false;
    }
    // Should exiv2 still refuse a block, as much as it takes is written: all of it, then
    // without the text blocks (XMP and IPTC), then the colour profile alone. Whatever went
    // wrong, the picture itself is still written.
    for (int attempt = 0; attempt < 3; ++attempt) {
        try {
            Prepared tried = prepared;
            if (attempt >= 1) {
                tried.xmpPacket.clear();
                tried.xmpExtended.clear();
                tried.iptc.clear();
            }
            if (attempt >= 2) {
                tried.exif.clear();
            }
            if (NothingLeft(tried)) {
                continue;
            }
            std::vector<uint8_t> result;
            bool placed = container == Container::Png
                              ? EmbedInPng(tried, encoded, size, &result)
                              : EmbedWithExiv2(tried, encoded, size, &result);
            if (placed && !tried.xmpExtended.empty()) {
                // exiv2 writes the main packet only; its pieces follow it. Should they not
                // fit in, the next attempt goes without the XMP that points to them.
                std::vector<uint8_t> withExtended;
                placed = ExtendedXmp::Insert(result.data(), result.size(), tried.xmpExtended,
                                             tried.xmpExtendedGuid, &withExtended);
                result.swap(withExtended);
            }
            if (placed) {
                out->swap(result);
                return true;
            }
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            // exiv2 refused; the next attempt carries less.
        }
    }
    return false;
}

} // namespace PhotoMetadataIo
