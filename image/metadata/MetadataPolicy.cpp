#include "MetadataPolicy.h"

#include "Exiv2Library.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace PhotoMetadataIo {

namespace {

// XMP properties that name a place: EXIF's GPS copy, Photoshop's city, state and country,
// IPTC Core's sublocation and country code, and the IPTC Extension's location structures.
constexpr std::string_view kXmpLocationPrefixes[] = {
    "Xmp.exif.GPS",
    "Xmp.exifEX.GPS",
    "Xmp.photoshop.City",
    "Xmp.photoshop.State",
    "Xmp.photoshop.Country",
    "Xmp.iptc.Location",
    "Xmp.iptc.CountryCode",
    "Xmp.iptcExt.LocationCreated",
    "Xmp.iptcExt.LocationShown",
};

// IPTC IIM datasets that name a place.
constexpr std::string_view kIptcLocationKeys[] = {
    "Iptc.Application2.City",          "Iptc.Application2.SubLocation",
    "Iptc.Application2.ProvinceState", "Iptc.Application2.CountryCode",
    "Iptc.Application2.CountryName",   "Iptc.Application2.LocationCode",
    "Iptc.Application2.LocationName",
};

bool IsXmpLocation(const std::string& key) {
    for (const std::string_view prefix : kXmpLocationPrefixes) {
        if (std::string_view(key).substr(0, prefix.size()) == prefix) {
            return true;
        }
    }
    return false;
}

bool IsIptcLocation(const std::string& key) {
    for (const std::string_view name : kIptcLocationKeys) {
        if (key == name) {
            return true;
        }
    }
    return false;
}

std::vector<uint8_t> ExifWithoutLocation(const std::vector<uint8_t>& block) {
    Exiv2::ExifData exif;
    Exiv2::ByteOrder order = Exiv2::ExifParser::decode(exif, block.data(), uint32_t(block.size()));
    if (order == Exiv2::invalidByteOrder) {
        order = Exiv2::littleEndian;
    }
    for (auto it = exif.begin(); it != exif.end();) {
        // The GPS directory and the pointer to it.
        if (it->groupName() == "GPSInfo" || it->key() == "Exif.Image.GPSTag") {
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

std::vector<uint8_t> XmpWithoutLocation(const std::vector<uint8_t>& block) {
    Exiv2::XmpData xmp;
    if (Exiv2::XmpParser::decode(xmp, std::string(block.begin(), block.end())) != 0) {
        return {};
    }
    for (auto it = xmp.begin(); it != xmp.end();) {
        if (IsXmpLocation(it->key())) {
            it = xmp.erase(it);
        } else {
            ++it;
        }
    }
    std::string packet;
    if (xmp.empty() || Exiv2::XmpParser::encode(packet, xmp) != 0) {
        return {};
    }
    return std::vector<uint8_t>(packet.begin(), packet.end());
}

std::vector<uint8_t> IptcWithoutLocation(const std::vector<uint8_t>& block) {
    Exiv2::IptcData iptc;
    if (Exiv2::IptcParser::decode(iptc, block.data(), uint32_t(block.size())) != 0) {
        return {};
    }
    for (auto it = iptc.begin(); it != iptc.end();) {
        if (IsIptcLocation(it->key())) {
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
        kept.xmp = Filtered(metadata.xmp, XmpWithoutLocation);
        kept.iptc = Filtered(metadata.iptc, IptcWithoutLocation);
        kept.icc = metadata.icc;
        // Neither says where the photo was taken: the print resolution and a PNG's colour
        // and text chunks stay.
        kept.resolution = metadata.resolution;
        kept.pngChunks = metadata.pngChunks;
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
