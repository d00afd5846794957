/*
 * Builds test photos' metadata with exiv2 and reads it back the same way, so checks do not depend
 * on the program's own reader. Every fixture opens the file through Open, calls readMetadata
 * before changing anything so that metadata already in the file is kept, and ends with
 * writeMetadata. The drone fixtures share WriteDroneExif and the raw XMP packet: JPEG and TIFF get
 * them through exiv2, and PNG gets its EXIF through exiv2 while the XMP and text chunks are
 * spliced into the file's bytes.
 */
#include "MetadataFixtures.h"

#include "TempDir.h"
#include "TestImages.h"
#include "image/ImageCodec.h"
#include "image/TwDIB.h"
#include "image/metadata/Exiv2Library.h"

#include <cstring>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// exiv2 as the program sets it up (muted, the XMP toolkit with its lock), before the tests
// use it on their own: whoever starts the XMP toolkit first decides whether it has a lock.
Exiv2::Image::AutoPtr Open(const std::string& path) {
    PhotoMetadataIo::PrepareExiv2();
    return Exiv2::ImageFactory::open(path);
}

// Writes the most significant byte first, so 132 becomes 00 00 00 84; the caller must leave four
// bytes of room at `at`.
void PutBigEndian(std::vector<uint8_t>* bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        (*bytes)[at + size_t(i)] = uint8_t(value >> (24 - 8 * i));
    }
}

void PutText(std::vector<uint8_t>* bytes, size_t at, const char* text) {
    // No terminating null is copied, so a four-letter signature fills exactly its four-byte field.
    std::memcpy(bytes->data() + at, text, std::strlen(text));
}

std::string ThumbnailJpeg() {
    // The folder and its file are removed when this returns, so the bytes are read out first.
    TempDir folder;
    TwDIB thumb;
    MakePattern(&thumb, 16, 12);
    EXPECT_TRUE(SaveImageFile(&thumb, folder.File("thumb.jpg")));
    return ReadFileBytes(folder.File("thumb.jpg"));
}

std::string TextOf(const Exiv2::ExifData& exif, const char* key) {
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    // An absent tag gives the empty string, which FoundMetadata treats as "not found".
    return it == exif.end() ? std::string() : it->toString();
}

int NumberOf(const Exiv2::ExifData& exif, const char* key) {
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    // The count check keeps toLong(0) from being asked for an element that a present but empty
    // value lacks.
    return it == exif.end() || it->count() == 0 ? 0 : int(it->toLong(0));
}

} // namespace

std::vector<uint8_t> TestIccProfile() {
    // The 128-byte ICC header plus a four-byte tag count left at zero, which makes a header-only
    // profile.
    std::vector<uint8_t> profile(132, 0);
    // The profile's size field must equal the vector's length, 132.
    PutBigEndian(&profile, 0, 132);
    PutText(&profile, 4, "qmtb");
    PutBigEndian(&profile, 8, 0x02100000);
    PutText(&profile, 12, "mntr");
    PutText(&profile, 16, "RGB ");
    PutText(&profile, 20, "XYZ ");
    // The profile file signature that ICC readers require at offset 36.
    PutText(&profile, 36, "acsp");
    PutBigEndian(&profile, 68, 0x0000F6D6); // D50
    PutBigEndian(&profile, 72, 0x00010000);
    PutBigEndian(&profile, 76, 0x0000D32D);
    // The creator field at offset 80, which a test can look for in the profile read back.
    PutText(&profile, 80, "qmtb");
    return profile;
}

void WritePhoneMetadata(const std::string& path, const PhoneMetadata& metadata) {
    auto image = Open(path);
    image->readMetadata();
    Exiv2::ExifData& exif = image->exifData();
    exif["Exif.Image.Make"] = kTestMake;
    exif["Exif.Image.Model"] = kTestModel;
    // The casts choose the integer type exiv2 stores: a 16-bit value for Orientation and 32-bit
    // values for the pixel sizes.
    exif["Exif.Image.Orientation"] = uint16_t(metadata.orientation);
    exif["Exif.Photo.DateTimeOriginal"] = kTestDate;
    exif["Exif.Photo.PixelXDimension"] = uint32_t(metadata.pixelWidth);
    exif["Exif.Photo.PixelYDimension"] = uint32_t(metadata.pixelHeight);
    if (metadata.descriptionBytes > 0) {
        // A run of 'x' exactly descriptionBytes long, so a reader can compare lengths without
        // knowing the content.
        exif["Exif.Image.ImageDescription"] = std::string(metadata.descriptionBytes, 'x');
    }
    if (metadata.withThumbnail) {
        const std::string thumb = ThumbnailJpeg();
        Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(thumb.data()),
                                                long(thumb.size()));
    }
    if (metadata.withXmp) {
        Exiv2::XmpData& xmp = image->xmpData();
        // The "lang=x-default " prefix is exiv2's way of setting the language qualifier of a
        // language-alternative value.
        xmp["Xmp.dc.title"] = std::string("lang=x-default ") + kTestTitle;
        xmp["Xmp.tiff.Orientation"] = std::to_string(metadata.orientation);
        xmp["Xmp.exif.PixelXDimension"] = std::to_string(metadata.pixelWidth);
    }
    if (metadata.withIptc) {
        image->iptcData()["Iptc.Application2.Caption"] = kTestCaption;
    }
    if (metadata.withIcc) {
        std::vector<uint8_t> profile = TestIccProfile();
        Exiv2::DataBuf buffer(profile.data(), long(profile.size()));
        image->setIccProfile(buffer);
    }
    image->writeMetadata();
}

