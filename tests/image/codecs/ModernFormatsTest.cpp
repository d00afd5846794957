// WebP, HEIC and AVIF files made here with libwebp and libheif themselves: every kind the
// formats have (lossy, lossless, alpha, animation, 8 to 12 bits, turned and mirrored
// pictures) decodes to the size and pixels the library's own decoder gives, turned upright
// once; metadata survives each conversion; hostile files are refused as load errors.
#include "MetadataFixtures.h"
#include "TempDir.h"
#include "TestImages.h"
#include "image/DecodeLimits.h"
#include "image/FormatTable.h"
#include "image/ImageCodec.h"
#include "image/MemoryBudget.h"
#include "image/TwDIB.h"
#include "image/metadata/PhotoMetadata.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <libheif/heif.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <webp/decode.h>
#include <webp/encode.h>
#include <webp/mux.h>

namespace {

// A picture with colour gradients and an alpha ramp (opaque where `alpha` is false), rows
// top first, RGBA.
std::vector<uint8_t> Rgba(int width, int height, bool alpha) {
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
            p[0] = uint8_t(x * 255 / std::max(1, width - 1));
            p[1] = uint8_t(y * 255 / std::max(1, height - 1));
            p[2] = uint8_t((x * 7 + y * 13) % 256);
            p[3] = alpha ? uint8_t((x + y) * 255 / std::max(1, width + height - 2)) : 255;
        }
    }
    return pixels;
}

