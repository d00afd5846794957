#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Photo metadata for tests, written into and read back from files with exiv2 directly, so
// that what the program keeps is checked by the library every photo tool uses, not by the
// program's own reader.

// A small, well-formed RGB display profile (header only, no tags), with a recognisable
// creator field.
std::vector<uint8_t> TestIccProfile();

// What a phone puts into its photos.
struct PhoneMetadata {
    int orientation = 6;
    int pixelWidth = 0; // the stored picture's size, as the camera records it
    int pixelHeight = 0;
    bool withThumbnail = true;
    bool withXmp = true;
    bool withIptc = true;
    bool withIcc = true;
    size_t descriptionBytes = 0; // an EXIF ImageDescription this long, when not 0
};
inline constexpr const char* kTestMake = "Quillmar Optics";
inline constexpr const char* kTestModel = "Pocket 7";
inline constexpr const char* kTestDate = "2023:04:05 06:07:08";
inline constexpr const char* kTestTitle = "Harbour at dawn";
inline constexpr const char* kTestCaption = "Boats leaving the harbour";

// Writes the metadata into the JPEG, PNG or TIFF file at `path` (its pixels untouched).
void WritePhoneMetadata(const std::string& path, const PhoneMetadata& metadata);

// Sets only the EXIF orientation of the file at `path`.
void WriteOrientation(const std::string& path, int orientation);

// What exiv2 finds in a file. Text fields are empty and numbers 0 when absent.
struct FoundMetadata {
    bool readable = false;
    int exifCount = 0;
    int orientation = 0;
    std::string make, model, date;
    size_t descriptionBytes = 0;
    int pixelX = 0, pixelY = 0;
    bool thumbnail = false;
    int xmpCount = 0;
    std::string xmpTitle;
    int xmpOrientation = 0;
    int xmpPixelX = 0;
    int iptcCount = 0;
    std::string iptcCaption;
    std::vector<uint8_t> icc;
};
FoundMetadata ReadMetadataWithExiv2(const std::string& path);

// A photo's position and place names as cameras and catalogue programs write them: the GPS
// block, XMP's GPS copy and photoshop:City/State/Country, Iptc4xmpCore:Location and
// CountryCode, and the IPTC city, sublocation, province and country; beside them the
// phone's other metadata (make, date, title, caption, ICC profile) at orientation 1.
void WriteLocationMetadata(const std::string& path);

// A drone's photo: the GPS block in EXIF (with the camera's make) and the XMP packet a DJI
// drone writes, its position in its own namespace (drone-dji:GpsLatitude, AbsoluteAltitude,
// the laser rangefinder's target LRFTargetLat, ...), beside the W3C's geo:lat and geo:long,
// exif:GPSLatitude, an IPTC Extension LocationShown, and fields that are no place (the
// gimbal's and the flight's angles, the distance to the target, a title). For a JPEG or a
// TIFF file.
void WriteDroneMetadata(const std::string& path);

// The same as a PNG may carry it: the EXIF block in a "Raw profile type exif" chunk (as
// exiv2 writes it), the drone's XMP packet in a zTXt "Raw profile type xmp" (as ImageMagick
// writes it), and a tEXt "GPSPosition" beside a tEXt "Comment".
void WriteDronePng(const std::string& path);

// exiv2's keys of the drone's fields that say where it was, and of some that do not.
extern const std::vector<std::string> kDroneLocationKeys;
extern const std::vector<std::string> kDroneOtherKeys;

// Every EXIF, XMP and IPTC key exiv2 finds in the file.
std::vector<std::string> MetadataKeysWithExiv2(const std::string& path);