void WriteOrientation(const std::string& path, int orientation) {
    auto image = Open(path);
    image->readMetadata();
    image->exifData()["Exif.Image.Orientation"] = uint16_t(orientation);
    image->writeMetadata();
}

FoundMetadata ReadMetadataWithExiv2(const std::string& path) {
    FoundMetadata found;
    auto image = Open(path);
    image->readMetadata();
    // Set unconditionally once readMetadata returns, so a returned FoundMetadata always has
    // readable true.
    found.readable = true;
    const Exiv2::ExifData& exif = image->exifData();
    found.exifCount = int(exif.count());
    found.orientation = NumberOf(exif, "Exif.Image.Orientation");
    found.make = TextOf(exif, "Exif.Image.Make");
    found.model = TextOf(exif, "Exif.Image.Model");
    found.date = TextOf(exif, "Exif.Photo.DateTimeOriginal");
    found.descriptionBytes = TextOf(exif, "Exif.Image.ImageDescription").size();
    found.pixelX = NumberOf(exif, "Exif.Photo.PixelXDimension");
    found.pixelY = NumberOf(exif, "Exif.Photo.PixelYDimension");
    for (const auto& datum : exif) {
        // Thumbnail tags live in exiv2's "Thumbnail" group, so any one datum there counts as a
        // thumbnail.
        found.thumbnail = found.thumbnail || datum.groupName() == "Thumbnail";
    }
    const Exiv2::XmpData& xmp = image->xmpData();
    found.xmpCount = int(xmp.count());
    const auto title = xmp.findKey(Exiv2::XmpKey("Xmp.dc.title"));
    if (title != xmp.end()) {
        found.xmpTitle = title->toString(0);
    }
    const auto orientation = xmp.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation"));
    if (orientation != xmp.end()) {
        found.xmpOrientation = int(orientation->toLong(0));
    }
    const auto pixelX = xmp.findKey(Exiv2::XmpKey("Xmp.exif.PixelXDimension"));
    if (pixelX != xmp.end()) {
        found.xmpPixelX = int(pixelX->toLong(0));
    }
    const Exiv2::IptcData& iptc = image->iptcData();
    found.iptcCount = int(iptc.count());
    const auto caption = iptc.findKey(Exiv2::IptcKey("Iptc.Application2.Caption"));
    if (caption != iptc.end()) {
        found.iptcCaption = caption->toString();
    }
    if (image->iccProfileDefined()) {
        const Exiv2::DataBuf* profile = image->iccProfile();
        // Copies the profile bytes out of exiv2's buffer, which belongs to `image` and goes away
        // with it.
        found.icc.assign(profile->pData_, profile->pData_ + profile->size_);
    }
    return found;
}