// The reference: RGBA rows top first, composited over black as the program composites.
struct Reference {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Largest difference of any channel between the loaded picture and the reference over black.
int LargestDifference(const TwDIB& loaded, const Reference& reference) {
    int largest = 0;
    for (int y = 0; y < reference.height; ++y) {
        const uint8_t* row = loaded.Row(loaded.Height() - 1 - y);
        for (int x = 0; x < reference.width; ++x) {
            const uint8_t* p = &reference.rgba[(size_t(y) * reference.width + x) * 4];
            for (int c = 0; c < 3; ++c) {
                const int expected = (p[c] * p[3] + 127) / 255;
                largest = std::max(largest, std::abs(int(row[3 * x + 2 - c]) - expected));
            }
        }
    }
    return largest;
}

std::string ToString(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// ---- WebP fixtures and libwebp's own decoding.

std::string MakeWebp(int width, int height, bool alpha, bool lossless) {
    const std::vector<uint8_t> rgba = Rgba(width, height, alpha);
    uint8_t* out = nullptr;
    size_t size = 0;
    if (lossless) {
        size = alpha ? WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &out) : 0;
        if (!alpha) {
            std::vector<uint8_t> rgb;
            for (size_t i = 0; i < rgba.size(); i += 4) {
                rgb.insert(rgb.end(), rgba.begin() + long(i), rgba.begin() + long(i) + 3);
            }
            size = WebPEncodeLosslessRGB(rgb.data(), width, height, width * 3, &out);
        }
    } else {
        size = WebPEncodeRGBA(rgba.data(), width, height, width * 4, 90.0f, &out);
    }
    std::string bytes = ToString(out, size);
    WebPFree(out);
    return bytes;
}

Reference DecodeWithLibwebp(const std::string& file) {
    Reference reference;
    uint8_t* rgba = WebPDecodeRGBA(reinterpret_cast<const uint8_t*>(file.data()), file.size(),
                                   &reference.width, &reference.height);
    if (rgba != nullptr) {
        reference.rgba.assign(rgba, rgba + size_t(reference.width) * reference.height * 4);
        WebPFree(rgba);
    }
    return reference;
}

// Two frames: the first red, the second green. A viewer of stills shows the first.
std::string MakeAnimatedWebp(int width, int height) {
    WebPAnimEncoderOptions options;
    WebPAnimEncoderOptionsInit(&options);
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(width, height, &options);
    WebPConfig config;
    WebPConfigInit(&config);
    config.lossless = 1;
    int timestamp = 0;
    for (const uint8_t red : {uint8_t(200), uint8_t(0)}) {
        WebPPicture picture;
        WebPPictureInit(&picture);
        picture.width = width;
        picture.height = height;
        picture.use_argb = 1;
        std::vector<uint8_t> rgba(size_t(width) * height * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = red;
            rgba[i + 1] = uint8_t(200 - red);
            rgba[i + 2] = 10;
            rgba[i + 3] = 255;
        }
        WebPPictureImportRGBA(&picture, rgba.data(), width * 4);
        WebPAnimEncoderAdd(encoder, &picture, timestamp, &config);
        WebPPictureFree(&picture);
        timestamp += 100;
    }
    WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
    WebPData data;
    WebPDataInit(&data);
    WebPAnimEncoderAssemble(encoder, &data);
    std::string bytes = ToString(data.bytes, data.size);
    WebPDataClear(&data);
    WebPAnimEncoderDelete(encoder);
    return bytes;
}

// Adds EXIF, XMP and ICC chunks to a WebP file with libwebp's muxer.
std::string WithWebpChunks(const std::string& file, const std::vector<uint8_t>& exif,
                           const std::string& xmp, const std::vector<uint8_t>& icc) {
    WebPData whole{reinterpret_cast<const uint8_t*>(file.data()), file.size()};
    WebPMux* mux = WebPMuxCreate(&whole, 1);
    const auto set = [&](const char* fourcc, const void* data, size_t size) {
        if (size > 0) {
            WebPData chunk{static_cast<const uint8_t*>(data), size};
            EXPECT_EQ(WebPMuxSetChunk(mux, fourcc, &chunk, 1), WEBP_MUX_OK);
        }
    };
    set("EXIF", exif.data(), exif.size());
    set("XMP ", xmp.data(), xmp.size());
    set("ICCP", icc.data(), icc.size());
    WebPData assembled;
    WebPDataInit(&assembled);
    EXPECT_EQ(WebPMuxAssemble(mux, &assembled), WEBP_MUX_OK);
    std::string bytes = ToString(assembled.bytes, assembled.size);
    WebPDataClear(&assembled);
    WebPMuxDelete(mux);
    return bytes;
}

// ---- HEIF fixtures and libheif's own decoding.

heif_error WriteString(heif_context*, const void* data, size_t size, void* userdata) {
    static_cast<std::string*>(userdata)->append(static_cast<const char*>(data), size);
    return {heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

struct HeifCase {
    heif_compression_format compression;
    int bits;
    bool alpha;
    int orientation; // written as irot/imir
    bool lossless;
};

struct HeifBlocks {
    std::vector<uint8_t> exif;
    std::string xmp;
    std::vector<uint8_t> icc;
};

std::string MakeHeif(int width, int height, const HeifCase& c, const HeifBlocks& blocks = {}) {
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    EXPECT_EQ(heif_context_get_encoder_for_format(context, c.compression, &encoder).code,
              heif_error_Ok);
    if (c.lossless) {
        heif_encoder_set_lossless(encoder, 1);
    } else {
        heif_encoder_set_lossy_quality(encoder, 90);
    }
    heif_image* image = nullptr;
    const bool deep = c.bits > 8;
    const heif_chroma chroma =
        deep ? (c.alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
             : (c.alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
    heif_image_create(width, height, heif_colorspace_RGB, chroma, &image);
    heif_image_add_plane(image, heif_channel_interleaved, width, height, c.bits);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    const std::vector<uint8_t> rgba = Rgba(width, height, c.alpha);
    const int channels = c.alpha ? 4 : 3;
    const unsigned max = (1U << c.bits) - 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int k = 0; k < channels; ++k) {
                const unsigned value8 = rgba[(size_t(y) * width + x) * 4 + k];
                const size_t at = size_t(y) * stride + size_t(x * channels + k) * (deep ? 2 : 1);
                if (deep) {
                    // Samples between the 8-bit steps, so that rounding matters.
                    const unsigned value = std::min(max, (value8 * max + 127) / 255 + 1);
                    plane[at] = uint8_t(value);
                    plane[at + 1] = uint8_t(value >> 8);
                } else {
                    plane[at] = uint8_t(value8);
                }
            }
        }
    }
    if (!blocks.icc.empty()) {
        heif_image_set_raw_color_profile(image, "prof", blocks.icc.data(), blocks.icc.size());
    }
    heif_encoding_options* options = heif_encoding_options_alloc();
    options->image_orientation = heif_orientation(c.orientation);
    heif_image_handle* handle = nullptr;
    EXPECT_EQ(heif_context_encode_image(context, image, encoder, options, &handle).code,
              heif_error_Ok);
    if (!blocks.exif.empty()) {
        heif_context_add_exif_metadata(context, handle, blocks.exif.data(),
                                       int(blocks.exif.size()));
    }
    if (!blocks.xmp.empty()) {
        heif_context_add_XMP_metadata(context, handle, blocks.xmp.data(), int(blocks.xmp.size()));
    }
    std::string bytes;
    heif_writer writer{};
    writer.writer_api_version = 1;
    writer.write = WriteString;
    heif_context_write(context, &writer, &bytes);
    heif_encoding_options_free(options);
    heif_image_handle_release(handle);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return bytes;
}

// libheif's own decoding of the primary image, turned and mirrored as the file says, its
// HEVC pictures by its own libde265 decoder (a grid's tiles excepted: libheif takes the
// first decoder for those). Deeper samples are asked for at their own depth and brought to
// 8 bits here, to the nearest value (`rounded`) or cut off (not `rounded`).
Reference DecodeWithLibheif(const std::string& file, bool rounded = true) {
    Reference reference;
    heif_decoding_options* options = heif_decoding_options_alloc();
    options->decoder_id = "libde265";
    heif_context* context = heif_context_alloc();
    heif_context_read_from_memory_without_copy(context, file.data(), file.size(), nullptr);
    heif_image_handle* handle = nullptr;
    heif_context_get_primary_image_handle(context, &handle);
    heif_image* image = nullptr;
    const int bits = handle == nullptr ? 8 : heif_image_handle_get_luma_bits_per_pixel(handle);
    const bool deep = bits > 8;
    const bool alpha = handle != nullptr && heif_image_handle_has_alpha_channel(handle);
    const int channels = deep && !alpha ? 3 : 4;
    if (handle != nullptr && heif_decode_image(handle, &image, heif_colorspace_RGB,
                                               !deep   ? heif_chroma_interleaved_RGBA
                                               : alpha ? heif_chroma_interleaved_RRGGBBAA_LE
                                                       : heif_chroma_interleaved_RRGGBB_LE,
                                               options)
                                     .code == heif_error_Ok) {
        reference.width = heif_image_get_width(image, heif_channel_interleaved);
        reference.height = heif_image_get_height(image, heif_channel_interleaved);
        int stride = 0;
        const uint8_t* plane =
            heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
        const unsigned max = (1U << bits) - 1;
        for (int y = 0; y < reference.height; ++y) {
            const uint8_t* row = plane + size_t(y) * stride;
            for (int i = 0; i < reference.width * channels; ++i) {
                if (!deep) {
                    reference.rgba.push_back(row[i]);
                    continue;
                }
                const unsigned value = row[2 * i] | unsigned(row[2 * i + 1]) << 8;
                reference.rgba.push_back(
                    uint8_t(rounded ? (value * 255 + max / 2) / max : value >> (bits - 8)));
                if (channels == 3 && i % 3 == 2) {
                    reference.rgba.push_back(255);
                }
            }
        }
        heif_image_release(image);
    }
    if (handle != nullptr) {
        heif_image_handle_release(handle);
    }
    heif_context_free(context);
    heif_decoding_options_free(options);
    return reference;
}

// An EXIF block (TIFF structure) with a camera, a date and an orientation.
std::vector<uint8_t> ExifBlock(int orientation) {
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = kTestMake;
    exif["Exif.Image.Model"] = kTestModel;
    exif["Exif.Photo.DateTimeOriginal"] = kTestDate;
    exif["Exif.Image.Orientation"] = uint16_t(orientation);
    exif["Exif.Photo.PixelXDimension"] = uint32_t(1);
    exif["Exif.Photo.PixelYDimension"] = uint32_t(1);
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
    return std::vector<uint8_t>(blob.begin(), blob.end());
}

std::string XmpPacket() {
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
           "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
           "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
           std::string(kTestTitle) +
           "</rdf:li></rdf:Alt></dc:title></rdf:Description></rdf:RDF></x:xmpmeta>"
           "<?xpacket end=\"w\"?>";
}

// What EXIF a file's blocks hold, read with exiv2 from the block libheif or libwebp finds.
struct FoundExif {
    std::string make;
    std::string date;
    int orientation = 0;
};
FoundExif ParseExif(std::vector<uint8_t> block) {
    FoundExif found;
    if (block.size() >= 6 && std::memcmp(block.data(), "Exif\0\0", 6) == 0) {
        block.erase(block.begin(), block.begin() + 6);
    }
    Exiv2::ExifData exif;
    Exiv2::ExifParser::decode(exif, block.data(), uint32_t(block.size()));
    const auto text = [&](const char* key) {
        const auto it = exif.findKey(Exiv2::ExifKey(key));
        return it == exif.end() ? std::string() : it->toString();
    };
    found.make = text("Exif.Image.Make");
    found.date = text("Exif.Photo.DateTimeOriginal");
    const auto it = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    found.orientation = it == exif.end() ? 0 : int(it->toLong());
    return found;
}

HeifBlocks HeifBlocksOf(const std::string& file) {
    HeifBlocks blocks;
    heif_context* context = heif_context_alloc();
    heif_context_read_from_memory_without_copy(context, file.data(), file.size(), nullptr);
    heif_image_handle* handle = nullptr;
    heif_context_get_primary_image_handle(context, &handle);
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) == 1) {
        std::vector<uint8_t> block(heif_image_handle_get_metadata_size(handle, id));
        heif_image_handle_get_metadata(handle, id, block.data());
        const uint32_t offset = uint32_t(block[0]) << 24 | uint32_t(block[1]) << 16 |
                                uint32_t(block[2]) << 8 | block[3];
        blocks.exif.assign(block.begin() + 4 + offset, block.end());
    }
    if (heif_image_handle_get_list_of_metadata_block_IDs(handle, "mime", &id, 1) == 1) {
        std::vector<uint8_t> block(heif_image_handle_get_metadata_size(handle, id));
        heif_image_handle_get_metadata(handle, id, block.data());
        blocks.xmp.assign(block.begin(), block.end());
    }
    const size_t iccSize = heif_image_handle_get_raw_color_profile_size(handle);
    if (iccSize > 0) {
        blocks.icc.resize(iccSize);
        heif_image_handle_get_raw_color_profile(handle, blocks.icc.data());
    }
    heif_image_handle_release(handle);
    heif_context_free(context);
    return blocks;
}

