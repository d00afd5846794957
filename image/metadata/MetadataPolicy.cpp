#include "MetadataPolicy.h"

#include "Exiv2Library.h"
#include "LocationNames.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace PhotoMetadataIo {

namespace {

std::vector<uint8_t> ExifWithoutLocation(const std::vector<uint8_t>& block) {
    Exiv2::ExifData exif;
    Exiv2::ByteOrder order = Exiv2::ExifParser::decode(exif, block.data(), uint32_t(block.size()));
    if (order == Exiv2::invalidByteOrder) {
        order = Exiv2::littleEndian;
    }
    for (auto it = exif.begin(); it != exif.end();) {
        // The GPS directory and the pointer to it, and the place names of maker notes.
        if (it->groupName() == "GPSInfo" || it->key() == "Exif.Image.GPSTag" ||
            LocationNames::IsExifPlaceName(it->key())) {
            it = exif.erase(it);
        } else {
            ++it;
        }
    }
    if (exif.empty()) {
        return {};
    }
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, order, exif);
    return std::vector<uint8_t>(blob.begin(), blob.end());
}

// The packet without the properties that say where; as it was when none does. An extended
// packet is written without a packet wrapper (<?xpacket ...?>): the wrapper lets a scanner
// find a packet in a file, which a packet cut into pieces never allows.
std::vector<uint8_t> XmpWithoutLocation(const std::vector<uint8_t>& block, bool extended) {
    Exiv2::XmpData xmp;
    if (Exiv2::XmpParser::decode(xmp, std::string(block.begin(), block.end())) != 0) {
        return {};
    }
    bool erased = false;
    for (auto it = xmp.begin(); it != xmp.end();) {
        if (LocationNames::IsXmpLocation(it->groupName(), it->tagName())) {
            it = xmp.erase(it);
            erased = true;
        } else {
            ++it;
        }
    }
    if (!erased) {
        return block;
    }
    std::string packet;
    const uint16_t format =
        extended ? Exiv2::XmpParser::omitPacketWrapper | Exiv2::XmpParser::useCompactFormat
                 : Exiv2::XmpParser::useCompactFormat;
    if (xmp.empty() || Exiv2::XmpParser::encode(packet, xmp, format) != 0) {
        return {};
    }
    return std::vector<uint8_t>(packet.begin(), packet.end());
}

std::vector<uint8_t> MainXmpWithoutLocation(const std::vector<uint8_t>& block) {
    return XmpWithoutLocation(block, false);
}

std::vector<uint8_t> ExtendedXmpWithoutLocation(const std::vector<uint8_t>& block) {
    return XmpWithoutLocation(block, true);
}

std::vector<uint8_t> IptcWithoutLocation(const std::vector<uint8_t>& block) {
    Exiv2::IptcData iptc;
    if (Exiv2::IptcParser::decode(iptc, block.data(), uint32_t(block.size())) != 0) {
        return {};
    }
    for (auto it = iptc.begin(); it != iptc.end();) {
        if (LocationNames::IsIptcLocation(it->key())) {
            it = iptc.erase(it);
        } else {
            ++it;
        }
    }
    if (iptc.empty()) {
        return {};
    }
    const Exiv2::DataBuf encoded = Exiv2::IptcParser::encode(iptc);
    if (encoded.size_ <= 0) {
        return {};
    }
    return std::vector<uint8_t>(encoded.pData_, encoded.pData_ + encoded.size_);
}

// A PNG text chunk (tEXt, zTXt, iTXt) whose keyword says location ("GPSPosition").
bool IsLocationText(const std::vector<uint8_t>& chunk) {
    if (chunk.size() < 12) {
        return false;
    }
    const char* type = reinterpret_cast<const char*>(chunk.data() + 4);
    if (std::memcmp(type, "tEXt", 4) != 0 && std::memcmp(type, "zTXt", 4) != 0 &&
        std::memcmp(type, "iTXt", 4) != 0) {
        return false;
    }
    const char* data = type + 4;
    const size_t length = chunk.size() - 12;
    return LocationNames::Says(std::string_view(data, strnlen(data, length)));
}

// An EXIF block that holds the orientation alone: the result is upright.
std::vector<uint8_t> UprightExif() {
    Exiv2::ExifData exif;
    exif["Exif.Image.Orientation"] = uint16_t(1);
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
    return std::vector<uint8_t>(blob.begin(), blob.end());
}

// Runs one block's filter; a block the library refuses is dropped.
template <typename Filter>
std::vector<uint8_t> Filtered(const std::vector<uint8_t>& block, Filter filter) {
    if (block.empty()) {
        return {};
    }
    try {
        return filter(block);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        return {};
    }
}

} // namespace

PhotoMetadata ApplyPolicy(const PhotoMetadata& metadata, MetadataPolicy policy) {
    switch (policy) {
    case MetadataPolicy::KeepAll:
        return metadata;
    case MetadataPolicy::RemoveLocation: {
        PrepareExiv2();
        PhotoMetadata kept;
        kept.exif = Filtered(metadata.exif, ExifWithoutLocation);
        kept.xmp = Filtered(metadata.xmp, MainXmpWithoutLocation);
        kept.xmpExtended = Filtered(metadata.xmpExtended, ExtendedXmpWithoutLocation);
        kept.iptc = Filtered(metadata.iptc, IptcWithoutLocation);
        kept.icc = metadata.icc;
        // The print resolution and a PNG's colour chunks say nothing of a place; its texts
        // stay unless their keywords say location.
        kept.resolution = metadata.resolution;
        for (const auto& chunk : metadata.pngChunks) {
            if (!IsLocationText(chunk)) {
                kept.pngChunks.push_back(chunk);
            }
        }
        return kept;
    }
    case MetadataPolicy::OnlyColourProfile: {
        PhotoMetadata kept;
        // A PNG's gAMA, cHRM and sRGB chunks are its colour description; its text goes.
        for (const auto& chunk : metadata.pngChunks) {
            if (chunk.size() >= 8 && (std::memcmp(chunk.data() + 4, "gAMA", 4) == 0 ||
                                      std::memcmp(chunk.data() + 4, "cHRM", 4) == 0 ||
                                      std::memcmp(chunk.data() + 4, "sRGB", 4) == 0)) {
                kept.pngChunks.push_back(chunk);
            }
        }
        if (!metadata.icc.empty()) {
            PrepareExiv2();
            kept.icc = metadata.icc;
            try {
                kept.exif = UprightExif();
            } catch (const std::bad_alloc&) {
                throw;
            } catch (...) {
                kept.exif.clear();
            }
        }
        return kept;
    }
    }
    return metadata;
}

} // namespace PhotoMetadataIo
