// A broken or hostile metadata block never stops a photo from loading or saving: the block
// is left out, the rest is kept, the picture is processed as any other.
#include "MetadataFixtures.h"
#include "TempDir.h"
#include "TestImages.h"
#include "image/ImageCodec.h"
#include "image/metadata/PhotoMetadata.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

std::string BigEndian16(size_t value) {
    return {char(value >> 8), char(value & 0xFF)};
}

std::string BigEndian32(uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// One JPEG marker segment: the marker, the length (which counts itself) and the payload.
std::string Segment(uint8_t marker, const std::string& payload) {
    return std::string{char(0xFF), char(marker)} + BigEndian16(payload.size() + 2) + payload;
}

std::string GoodIccSegment() {
    const std::vector<uint8_t> profile = TestIccProfile();
    return Segment(0xE2, std::string("ICC_PROFILE\0\1\1", 14) +
                             std::string(profile.begin(), profile.end()));
}

// A little-endian TIFF header whose first directory is at `offset`, then `rest`.
std::string TiffHeader(uint32_t offset, const std::string& rest) {
    return std::string("II*\0", 4) +
           std::string{char(offset), char(offset >> 8), char(offset >> 16), char(offset >> 24)} +
           rest;
}

struct BrokenCase {
    const char* name;
    std::string segments; // placed right after the JPEG's start marker
    bool iccKept;         // the good profile placed beside the broken block survives
};

std::vector<BrokenCase> BrokenCases() {
    const std::string exif("Exif\0\0", 6);
    // A directory of 2 entries: an orientation of 1, then a Make string whose 0x7FFFFFFF
    // bytes lie far beyond the file.
    const std::string hugeMake =
        std::string("\x02\x00", 2) +
        std::string("\x12\x01\x03\x00\x01\x00\x00\x00\x01\x00\x00\x00", 12) +
        std::string("\x0F\x01\x02\x00\xFF\xFF\xFF\x7F\x20\x00\x00\x00", 12) + std::string(4, '\0');
    // A directory whose next-directory link points back at itself.
    const std::string loop = std::string("\x01\x00", 2) +
                             std::string("\x12\x01\x03\x00\x01\x00\x00\x00\x01\x00\x00\x00", 12) +
                             std::string("\x08\x00\x00\x00", 4);
    return {
        {"ExifOfNoise", Segment(0xE1, exif + std::string(200, '\x5A')) + GoodIccSegment(), true},
        {"ExifDirectoryBeyondTheEnd",
         Segment(0xE1, exif + TiffHeader(0x7FFFFFF0, "")) + GoodIccSegment(), true},
        {"ExifValueBeyondTheEnd", Segment(0xE1, exif + TiffHeader(8, hugeMake)) + GoodIccSegment(),
         true},
        {"ExifDirectoryLoop", Segment(0xE1, exif + TiffHeader(8, loop)) + GoodIccSegment(), true},
        {"XmpThatIsNotXml",
         Segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0", 29) + "<x:xmpmeta <<<") +
             GoodIccSegment(),
         true},
        {"IptcOfNoise",
         Segment(0xED, std::string("Photoshop 3.0\0008BIM\x04\x04\0\0\0\0\0\x20", 26) +
                           std::string(32, '\x1C')) +
             GoodIccSegment(),
         true},
        {"IccSizeFieldWrong",
         Segment(0xE2,
                 std::string("ICC_PROFILE\0\1\1", 14) + BigEndian32(5000) + std::string(200, 'x')),
         false},
        {"IccChunkCountsDisagree",
         Segment(0xE2, std::string("ICC_PROFILE\0\2\3", 14) + std::string(300, 'y')), false},
        {"IccForCmyk",
         [] {
             std::vector<uint8_t> profile = TestIccProfile();
             std::copy_n("CMYK", 4, profile.begin() + 16);
             return Segment(0xE2, std::string("ICC_PROFILE\0\1\1", 14) +
                                      std::string(profile.begin(), profile.end()));
         }(),
         false},
    };
}

class BrokenJpegMetadataTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenJpegMetadataTest, ThePhotoLoadsAndSavesWithoutTheBrokenBlock) {
    TempDir folder;
    TwDIB picture;
    MakePattern(&picture, 20, 10);
    const std::string plain = folder.File("plain.jpg");
    ASSERT_TRUE(SaveImageFile(&picture, plain));
    const std::string bytes = ReadFileBytes(plain);
    const std::string broken = folder.File("broken.jpg");
    WriteFileBytes(broken, bytes.substr(0, 2) + GetParam().segments + bytes.substr(2));