// ---- The table of kinds.

TEST(ModernFormats, EveryKindOfWebpDecodesAsLibwebpDecodesIt) {
    struct Case {
        bool alpha;
        bool lossless;
    };
    for (const Case c :
         {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << " lossless " << c.lossless);
        TempDir dir;
        // No extension of its own: the content names the format.
        const std::string path = dir.File("picture.bin");
        const std::string file = MakeWebp(37, 23, c.alpha, c.lossless);
        WriteFileBytes(path, file);
        const Reference reference = DecodeWithLibwebp(file);
        TwDIB loaded;
        FailureReason reason;
        ASSERT_TRUE(LoadImageFile(path, &loaded, nullptr, &reason)) << reason.Text();
        ASSERT_EQ(loaded.Width(), 37);
        ASSERT_EQ(loaded.Height(), 23);
        // The same decoder's pixels, composited over black: exact.
        EXPECT_EQ(LargestDifference(loaded, reference), 0);
    }
}

TEST(ModernFormats, AnAnimatedWebpGivesItsFirstFrame) {
    TempDir dir;
    const std::string path = dir.File("moving.webp");
    WriteFileBytes(path, MakeAnimatedWebp(16, 12));
    TwDIB loaded;
    ASSERT_TRUE(LoadImageFile(path, &loaded));
    ASSERT_EQ(loaded.Width(), 16);
    ASSERT_EQ(loaded.Height(), 12);
    const uint8_t* pixel = loaded.Row(5) + 3 * 7;
    EXPECT_EQ(pixel[2], 200); // red: the first frame
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[0], 10);
}

