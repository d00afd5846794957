// What of a photo's metadata a result carries under each policy, read back with exiv2 from
// the written file, for each format that carries metadata.
#include "image/metadata/MetadataPolicy.h"

#include "MetadataFixtures.h"
#include "TempDir.h"
#include "TestImages.h"
#include "image/ImageCodec.h"
#include "image/metadata/Exiv2Library.h"
#include "image/metadata/PhotoMetadata.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <libheif/heif.h>
#include <string>
#include <vector>

namespace {

// Matches by prefix, so "Exif.GPSInfo." covers every tag of the GPS block and "Exif.Image.GPSTag"
// the pointer to it. rfind with position 0 only tries a match at the start of the key, so
// "Xmp.iptc.LocationCreated" counts while a key that merely contains "Xmp.iptc.Location" further
// in does not.
bool IsLocationKey(const std::string& key) {
    for (const char* prefix :
         {"Exif.GPSInfo.", "Exif.Image.GPSTag", "Xmp.exif.GPS", "Xmp.photoshop.City",
          "Xmp.photoshop.State", "Xmp.photoshop.Country", "Xmp.iptc.Location",
          "Xmp.iptc.CountryCode", "Iptc.Application2.City", "Iptc.Application2.SubLocation",
          "Iptc.Application2.ProvinceState", "Iptc.Application2.CountryName",
          "Iptc.Application2.CountryCode"}) {
        if (key.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

// Exact, whole-key comparison, unlike the prefix test of IsLocationKey.
bool Holds(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// One parameter of MetadataPolicyOnSave: the extension picks the format that both the source and
// the result are written in.
struct PolicyCase {
    const char* extension;
    MetadataPolicy policy;
};

// Builds the case's name suffix, e.g. {"png", RemoveLocation} gives "png_RemoveLocation". The
// policy's integer value indexes the table, so the table's order has to follow the enum's values.
std::string CaseName(const PolicyCase& c) {
    constexpr const char* kPolicies[] = {"KeepAll", "RemoveLocation", "OnlyColourProfile"};
    return std::string(c.extension) + "_" + kPolicies[int(c.policy)];
}

class MetadataPolicyOnSave : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(MetadataPolicyOnSave, KeepsWhatMustStayAndLeavesOutWhatMustGo) {
    const PolicyCase& c = GetParam();
    TempDir dir;
    TwDIB image;
    MakePattern(&image, 40, 30, 3);
    const std::string source = dir.File(std::string("source.") + c.extension);
    ASSERT_TRUE(SaveImageFile(&image, source));
    WriteLocationMetadata(source);
    // These checks prove the fixture wrote location keys, the IPTC and XMP city among them. A
    // result free of them under RemoveLocation therefore means they were taken out, not that they
    // were never there.
    const std::vector<std::string> before = MetadataKeysWithExiv2(source);
    ASSERT_TRUE(std::any_of(before.begin(), before.end(), IsLocationKey)) << "fixture";
    ASSERT_TRUE(Holds(before, "Iptc.Application2.City"));
    ASSERT_TRUE(Holds(before, "Xmp.photoshop.City"));

    TwDIB loaded;
    PhotoMetadata metadata;
    // Loading fills metadata from the file, and the same object is handed to the save, where
    // options.metadataPolicy decides what of it is written.
    ASSERT_TRUE(LoadImageFile(source, &loaded, &metadata));
    SaveOptions options;
    options.metadataPolicy = c.policy;
    const std::string result = dir.File(std::string("result.") + c.extension);
    ASSERT_TRUE(SaveImageFile(&loaded, result, &metadata, nullptr, options));

    const std::vector<std::string> after = MetadataKeysWithExiv2(result);
    const FoundMetadata found = ReadMetadataWithExiv2(result);
    // Checked before the switch because it must hold under all three policies.
    EXPECT_EQ(found.icc, TestIccProfile()) << "the colour profile stays under every policy";
    switch (c.policy) {
    case MetadataPolicy::KeepAll:
        EXPECT_TRUE(Holds(after, "Exif.GPSInfo.GPSLatitude"));
        EXPECT_TRUE(Holds(after, "Xmp.photoshop.City"));
        EXPECT_TRUE(Holds(after, "Xmp.iptc.Location"));
        EXPECT_TRUE(Holds(after, "Iptc.Application2.City"));
        break;
    case MetadataPolicy::RemoveLocation:
        // Every key the result holds is tested, not only the ones the fixture wrote, so a key
        // under any listed prefix fails the case. The checks after the loop show that removal
        // leaves the EXIF, XMP and IPTC values that are no place.
        for (const std::string& key : after) {
            EXPECT_FALSE(IsLocationKey(key)) << key;
        }
        EXPECT_EQ(found.make, kTestMake);
        EXPECT_EQ(found.date, kTestDate);
        EXPECT_EQ(found.xmpTitle, kTestTitle);
        EXPECT_EQ(found.iptcCaption, kTestCaption);
        break;
    case MetadataPolicy::OnlyColourProfile: {
        // The orientation must read 1 even though this policy keeps no other EXIF value.
        EXPECT_EQ(found.orientation, 1);
        // Besides the profile and the orientation, only what the encoder writes into any
        // file of its own (a TIFF's layout tags).
        ASSERT_TRUE(SaveImageFile(&loaded, dir.File(std::string("plain.") + c.extension)));
        const std::vector<std::string> own =
            MetadataKeysWithExiv2(dir.File(std::string("plain.") + c.extension));
        for (const std::string& key : after) {
            EXPECT_TRUE(Holds(own, key) || key == "Exif.Image.Orientation" ||
                        key == "Exif.Image.InterColorProfile")
                << key;
        }
        break;
    }
    }
}

// Nine cases, every policy for each of jpg, png and tif; the lambda names each through CaseName.
INSTANTIATE_TEST_SUITE_P(Formats, MetadataPolicyOnSave,
                         ::testing::Values(PolicyCase{"jpg", MetadataPolicy::KeepAll},
                                           PolicyCase{"jpg", MetadataPolicy::RemoveLocation},
                                           PolicyCase{"jpg", MetadataPolicy::OnlyColourProfile},
                                           PolicyCase{"png", MetadataPolicy::KeepAll},
                                           PolicyCase{"png", MetadataPolicy::RemoveLocation},
                                           PolicyCase{"png", MetadataPolicy::OnlyColourProfile},
                                           PolicyCase{"tif", MetadataPolicy::KeepAll},
                                           PolicyCase{"tif", MetadataPolicy::RemoveLocation},
                                           PolicyCase{"tif", MetadataPolicy::OnlyColourProfile}),
                         [](const auto& info) { return CaseName(info.param); });

// Without a colour profile, "only the profile" leaves nothing to write at all.
TEST(MetadataPolicyOnSave, OnlyColourProfileWithoutOneWritesNoMetadata) {
    // The source gets phone metadata but no ICC profile. Under OnlyColourProfile nothing is then
    // left that may be written, so exiv2 finds neither a key nor a profile in the result.
    TempDir dir;
    TwDIB image;
    MakePattern(&image, 16, 16, 3);
    const std::string source = dir.File("source.jpg");
    ASSERT_TRUE(SaveImageFile(&image, source));
    WritePhoneMetadata(source, PhoneMetadata{.orientation = 1, .withIcc = false});
    TwDIB loaded;
    PhotoMetadata metadata;
    ASSERT_TRUE(LoadImageFile(source, &loaded, &metadata));
    SaveOptions options;
    options.metadataPolicy = MetadataPolicy::OnlyColourProfile;
    ASSERT_TRUE(SaveImageFile(&loaded, dir.File("result.jpg"), &metadata, nullptr, options));
    EXPECT_TRUE(MetadataKeysWithExiv2(dir.File("result.jpg")).empty());
    EXPECT_TRUE(ReadMetadataWithExiv2(dir.File("result.jpg")).icc.empty());
}

} // namespace

namespace {

// The XMP packet of an AVIF file, read with libheif, as exiv2 names its properties.
std::vector<std::string> AvifXmpKeys(const std::string& path) {
    // Returns an empty list if the file cannot be read or has no primary image. The handle is
    // released only when it was obtained; the context is freed on every path.
    std::vector<std::string> keys;
    heif_context* context = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    if (heif_context_read_from_file(context, path.c_str(), nullptr).code == heif_error_Ok &&
        heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok) {
        // At most eight "mime" metadata blocks are looked at; count is the number libheif reports
        // as placed in ids.
        heif_item_id ids[8];
        const int count = heif_image_handle_get_list_of_metadata_block_IDs(handle, "mime", ids, 8);
        for (int i = 0; i < count; ++i) {
            // Only a block whose content type is RDF/XML is taken as the XMP packet; other mime
            // blocks are skipped.
            if (std::strcmp(heif_image_handle_get_metadata_content_type(handle, ids[i]),
                            "application/rdf+xml") != 0) {
                continue;
            }
            // The string is sized to the block first, so libheif can copy the packet straight into
            // its buffer.
            std::string packet(heif_image_handle_get_metadata_size(handle, ids[i]), '\0');
            heif_image_handle_get_metadata(handle, ids[i], packet.data());
            Exiv2::XmpData xmp;
            // Parsed with exiv2's XMP parser, so the keys come out in the same
            // "Xmp.prefix.Property" form that MetadataKeysWithExiv2 gives for other formats and
            // that the drone key lists use. A non-zero result fails the test without stopping it.
            EXPECT_EQ(Exiv2::XmpParser::decode(xmp, packet), 0);
            for (const auto& datum : xmp) {
                keys.push_back(datum.key());
            }
        }
        heif_image_handle_release(handle);
    }
    heif_context_free(context);
    return keys;
}

std::vector<std::string> KeysOf(const std::string& path, const std::string& extension) {
    // AVIF results go through libheif and yield their XMP only; every other extension is read
    // whole with exiv2.
    return extension == "avif" ? AvifXmpKeys(path) : MetadataKeysWithExiv2(path);
}

// The keywords of a PNG file's text chunks.
std::vector<std::string> PngTextKeywords(const std::string& path) {
    const std::string png = ReadFileBytes(path);
    std::vector<std::string> keywords;
    // Skips the 8-byte PNG signature, then walks the chunks. Each is a 4-byte big-endian length, a
    // 4-byte type, the data and a 4-byte CRC, so the next one starts 12 + length bytes on; e.g. a
    // tEXt chunk with 15 data bytes moves at by 27. The loop stops once fewer than 12 bytes
    // remain, too few for even an empty chunk.
    for (size_t at = 8; at + 12 <= png.size();) {
        // Each byte goes through uint8_t first, so that where char is signed a byte of 0x80 or
        // more adds no sign bits to the length.
        const size_t length = size_t(uint8_t(png[at])) << 24 | size_t(uint8_t(png[at + 1])) << 16 |
                              size_t(uint8_t(png[at + 2])) << 8 | uint8_t(png[at + 3]);
        const std::string type = png.substr(at + 4, 4);
        if (type == "tEXt" || type == "zTXt" || type == "iTXt") {
            // For all three kinds of text chunk, the keyword is the data up to the first NUL.
            keywords.push_back(png.substr(at + 8, png.find('\0', at + 8) - (at + 8)));
        }
        at += 12 + length;
    }
    return keywords;
}

// source also picks the fixture writer: "png" gets the PNG drone fixture, anything else the JPEG
// one.
struct DroneCase {
    const char* source; // "jpg" or "png"
    const char* result;
    MetadataPolicy policy;
};

// Lets gtest show a case as, e.g., "jpg to webp" in its messages; the policy is left out.
void PrintTo(const DroneCase& c, std::ostream* os) {
    *os << c.source << " to " << c.result;
}

class DroneLocation : public ::testing::TestWithParam<DroneCase> {};

// A drone writes its position into XMP of its own beside the GPS block, and a PNG may carry
// it in a text chunk and in raw profiles: "Remove location" takes every one of them out, in
// every format that holds XMP, and leaves the drone's other values. With everything kept,
// the same result shows each of them (so the fixture holds them, and the format carries
// them).
TEST_P(DroneLocation, RemoveLocationTakesTheDronesPositionOutOfEveryPlace) {
    const DroneCase& c = GetParam();
    TempDir dir;
    TwDIB image;
    MakePattern(&image, 40, 30, 5);
    const std::string source = dir.File(std::string("drone.") + c.source);
    ASSERT_TRUE(SaveImageFile(&image, source));
    if (std::string(c.source) == "png") {
        WriteDronePng(source);
    } else {
        WriteDroneMetadata(source);
    }
    const std::vector<std::string> before = MetadataKeysWithExiv2(source);
    // Stops early if the fixture did not write every drone location key, so a result without them
    // cannot pass by default.
    for (const std::string& key : kDroneLocationKeys) {
        ASSERT_TRUE(Holds(before, key)) << "fixture: " << key;
    }

    TwDIB loaded;
    PhotoMetadata metadata;
    ASSERT_TRUE(LoadImageFile(source, &loaded, &metadata));
    SaveOptions options;
    options.metadataPolicy = c.policy;
    const std::string result = dir.File(std::string("result.") + c.result);
    FailureReason reason;
    // reason is filled when the save fails and is printed with the assertion.
    ASSERT_TRUE(SaveImageFile(&loaded, result, &metadata, &reason, options)) << reason.Text();

    const std::vector<std::string> after = KeysOf(result, c.result);
    // Each drone location key must be present under KeepAll and absent under RemoveLocation. The
    // KeepAll cases show that the target format carries each key at all.
    const bool removed = c.policy == MetadataPolicy::RemoveLocation;
    for (const std::string& key : kDroneLocationKeys) {
        // AVIF results are read for their XMP only.
        if (std::string(c.result) != "avif" || key.rfind("Xmp.", 0) == 0) {
            EXPECT_EQ(Holds(after, key), !removed) << key;
        }
    }
    // The drone's values that are no place must stay under either policy.
    for (const std::string& key : kDroneOtherKeys) {
        if (std::string(c.result) != "avif" || key.rfind("Xmp.", 0) == 0) {
            EXPECT_TRUE(Holds(after, key)) << key;
        }
    }
    // Text chunks are checked only when both source and result are PNG. "GPSPosition" must follow
    // the policy, while "Comment" stays either way.
    if (std::string(c.source) == "png" && std::string(c.result) == "png") {
        const std::vector<std::string> keywords = PngTextKeywords(result);
        EXPECT_EQ(Holds(keywords, "GPSPosition"), !removed);
        EXPECT_TRUE(Holds(keywords, "Comment"));
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, DroneLocation,
                         ::testing::Values(DroneCase{"jpg", "jpg", MetadataPolicy::RemoveLocation},
                                           DroneCase{"jpg", "jpg", MetadataPolicy::KeepAll},
                                           DroneCase{"jpg", "png", MetadataPolicy::RemoveLocation},
                                           DroneCase{"jpg", "tif", MetadataPolicy::RemoveLocation},
                                           DroneCase{"jpg", "tif", MetadataPolicy::KeepAll},
                                           DroneCase{"jpg", "webp", MetadataPolicy::RemoveLocation},
                                           DroneCase{"jpg", "webp", MetadataPolicy::KeepAll},
                                           DroneCase{"jpg", "avif", MetadataPolicy::RemoveLocation},
                                           DroneCase{"jpg", "avif", MetadataPolicy::KeepAll},
                                           DroneCase{"png", "png", MetadataPolicy::RemoveLocation},
                                           DroneCase{"png", "png", MetadataPolicy::KeepAll},
                                           DroneCase{"png", "jpg", MetadataPolicy::RemoveLocation}),
                         [](const auto& info) {
                             // Joins both extensions and the policy, e.g.
                             // "jpg_to_avif_RemoveLocation".
                             return std::string(info.param.source) + "_to_" + info.param.result +
                                    (info.param.policy == MetadataPolicy::KeepAll
                                         ? "_KeepAll"
                                         : "_RemoveLocation");
                         });

// A camera that looks up its GPS position in a map of its own writes the place's name into
// its maker note: that goes with the GPS block; the maker note's other values stay.
TEST(MetadataPolicyOnSave, RemoveLocationTakesThePlaceNamesOutOfAMakerNote) {
    TempDir dir;
    TwDIB image;
    MakePattern(&image, 24, 16, 7);
    const std::string source = dir.File("source.jpg");
    ASSERT_TRUE(SaveImageFile(&image, source));
    {
        // The program's exiv2 setup runs before exiv2 is used directly here to write the fixture.
        PhotoMetadataIo::PrepareExiv2();
        auto file = Exiv2::ImageFactory::open(source);
        file->readMetadata();
        Exiv2::ExifData& exif = file->exifData();
        // The make and model are written first because exiv2 chooses a maker note's layout by the
        // camera's make. City and landmark go in as 9 undefined bytes of a place name; the quality
        // tag is a plain number that is no place.
        exif["Exif.Image.Make"] = "Panasonic";
        exif["Exif.Image.Model"] = "DMC-TZ7";
        for (const char* key : {"Exif.Panasonic.City", "Exif.Panasonic.Landmark"}) {
            Exiv2::DataValue place(Exiv2::undefined);
            place.read(reinterpret_cast<const Exiv2::byte*>("Stockholm"), 9, Exiv2::littleEndian);
            exif.add(Exiv2::ExifKey(key), &place);
        }
        exif["Exif.Panasonic.Quality"] = uint16_t(2);
        file->writeMetadata();
    }
    ASSERT_TRUE(Holds(MetadataKeysWithExiv2(source), "Exif.Panasonic.City")) << "fixture";
    TwDIB loaded;
    PhotoMetadata metadata;
    ASSERT_TRUE(LoadImageFile(source, &loaded, &metadata));
    // Both policies save to the same file in turn, each save replacing the last. Under both, the
    // quality tag and the model stay; only the two place tags depend on the policy.
    for (const MetadataPolicy policy : {MetadataPolicy::KeepAll, MetadataPolicy::RemoveLocation}) {
        SaveOptions options;
        options.metadataPolicy = policy;
        const std::string result = dir.File("result.jpg");
        ASSERT_TRUE(SaveImageFile(&loaded, result, &metadata, nullptr, options));
        const std::vector<std::string> keys = MetadataKeysWithExiv2(result);
        const bool kept = policy == MetadataPolicy::KeepAll;
        EXPECT_EQ(Holds(keys, "Exif.Panasonic.City"), kept);
        EXPECT_EQ(Holds(keys, "Exif.Panasonic.Landmark"), kept);
        EXPECT_TRUE(Holds(keys, "Exif.Panasonic.Quality"));
        EXPECT_TRUE(Holds(keys, "Exif.Image.Model"));
    }
}

// Builds a raw PNG chunk whose length goes only in the fourth byte, so data must stay under 256
// bytes, as every call here does. E.g. Chunk("gAMA", "abcd") gives 0,0,0,4, then "gAMA", "abcd"
// and four zero bytes, 16 in all.
std::vector<uint8_t> Chunk(const char* type, const std::string& data) {
    std::vector<uint8_t> chunk{0, 0, 0, uint8_t(data.size())};
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    chunk.insert(chunk.end(), 4, 0); // the CRC is not looked at here
    return chunk;
}

// What is not a place: the print resolution and a PNG's colour chunks and texts stay under
// "Remove location", except a text whose keyword says location; under "only the colour
// profile" a PNG's colour chunks stay and its text goes.
TEST(MetadataPolicy, ResolutionAndPngChunks) {
    PhotoMetadata source;
    // Unit 2 and numerators of 300 make the resolution known. It must survive RemoveLocation,
    // since it is no place.
    source.resolution.unit = 2;
    source.resolution.xNumerator = source.resolution.yNumerator = 300;
    // The text data are built with explicit lengths so that the NUL between keyword and text is
    // kept. "Location", NUL and "Bergen" make 15 bytes; "Title", NUL and "Harbour" make 13. A
    // plain C string would end at the NUL.
    source.pngChunks = {Chunk("gAMA", "abcd"), Chunk("tEXt", std::string("Location\0Bergen", 15)),
                        Chunk("tEXt", std::string("Title\0Harbour", 13)), Chunk("sRGB", "x")};
    const PhotoMetadata noLocation =
        PhotoMetadataIo::ApplyPolicy(source, MetadataPolicy::RemoveLocation);
    EXPECT_TRUE(noLocation.resolution.Known());
    // RemoveLocation drops only the second chunk, whose keyword is "Location", and keeps the rest
    // in their order.
    EXPECT_EQ(noLocation.pngChunks,
              (std::vector<std::vector<uint8_t>>{source.pngChunks[0], source.pngChunks[2],
                                                 source.pngChunks[3]}));
    const PhotoMetadata colourOnly =
        PhotoMetadataIo::ApplyPolicy(source, MetadataPolicy::OnlyColourProfile);
    // OnlyColourProfile keeps gAMA and sRGB and drops both text chunks, the one that is no place
    // included.
    EXPECT_EQ(colourOnly.pngChunks,
              (std::vector<std::vector<uint8_t>>{source.pngChunks[0], source.pngChunks[3]}));
}

} // namespace