void WriteLocationMetadata(const std::string& path) {
    // Orientation 1, no thumbnail, and zero pixel sizes; the XMP, IPTC and ICC parts keep their
    // default of true. The file is written and closed before it is opened again below.
    WritePhoneMetadata(path, PhoneMetadata{.orientation = 1, .withThumbnail = false});
    auto image = Open(path);
    image->readMetadata();
    Exiv2::ExifData& exif = image->exifData();
    exif["Exif.GPSInfo.GPSVersionID"] = "2 3 0 0";
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    // Degrees, minutes and seconds as rationals: 59°20'12.34". The XMP copy below gives the same
    // point in decimal minutes, because 12.34 / 60 = 0.2057.
    exif["Exif.GPSInfo.GPSLatitude"] = "59/1 20/1 1234/100";
    exif["Exif.GPSInfo.GPSLongitudeRef"] = "E";
    exif["Exif.GPSInfo.GPSLongitude"] = "18/1 4/1 567/100";
    Exiv2::XmpData& xmp = image->xmpData();
    xmp["Xmp.exif.GPSLatitude"] = "59,20.2057N";
    // 5.67 s / 60 = 0.0945 minutes, so this matches the EXIF longitude above.
    xmp["Xmp.exif.GPSLongitude"] = "18,4.0945E";
    xmp["Xmp.photoshop.City"] = "Stockholm";
    xmp["Xmp.photoshop.State"] = "Stockholm County";
    xmp["Xmp.photoshop.Country"] = "Sweden";
    xmp["Xmp.iptc.Location"] = "Gamla stan";
    xmp["Xmp.iptc.CountryCode"] = "SE";
    Exiv2::IptcData& iptc = image->iptcData();
    iptc["Iptc.Application2.City"] = "Stockholm";
    iptc["Iptc.Application2.SubLocation"] = "Gamla stan";
    iptc["Iptc.Application2.ProvinceState"] = "Stockholm County";
    iptc["Iptc.Application2.CountryName"] = "Sweden";
    // A three-letter country code here, beside the two-letter code in the XMP above.
    iptc["Iptc.Application2.CountryCode"] = "SWE";
    image->writeMetadata();
}

namespace {

const char kDroneXmp[] = R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about="DJI Meta Data"
    xmlns:tiff="http://ns.adobe.com/tiff/1.0/"
    xmlns:exif="http://ns.adobe.com/exif/1.0/"
    xmlns:dc="http://purl.org/dc/elements/1.1/"
    xmlns:drone-dji="http://www.dji.com/drone-dji/1.0/"
    xmlns:geo="http://www.w3.org/2003/01/geo/wgs84_pos#"
    xmlns:Iptc4xmpExt="http://iptc.org/std/Iptc4xmpExt/2008-02-29/"
   tiff:Make="DJI"
   tiff:Model="FC3582"
   exif:GPSLatitude="59,19.9548N"
   drone-dji:GpsStatus="RTK"
   drone-dji:AltitudeType="RtkAlt"
   drone-dji:GpsLatitude="+59.33258"
   drone-dji:GpsLongitude="+18.06490"
   drone-dji:AbsoluteAltitude="+102.35"
   drone-dji:RelativeAltitude="+45.20"
   drone-dji:GimbalYawDegree="-12.30"
   drone-dji:GimbalPitchDegree="-90.00"
   drone-dji:FlightYawDegree="-11.90"
   drone-dji:LRFTargetDistance="88.20"
   drone-dji:LRFTargetLat="59.33301"
   drone-dji:LRFTargetLon="18.06522"
   drone-dji:LRFTargetAbsAlt="12.50"
   geo:lat="59.33258"
   geo:long="18.06490">
   <dc:title><rdf:Alt><rdf:li xml:lang="x-default">Harbour at dawn</rdf:li></rdf:Alt></dc:title>
   <Iptc4xmpExt:LocationShown>
    <rdf:Bag>
     <rdf:li rdf:parseType="Resource">
      <Iptc4xmpExt:City>Stockholm</Iptc4xmpExt:City>
      <Iptc4xmpExt:Sublocation>Gamla stan</Iptc4xmpExt:Sublocation>
     </rdf:li>
    </rdf:Bag>
   </Iptc4xmpExt:LocationShown>
  </rdf:Description>
 </rdf:RDF>
</x:xmpmeta>
<?xpacket end="w"?>)";

void WriteDroneExif(Exiv2::ExifData& exif) {
    exif["Exif.Image.Make"] = "DJI";
    exif["Exif.GPSInfo.GPSVersionID"] = "2 3 0 0";
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    // 57.29 s / 60 = 0.9548 minutes, which agrees with exif:GPSLatitude in the packet; the
    // altitude below matches the packet's AbsoluteAltitude of 102.35.
    exif["Exif.GPSInfo.GPSLatitude"] = "59/1 19/1 5729/100";
    exif["Exif.GPSInfo.GPSLongitudeRef"] = "E";
    exif["Exif.GPSInfo.GPSLongitude"] = "18/1 3/1 5364/100";
    exif["Exif.GPSInfo.GPSAltitude"] = "10235/100";
}

// Builds one PNG chunk: a four-byte big-endian length of the data only, the four-letter type, the
// data, then a CRC-32 taken over the type and the data but not the length.
std::string PngChunk(const char* type, const std::string& data) {
    std::string chunk;
    for (int shift = 24; shift >= 0; shift -= 8) {
        chunk += char(data.size() >> shift);
    }
    chunk += std::string(type, 4) + data;
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(chunk.data() + 4), uInt(chunk.size() - 4));
    for (int shift = 24; shift >= 0; shift -= 8) {
        chunk += char(crc >> shift);
    }
    return chunk;
}