TEST(ModernFormats, EveryKindOfHeifDecodesAsLibheifDecodesIt) {
    // Tolerance: none. The reference is libheif's own decoding at the file's depth, deeper
    // samples brought to 8 bits to the nearest value, composited over black.
    // Deeper AVIF files are not in the table: this machine's libheif and aom cannot write
    // them (aom stops on an assertion), so the deeper cases are HEVC's, which the same
    // decoding path reads.
    const std::vector<HeifCase> cases = {
        {heif_compression_AV1, 8, false, 1, false},   {heif_compression_AV1, 8, true, 1, false},
        {heif_compression_AV1, 8, false, 6, false},   {heif_compression_AV1, 8, true, 5, false},
        {heif_compression_AV1, 8, false, 3, false},   {heif_compression_HEVC, 8, false, 1, false},
        {heif_compression_HEVC, 8, true, 1, false},   {heif_compression_HEVC, 10, false, 1, false},
        {heif_compression_HEVC, 10, true, 1, false},  {heif_compression_HEVC, 12, false, 1, false},
        {heif_compression_HEVC, 10, false, 8, false}, {heif_compression_HEVC, 8, false, 2, false},
        {heif_compression_HEVC, 12, true, 6, false},
    };
    // 40 x 24 is written in a grid of one padded tile; 96 x 64 is one picture, which libheif
    // decodes with its own libde265 decoder for the reference.
    for (const HeifCase& c : cases) {
        for (const auto [width, height] : {std::pair{40, 24}, std::pair{96, 64}}) {
            SCOPED_TRACE(testing::Message()
                         << (c.compression == heif_compression_AV1 ? "AVIF" : "HEIC") << " bits "
                         << c.bits << " alpha " << c.alpha << " orientation " << c.orientation
                         << " size " << width << " x " << height);
            TempDir dir;
            const std::string path = dir.File("picture.bin");
            const std::string file = MakeHeif(width, height, c);
            ASSERT_FALSE(file.empty());
            WriteFileBytes(path, file);
            const Reference reference = DecodeWithLibheif(file);
            TwDIB loaded;
            FailureReason reason;
            ASSERT_TRUE(LoadImageFile(path, &loaded, nullptr, &reason)) << reason.Text();
            const bool transposed = c.orientation >= 5;
            EXPECT_EQ(loaded.Width(), transposed ? height : width);
            EXPECT_EQ(loaded.Height(), transposed ? width : height);
            ASSERT_EQ(loaded.Width(), reference.width);
            ASSERT_EQ(loaded.Height(), reference.height);
            EXPECT_EQ(LargestDifference(loaded, reference), 0);
        }
    }
}