    TwDIB loaded;
    PhotoMetadata metadata;
    ASSERT_TRUE(LoadImageFile(broken, &loaded, &metadata));
    EXPECT_EQ(loaded.Width(), 20); // no orientation from a broken block turns it
    EXPECT_EQ(loaded.Height(), 10);
    TwDIB plainLoaded;
    ASSERT_TRUE(LoadImageFile(plain, &plainLoaded));
    EXPECT_TRUE(SameBlock(loaded, plainLoaded));
    EXPECT_EQ(metadata.icc.empty(), !GetParam().iccKept);

    for (const char* name : {"out.jpg", "out.png", "out.tif"}) {
        ASSERT_TRUE(SaveImageFile(&loaded, folder.File(name), &metadata)) << name;
        TwDIB written;
        EXPECT_TRUE(LoadImageFile(folder.File(name), &written)) << name;
        EXPECT_EQ(written.Width(), 20) << name;
    }
    if (GetParam().iccKept) {
        EXPECT_EQ(ReadMetadataWithExiv2(folder.File("out.jpg")).icc, TestIccProfile());
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, BrokenJpegMetadataTest, ::testing::ValuesIn(BrokenCases()),
                         [](const auto& info) { return std::string(info.param.name); });

std::string PngChunk(const std::string& type, const std::string& data) {
    std::string body = type + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    return BigEndian32(uint32_t(data.size())) + body + BigEndian32(uint32_t(crc));
}

TEST(BrokenPngMetadata, AnExifChunkOfNoiseIsLeftOutAndThePhotoLoads) {
    TempDir folder;
    TwDIB picture;
    MakePattern(&picture, 6, 5);
    const std::string plain = folder.File("plain.png");
    ASSERT_TRUE(SaveImageFile(&picture, plain));
    const std::string bytes = ReadFileBytes(plain);
    const std::string broken = folder.File("broken.png");
    WriteFileBytes(broken, bytes.substr(0, 33) + PngChunk("eXIf", std::string(64, '\x11')) +
                               bytes.substr(33));
    TwDIB loaded;
    PhotoMetadata metadata;
    ASSERT_TRUE(LoadImageFile(broken, &loaded, &metadata));
    EXPECT_TRUE(SameBlock(loaded, picture));
    EXPECT_TRUE(metadata.exif.empty());
    EXPECT_TRUE(SaveImageFile(&loaded, folder.File("out.png"), &metadata));
}

TEST(OversizedMetadata, AnExifTagTooBigForAJpegSegmentIsLeftOutAndTheRestIsKept) {
    // A TIFF may carry EXIF of any size; a JPEG segment holds 64 KB. The photo keeps its
    // date, camera, XMP, IPTC and profile and loses only the tag that does not fit.
    TempDir folder;
    const std::string tiff = folder.File("big.tif");
    TwDIB picture;
    MakePattern(&picture, 8, 6);
    ASSERT_TRUE(SaveImageFile(&picture, tiff));
    PhoneMetadata phone;
    phone.orientation = 1;
    phone.withThumbnail = false;
    phone.descriptionBytes = 70000; // as a huge maker note would be
    WritePhoneMetadata(tiff, phone);
    ASSERT_EQ(ReadMetadataWithExiv2(tiff).descriptionBytes, 70000u);
    TwDIB loaded;
    PhotoMetadata metadata;
    ASSERT_TRUE(LoadImageFile(tiff, &loaded, &metadata));
    const std::string output = folder.File("out.jpg");
    ASSERT_TRUE(SaveImageFile(&loaded, output, &metadata));
    const FoundMetadata found = ReadMetadataWithExiv2(output);
    EXPECT_EQ(found.descriptionBytes, 0u);
    EXPECT_EQ(found.make, kTestMake);
    EXPECT_EQ(found.date, kTestDate);
    EXPECT_EQ(found.xmpTitle, kTestTitle);
    EXPECT_EQ(found.iptcCaption, kTestCaption);
    EXPECT_EQ(found.icc, TestIccProfile());
    TwDIB written;
    EXPECT_TRUE(LoadImageFile(output, &written));
}

} // namespace