// ImageMagick's "Raw profile type" text: the type, the length, the bytes in hexadecimal.
std::string RawProfile(const char* type, const std::string& bytes) {
    static const char kHex[] = "0123456789abcdef";
    // For three bytes "abc" the text is "\nxmp\n3\n616263\n". A line break comes before every 36
    // input bytes, so each hex line holds 72 digits.
    std::string text = std::string("\n") + type + "\n" + std::to_string(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 36 == 0) {
            text += '\n';
        }
        text += kHex[uint8_t(bytes[i]) >> 4];
        text += kHex[uint8_t(bytes[i]) & 0x0F];
    }
    return text + '\n';
}

std::string Compressed(const std::string& bytes) {
    // compressBound gives room for the worst case; `size` then holds the real compressed length,
    // and the string is cut to that length.
    uLongf size = compressBound(uLong(bytes.size()));
    std::string out(size, '\0');
    // A failure is recorded but does not stop the test, and whatever `out` holds is still
    // returned.
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &size,
                       reinterpret_cast<const Bytef*>(bytes.data()), uLong(bytes.size())),
              Z_OK);
    out.resize(size);
    return out;
}

} // namespace

// exiv2's names for the drone fields that give a position. The last entry is exiv2's path to the
// city of the first LocationShown item.
const std::vector<std::string> kDroneLocationKeys = {
    "Exif.GPSInfo.GPSLatitude",
    "Exif.GPSInfo.GPSLongitude",
    "Exif.GPSInfo.GPSAltitude",
    "Xmp.exif.GPSLatitude",
    "Xmp.drone-dji.GpsLatitude",
    "Xmp.drone-dji.GpsLongitude",
    "Xmp.drone-dji.AbsoluteAltitude",
    "Xmp.drone-dji.RelativeAltitude",
    "Xmp.drone-dji.LRFTargetLat",
    "Xmp.drone-dji.LRFTargetLon",
    "Xmp.drone-dji.LRFTargetAbsAlt",
    "Xmp.geo.lat",
    "Xmp.geo.long",
    "Xmp.iptcExt.LocationShown[1]/Iptc4xmpExt:City",
};

// Fields in the drone data that are not positions. Together with the list above this does not
// cover everything written: GimbalPitchDegree, GpsStatus, Model and the GPS reference tags, for
// example, are in neither list.
const std::vector<std::string> kDroneOtherKeys = {
    "Exif.Image.Make",
    "Xmp.tiff.Make",
    "Xmp.dc.title",
    "Xmp.drone-dji.GimbalYawDegree",
    "Xmp.drone-dji.FlightYawDegree",
    "Xmp.drone-dji.LRFTargetDistance",
};

void WriteDroneMetadata(const std::string& path) {
    auto image = Open(path);
    image->readMetadata();
    WriteDroneExif(image->exifData());
    image->setXmpPacket(kDroneXmp);
    // With `true`, writeMetadata writes the packet text as set here instead of serialising xmpData
    // again.
    image->writeXmpFromPacket(true);
    image->writeMetadata();
}

void WriteDronePng(const std::string& path) {
    {
        auto image = Open(path);
        image->readMetadata();
        WriteDroneExif(image->exifData());
        image->writeMetadata();
    }
    std::string png = ReadFileBytes(path);
    // The 8-byte PNG signature plus the IHDR chunk (12 bytes of length, type and CRC around 13
    // bytes of data), so the new chunks go right after IHDR.
    constexpr size_t kAfterHeader = 8 + 12 + 13;
    const std::string chunks =
        PngChunk("tEXt", std::string("GPSPosition\0", 12) + "59.33258 N, 18.06490 E") +
        PngChunk("tEXt", std::string("Comment\0", 8) + "Survey flight 7") +
        PngChunk("zTXt", std::string("Raw profile type xmp\0\0", 22) +
                             Compressed(RawProfile("xmp", kDroneXmp)));
    png.insert(kAfterHeader, chunks);
    WriteFileBytes(path, png);
}

std::vector<std::string> MetadataKeysWithExiv2(const std::string& path) {
    auto image = Open(path);
    image->readMetadata();
    std::vector<std::string> keys;
    // Keys are listed EXIF first, then XMP, then IPTC, in exiv2's order, with repeated keys kept.
    for (const auto& datum : image->exifData()) {
        keys.push_back(datum.key());
    }
    for (const auto& datum : image->xmpData()) {
        keys.push_back(datum.key());
    }
    for (const auto& datum : image->iptcData()) {
        keys.push_back(datum.key());
    }
    return keys;
}