TEST(ModernFormats, DeepSamplesAreRoundedNotCutToEightBits) {
    // The same file brought to 8 bits by cutting the low bits off differs somewhere: the
    // picture is the rounded one.
    for (const int bits : {10, 12}) {
        TempDir dir;
        const std::string path = dir.File("deep.heic");
        WriteFileBytes(path, MakeHeif(32, 8, {heif_compression_HEVC, bits, false, 1, false}));
        TwDIB loaded;
        ASSERT_TRUE(LoadImageFile(path, &loaded));
        const std::string file = ReadFileBytes(path);
        EXPECT_EQ(LargestDifference(loaded, DecodeWithLibheif(file, true)), 0) << bits;
        EXPECT_GE(LargestDifference(loaded, DecodeWithLibheif(file, false)), 1) << bits;
    }
}

TEST(ModernFormats, HeifOrientationIsAppliedOnceWhateverItsExifSays) {
    // The file's irot says "turn a quarter" and its EXIF says the same, as a phone writes
    // both: the picture is turned once, by libheif.
    TempDir dir;
    const std::string path = dir.File("phone.heic");
    HeifBlocks blocks;
    blocks.exif = ExifBlock(6);
    WriteFileBytes(path, MakeHeif(40, 24, {heif_compression_HEVC, 8, false, 6, false}, blocks));
    TwDIB loaded;
    PhotoMetadata metadata;
    ASSERT_TRUE(LoadImageFile(path, &loaded, &metadata));
    EXPECT_EQ(loaded.Width(), 24);
    EXPECT_EQ(loaded.Height(), 40);
    EXPECT_LE(LargestDifference(loaded, DecodeWithLibheif(ReadFileBytes(path))), 0);
    // And what the result carries no longer asks for a turn.
    EXPECT_EQ(ParseExif(metadata.exif).orientation, 1);
}

TEST(ModernFormats, WebpExifOrientationIsApplied) {
    // WebP has no orientation of its own: its EXIF orientation turns it, as a JPEG's does.
    TempDir dir;
    const std::string path = dir.File("turned.webp");
    WriteFileBytes(path, WithWebpChunks(MakeWebp(30, 20, false, true), ExifBlock(6), "", {}));
    TwDIB loaded;
    ASSERT_TRUE(LoadImageFile(path, &loaded));
    EXPECT_EQ(loaded.Width(), 20);
    EXPECT_EQ(loaded.Height(), 30);
}

// ---- Metadata across conversions.

struct Conversion {
    const char* source; // "heic", "avif" or "webp"
    const char* target; // extension
};

class MetadataAcross : public ::testing::TestWithParam<Conversion> {};

std::string MakeSourceWithMetadata(const std::string& kind) {
    HeifBlocks blocks{ExifBlock(1), XmpPacket(), TestIccProfile()};
    if (kind == "webp") {
        return WithWebpChunks(MakeWebp(40, 24, false, false), blocks.exif, blocks.xmp, blocks.icc);
    }
    const auto compression = kind == "heic" ? heif_compression_HEVC : heif_compression_AV1;
    return MakeHeif(40, 24, {compression, 8, false, 1, false}, blocks);
}

TEST_P(MetadataAcross, DateCameraProfileAndXmpAreCarried) {
    const Conversion c = GetParam();
    TempDir dir;
    const std::string source = dir.File(std::string("photo.") + c.source);
    WriteFileBytes(source, MakeSourceWithMetadata(c.source));
    TwDIB loaded;
    PhotoMetadata metadata;
    ASSERT_TRUE(LoadImageFile(source, &loaded, &metadata));
    const std::string target = dir.File(std::string("result.") + c.target);
    FailureReason reason;
    ASSERT_TRUE(SaveImageFile(&loaded, target, &metadata, &reason)) << reason.Text();

    std::vector<uint8_t> exif;
    std::string xmp;
    std::vector<uint8_t> icc;
    if (std::string(c.target) == "avif") {
        const HeifBlocks found = HeifBlocksOf(ReadFileBytes(target));
        exif = found.exif;
        xmp = found.xmp;
        icc = found.icc;
    } else {
        // exiv2 reads JPEG and WebP files itself.
        const FoundMetadata found = ReadMetadataWithExiv2(target);
        ASSERT_TRUE(found.readable);
        EXPECT_EQ(found.make, kTestMake);
        EXPECT_EQ(found.date, kTestDate);
        EXPECT_EQ(found.xmpTitle, kTestTitle);
        EXPECT_EQ(found.icc, TestIccProfile());
        EXPECT_EQ(found.pixelX, 40);
        return;
    }
    const FoundExif found = ParseExif(exif);
    EXPECT_EQ(found.make, kTestMake);
    EXPECT_EQ(found.date, kTestDate);
    EXPECT_NE(xmp.find(kTestTitle), std::string::npos);
    EXPECT_EQ(icc, TestIccProfile());
}

INSTANTIATE_TEST_SUITE_P(ModernFormats, MetadataAcross,
                         ::testing::Values(Conversion{"heic", "jpg"}, Conversion{"heic", "webp"},
                                           Conversion{"heic", "avif"}, Conversion{"webp", "jpg"},
                                           Conversion{"webp", "webp"}, Conversion{"avif", "jpg"},
                                           Conversion{"avif", "webp"}, Conversion{"webp", "avif"}));

// ---- Writing.

TEST(ModernFormats, WrittenWebpAndAvifDecodeWithTheirLibraries) {
    struct Case {
        const char* extension;
        SaveOptions options;
        int tolerance; // mean absolute difference per channel, in 1/100
    };
    SaveOptions lossless;
    lossless.webpLossless = true;
    SaveOptions lowQuality;
    lowQuality.webpQuality = 10;
    lowQuality.avifQuality = 10;
    TwDIB picture;
    MakePattern(&picture, 64, 48);
    for (const Case& c : {Case{"webp", {}, 0}, Case{"webp", lossless, 0}, Case{"avif", {}, 0}}) {
        SCOPED_TRACE(c.extension);
        TempDir dir;
        const std::string path = dir.File(std::string("out.") + c.extension);
        FailureReason reason;
        ASSERT_TRUE(SaveImageFile(&picture, path, nullptr, &reason, c.options)) << reason.Text();
        const std::string file = ReadFileBytes(path);
        const Reference reference =
            std::string(c.extension) == "webp" ? DecodeWithLibwebp(file) : DecodeWithLibheif(file);
        ASSERT_EQ(reference.width, 64);
        ASSERT_EQ(reference.height, 48);
        // Our loader agrees with the library on our own file, whichever way up it is.
        TwDIB loaded;
        ASSERT_TRUE(LoadImageFile(path, &loaded));
        EXPECT_EQ(LargestDifference(loaded, reference), 0);
        if (c.options.webpLossless) {
            EXPECT_TRUE(SameBlock(loaded, picture));
        }
    }
    // A lower quality makes a smaller file, in both formats: the setting reaches the encoder.
    for (const char* extension : {"webp", "avif"}) {
        TempDir dir;
        const std::string high = dir.File(std::string("high.") + extension);
        const std::string low = dir.File(std::string("low.") + extension);
        ASSERT_TRUE(SaveImageFile(&picture, high));
        ASSERT_TRUE(SaveImageFile(&picture, low, nullptr, nullptr, lowQuality));
        EXPECT_LT(ReadFileBytes(low).size(), ReadFileBytes(high).size()) << extension;
    }
}

TEST(ModernFormats, WrittenPicturesAreTheRightWayUp) {
    // Top left white, the rest black: a file upside down or mirrored shows it elsewhere.
    TwDIB picture;
    ASSERT_TRUE(picture.Create(32, 16, 24));
    for (int y = 0; y < 8; ++y) {
        std::memset(picture.Row(15 - y), 255, 3 * 8);
    }
    for (const char* extension : {"webp", "avif"}) {
        TempDir dir;
        const std::string path = dir.File(std::string("corner.") + extension);
        ASSERT_TRUE(SaveImageFile(&picture, path));
        const std::string file = ReadFileBytes(path);
        const Reference reference =
            std::string(extension) == "webp" ? DecodeWithLibwebp(file) : DecodeWithLibheif(file);
        ASSERT_EQ(reference.width, 32);
        EXPECT_GT(reference.rgba[(2 * 32 + 2) * 4], 200) << extension;  // top left
        EXPECT_LT(reference.rgba[(13 * 32 + 29) * 4], 50) << extension; // bottom right
    }
}

// An AVIF the AV1 encoder has no memory for is a save that lacked memory, not a picture the
// format cannot hold: the encoder says only that it failed. The save runs in a fresh
// process of this program (this test alone), whose address space ends 12 MB above what it
// uses: libaom then fails to set its encoder up. (In a process that has run other tests,
// the heap has room mapped already; with a little more, libaom 3.6 gets further and
// crashes in a thread of its own.)
TEST(ModernFormats, AnAvifTheEncoderHasNoMemoryForSaysSo) {
#ifdef QUILLMAR_SANITIZED
    GTEST_SKIP() << "a sanitizer's build: its runtime needs the address space";
#endif
    constexpr const char* kChild = "QUILLMAR_AVIF_MEMORY_TEST_FILE";
    if (const char* path = std::getenv(kChild)) {
        TwDIB picture;
        MakePattern(&picture, 1200, 800);
        // The budget lets the save begin.
        MemoryBudget::SetLimit(uint64_t{1} << 40);
        long pages = 0;
        FILE* statm = std::fopen("/proc/self/statm", "r");
        if (statm == nullptr || std::fscanf(statm, "%ld", &pages) != 1) {
            _exit(2);
        }
        std::fclose(statm);
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t{12} << 20);
        setrlimit(RLIMIT_AS, &limit);
        FailureReason reason;
        const bool saved = SaveImageFile(&picture, path, nullptr, &reason);
        _exit(saved ? 3 : 10 + int(reason.kind));
    }
    TempDir dir;
    const std::string path = dir.File("large.avif");
    const pid_t child = fork();
    if (child == 0) {
        setenv(kChild, path.c_str(), 1);
        execl("/proc/self/exe", "image_tests",
              "--gtest_filter=ModernFormats.AnAvifTheEncoderHasNoMemoryForSaysSo", nullptr);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 10 + int(FileFailure::OutOfMemory));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ModernFormats, HeicIsReadOnly) {
    EncoderId encoder{};
    EXPECT_FALSE(FindEncoderForPath("/p/photo.heic", &encoder));
    EXPECT_FALSE(FindEncoderForPath("/p/photo.HEIF", &encoder));
    EXPECT_TRUE(FindEncoderForPath("/p/photo.WebP", &encoder));
    EXPECT_EQ(encoder, EncoderId::Webp);
    EXPECT_TRUE(FindEncoderForPath("/p/photo.avif", &encoder));
    EXPECT_EQ(encoder, EncoderId::Avif);
    TwDIB picture;
    MakePattern(&picture, 8, 8);
    TempDir dir;
    FailureReason reason;
    EXPECT_FALSE(SaveImageFile(&picture, dir.File("x.heic"), nullptr, &reason));
    EXPECT_EQ(reason.Text(), FailureReason::Of(FileFailure::NoEncoder).Text());
}

// ---- Hostile files.

void PutBigEndian(std::string* bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes->push_back(char(value >> shift));
    }
}

// A VP8X header that claims a canvas of width x height and nothing after it.
std::string WebpClaiming(uint32_t width, uint32_t height) {
    std::string file = "RIFF";
    file += std::string("\x1A\0\0\0", 4);
    file += "WEBPVP8X";
    file += std::string("\x0A\0\0\0", 4);
    file += std::string(4, '\0');
    for (const uint32_t side : {width - 1, height - 1}) {
        file += {char(side), char(side >> 8), char(side >> 16)};
    }
    return file;
}

TEST(ModernFormats, HostileFilesAreRefusedAsLoadErrors) {
    const std::string webp = MakeWebp(40, 30, true, false);
    const std::string heic = MakeHeif(40, 24, {heif_compression_HEVC, 8, false, 1, false});
    const std::string avif = MakeHeif(40, 24, {heif_compression_AV1, 8, true, 1, false});
    std::string brokenBoxes = avif;
    // Every box after ftyp claims to run far past the end of the file.
    for (size_t at = 32; at + 8 < brokenBoxes.size(); at += 97) {
        brokenBoxes[at] = '\x7F';
    }
    std::string meta = heic;
    const size_t metaBox = meta.find("meta");
    ASSERT_NE(metaBox, std::string::npos);
    meta.replace(metaBox - 4, 4, std::string("\xFF\xFF\xFF\xF0", 4));
    // A HEIF whose ispe boxes claim 65535 x 65535: the limit, not memory, refuses it.
    std::string huge = heic;
    size_t ispe = huge.find("ispe");
    ASSERT_NE(ispe, std::string::npos);
    for (; ispe != std::string::npos; ispe = huge.find("ispe", ispe + 4)) {
        huge.replace(ispe + 8, 8, std::string("\0\0\xFF\xFF\0\0\xFF\xFF", 8));
    }

    struct Case {
        const char* name;
        std::string bytes;
        FileFailure expected;
    };
    const std::vector<Case> cases = {
        {"webp header claims 65535 x 65535", WebpClaiming(65535, 65535), FileFailure::TooLarge},
        {"webp truncated", webp.substr(0, webp.size() / 2), FileFailure::Damaged},
        {"webp header only", webp.substr(0, 20), FileFailure::Damaged},
        {"heic truncated", heic.substr(0, heic.size() / 2), FileFailure::Damaged},
        {"heic ftyp only", heic.substr(0, 32), FileFailure::Damaged},
        {"avif truncated", avif.substr(0, avif.size() - 10), FileFailure::Damaged},
        {"avif boxes past the end", brokenBoxes, FileFailure::Damaged},
        {"heic meta box past the end", meta, FileFailure::Damaged},
        {"heic ispe claims 65535 x 65535", huge, FileFailure::TooLarge},
    };
    EXPECT_EQ(WebpClaiming(65535, 65535).size(), 30U);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("hostile.bin");
        WriteFileBytes(path, c.bytes);
        TwDIB target;
        FailureReason reason;
        EXPECT_FALSE(LoadImageFile(path, &target, nullptr, &reason));
        EXPECT_TRUE(target.IsEmpty());
        if (c.expected == FileFailure::TooLarge) {
            EXPECT_EQ(reason.Text(), FailureReason::Of(FileFailure::TooLarge).Text());
        } else {
            // Damaged or, for a header libheif already rejects, an unknown format: a load
            // error either way.
            EXPECT_NE(reason.Text(), FailureReason::Of(FileFailure::TooLarge).Text());
        }
    }
}

} // namespace
