// Writes small valid files of each format into <folder>/<format>/ as fuzzing seeds.
#include "image/ImageCodec.h"
#include "image/TwDIB.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <libheif/heif.h>
#include <string>
#include <tiffio.h>

namespace {

// Appends the low count bytes of value, least significant first: 0x1234 with count 2 appends 0x34,
// then 0x12. Only counts of 2 and 4 are used here.
void PutLittleEndian(std::string* bytes, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes->push_back(char(value >> (8 * i)));
    }
}

// A run-length BMP (RLE8 or RLE4) of the given codes, with a 16-entry colour table; our
// encoder writes only uncompressed files, so these seeds come from here.
std::string RunLengthBmp(int width, int height, int bits, const std::string& codes) {
    // Builds the 40-byte BITMAPINFOHEADER: size, width, a positive height (rows stored bottom-up),
    // one plane, the bit depth, compression 1 for RLE8 or 2 for RLE4, the size of the codes, 2835
    // pixels per metre both ways, 16 colours used and 0 important.
    std::string info;
    for (const uint32_t field : {40u, uint32_t(width), uint32_t(height)}) {
        PutLittleEndian(&info, field, 4);
    }
    PutLittleEndian(&info, 1, 2);
    PutLittleEndian(&info, uint32_t(bits), 2);
    PutLittleEndian(&info, bits == 8 ? 1 : 2, 4);
    for (const uint32_t field : {uint32_t(codes.size()), 2835u, 2835u, 16u, 0u}) {
        PutLittleEndian(&info, field, 4);
    }
    for (int entry = 0; entry < 16; ++entry) {
        // Each table entry is four bytes in BMP order (blue, green, red, reserved), so the info
        // block totals 40 + 16 × 4 = 104 bytes.
        info += {char(entry * 16), char(255 - entry * 16), char(entry * 40), 0};
    }
    // The 14-byte file header: "BM", the file size, the two reserved 16-bit words written as one
    // zero, and the offset of the codes. For the 18-byte RLE8 codes that gives a size of 14 + 104
    // + 18 = 136 and an offset of 118.
    std::string file = "BM";
    PutLittleEndian(&file, uint32_t(14 + info.size() + codes.size()), 4);
    PutLittleEndian(&file, 0, 4);
    PutLittleEndian(&file, uint32_t(14 + info.size()), 4);
    return file + info + codes;
}

// The explicit lengths keep the embedded zero bytes, which a plain C-string constructor would stop
// at.
void WriteRunLengthSeeds(const std::filesystem::path& folder) {
    // Runs, end of line, a move, an absolute run and the end code.
    const std::string rle8("\x03\x01\x00\x00\x00\x02\x01\x01\x02\x05"
                           "\x00\x03\x07\x08\x09\x00\x00\x01",
                           18);
    const std::string rle4("\x04\x12\x00\x00\x00\x05\x34\x56\x70\x00"
                           "\x00\x02\x01\x00\x02\x9A\x00\x01",
                           18);
    // Temporary streams write each file at once; the folder must already exist, and main creates
    // it first.
    std::ofstream(folder / "rle8.bmp", std::ios::binary) << RunLengthBmp(6, 3, 8, rle8);
    std::ofstream(folder / "rle4.bmp", std::ios::binary) << RunLengthBmp(6, 3, 4, rle4);
    // OS/2 2.x (64-byte header) RLE24: a run, an absolute run of three colours (padded),
    // end of line, a move, a run, the end code.
    const std::string rle24("\x02\x01\x02\x03\x00\x03\x0A\x0B\x0C\x14\x15\x16\x1E\x1F\x20\x00"
                            "\x00\x00\x00\x02\x01\x01\x03\x09\x08\x07\x00\x01",
                            28);
    // The OS/2 2.x seed has no colour table at 24 bits, so the codes start at offset 14 + 64 = 78,
    // and the file is 78 + 28 = 106 bytes.
    std::string os2 = "BM";
    PutLittleEndian(&os2, uint32_t(14 + 64 + rle24.size()), 4);
    PutLittleEndian(&os2, 0, 4);
    PutLittleEndian(&os2, 14 + 64, 4);
    // Header size 64 and a 6 by 3 picture, followed by one plane, 24 bits, compression 4 and the
    // size of the codes.
    for (const uint32_t field : {64u, 6u, 3u}) {
        PutLittleEndian(&os2, field, 4);
    }
    PutLittleEndian(&os2, 1, 2);
    PutLittleEndian(&os2, 24, 2);
    PutLittleEndian(&os2, 4, 4);
    PutLittleEndian(&os2, uint32_t(rle24.size()), 4);
    // The fields written so far fill 24 of the 64 header bytes, and the other 40 are zero.
    os2.append(64 - 24, '\0');
    std::ofstream(folder / "os2-rle24.bmp", std::ios::binary) << os2 + rle24;
}

// An OS/2 1.x BMP (12-byte header) with a short table of three-byte entries.
void WriteOs2Seeds(const std::filesystem::path& folder) {
    // The 12-byte OS/2 1.x header holds 16-bit width and height, so pixels start after 14 + 12 + 9
    // = 35 bytes. The nine table bytes give only three entries, far fewer than 8 bits can index.
    std::string file = "BM";
    const std::string table("\x0A\x14\x1E\xC8\x64\x00\x00\x00\xFF", 9);
    // Two rows of three 8-bit pixels, each padded to four bytes.
    const std::string rows("\x02\x01\x00\x00\x00\x00\x02\x00", 8);
    PutLittleEndian(&file, uint32_t(26 + table.size() + rows.size()), 4);
    PutLittleEndian(&file, 0, 4);
    PutLittleEndian(&file, uint32_t(26 + table.size()), 4);
    PutLittleEndian(&file, 12, 4);
    PutLittleEndian(&file, 3, 2);
    PutLittleEndian(&file, 2, 2);
    PutLittleEndian(&file, 1, 2);
    PutLittleEndian(&file, 8, 2);
    std::ofstream(folder / "os2-short-table.bmp", std::ios::binary) << file + table + rows;
}

// TIFFs the RGBA reader does not take: 32-bit float RGB and grey, CMYK with an alpha
// sample (contiguous and in planes).
bool WriteTiffVariantSeeds(const std::filesystem::path& folder) {
    // Each variant supplies the values of the matching TIFF tags set below. extra is the alpha
    // kind, or 0 when there is no extra sample.
    struct Variant {
        const char* name;
        uint16_t photometric, samples, bits, format, extra, planar, compression;
    };
    const Variant variants[] = {
        {"float-rgb.tif", PHOTOMETRIC_RGB, 3, 32, SAMPLEFORMAT_IEEEFP, 0, PLANARCONFIG_CONTIG,
         COMPRESSION_NONE},
        {"float-grey-alpha.tif", PHOTOMETRIC_MINISBLACK, 2, 32, SAMPLEFORMAT_IEEEFP,
         EXTRASAMPLE_UNASSALPHA, PLANARCONFIG_CONTIG, COMPRESSION_ADOBE_DEFLATE},
        {"float-rgb-planes.tif", PHOTOMETRIC_RGB, 3, 32, SAMPLEFORMAT_IEEEFP, 0,
         PLANARCONFIG_SEPARATE, COMPRESSION_LZW},
        {"cmyk-alpha.tif", PHOTOMETRIC_SEPARATED, 5, 8, SAMPLEFORMAT_UINT, EXTRASAMPLE_UNASSALPHA,
         PLANARCONFIG_CONTIG, COMPRESSION_LZW},
        {"cmyk-assoc-planes.tif", PHOTOMETRIC_SEPARATED, 5, 8, SAMPLEFORMAT_UINT,
         EXTRASAMPLE_ASSOCALPHA, PLANARCONFIG_SEPARATE, COMPRESSION_NONE},
    };
    // With two rows per strip, each plane of the 5 by 4 picture is stored as two strips.
    const uint32_t width = 5, height = 4;
    for (const Variant& v : variants) {
        TIFF* tif = TIFFOpen((folder / v.name).string().c_str(), "w");
        if (tif == nullptr) {
            return false;
        }
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, v.bits);
        TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, v.format);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, v.samples);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, v.photometric);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, v.planar);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, v.compression);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2);
        // Only the grey-alpha and CMYK variants declare their last sample as alpha: 2 samples is
        // grey plus alpha, and 5 is CMYK plus alpha.
        if (v.extra != 0) {
            const uint16_t extra[] = {v.extra};
            TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
        }
        // Separate planes write every line once per sample, with width values each. Contiguous
        // files write one plane whose lines hold width × samples values, such as 25 bytes per
        // CMYK-alpha line or 15 floats per float-rgb line.
        const int planes = v.planar == PLANARCONFIG_SEPARATE ? v.samples : 1;
        const size_t perLine = width * (planes == 1 ? v.samples : 1);
        for (int plane = 0; plane < planes; ++plane) {
            for (uint32_t y = 0; y < height; ++y) {
                std::string line;
                for (size_t i = 0; i < perLine; ++i) {
                    if (v.bits == 32) {
                        // The floats run from −0.2 up to (14 + 3) / 9 − 0.2 ≈ 1.69 in float-rgb,
                        // so some samples fall outside 0..1.
                        const float value = float(i + y) / 9.0f - 0.2f;
                        line.append(reinterpret_cast<const char*>(&value), sizeof value);
                    } else {
                        // Bytes wrap at 256, and the plane term makes the separate planes differ.
                        line.push_back(char(i * 37 + y * 11 + plane * 50));
                    }
                }
                // The last argument is the sample plane, always 0 for contiguous files.
                TIFFWriteScanline(tif, line.data(), y, uint16_t(plane));
            }
        }
        // Closing flushes the strips and writes the directory, so each file is complete only after
        // this call.
        TIFFClose(tif);
    }
    return true;
}

// Files of each format that take metadata, carrying all four kinds (EXIF with GPS and a
// thumbnail, XMP, IPTC, an ICC profile), for the metadata fuzzer: each file behind the
// bytes that make the fuzzer read it as a file and write it into each format in turn.
bool WriteMetadataSeeds(const std::filesystem::path& folder) {
    // main does not make the meta folder, so it is created here.
    std::filesystem::create_directories(folder);
    TwDIB image;
    // The same 8 by 6 picture serves for the thumbnail and for all three containers.
    image.Create(8, 6, 24);
    // The thumbnail is saved under a .jpg name, read back whole as its bytes, and its file is then
    // removed.
    const std::string thumbPath = (folder / "thumb.tmp.jpg").string();
    if (!SaveImageFile(&image, thumbPath)) {
        return false;
    }
    std::ifstream thumbFile(thumbPath, std::ios::binary);
    const std::string thumb{std::istreambuf_iterator<char>(thumbFile), {}};
    std::filesystem::remove(thumbPath);
    // A minimal ICC profile: a 128-byte header plus a zero tag count. The big-endian size 132 is
    // in bytes 0–3; device class, colour space and connection space fill bytes 12–23; and the
    // "acsp" signature sits at byte 36.
    std::string profile(132, '\0');
    profile[3] = char(132);
    profile.replace(12, 12, "mntrRGB XYZ ");
    profile.replace(36, 4, "acsp");
    for (const char* extension : {"jpg", "png", "tif"}) {
        const std::string path = (folder / (std::string("meta.tmp.") + extension)).string();
        if (!SaveImageFile(&image, path)) {
            return false;
        }
        try {
            // Any Exiv2 exception ends the whole run with false.
            auto photo = Exiv2::ImageFactory::open(path);
            photo->readMetadata();
            Exiv2::ExifData& exif = photo->exifData();
            // Orientation 6 is set in both EXIF and XMP, so the two copies agree.
            exif["Exif.Image.Orientation"] = uint16_t(6);
            exif["Exif.Image.Make"] = "Seed";
            exif["Exif.Photo.DateTimeOriginal"] = "2020:01:02 03:04:05";
            exif["Exif.Photo.PixelXDimension"] = uint32_t(8);
            exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
            // The latitude is given as text of three rationals (degrees, minutes, seconds), which
            // Exiv2 converts to the tag's type.
            exif["Exif.GPSInfo.GPSLatitude"] = "52/1 30/1 0/1";
            Exiv2::ExifThumb(exif).setJpegThumbnail(
                reinterpret_cast<const Exiv2::byte*>(thumb.data()), long(thumb.size()));
            photo->xmpData()["Xmp.dc.title"] = "lang=x-default Seed";
            photo->xmpData()["Xmp.tiff.Orientation"] = "6";
            photo->iptcData()["Iptc.Application2.Caption"] = "Seed";
            Exiv2::DataBuf icc(reinterpret_cast<const Exiv2::byte*>(profile.data()),
                               long(profile.size()));
            photo->setIccProfile(icc);
            photo->writeMetadata();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "could not write metadata: %s\n", error.what());
            return false;
        }
        std::ifstream written(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(written), {}};
        std::filesystem::remove(path);
        // Read as a file, then written as JPEG (0x01), PNG (0x03) and TIFF (0x05).
        for (const char mode : {'\x01', '\x03', '\x05'}) {
            // '0' + mode gives the names meta1, meta3 and meta5 for each extension.
            std::ofstream(folder / (std::string("meta") + char('0' + mode) + "." + extension),
                          std::ios::binary)
                << mode << bytes;
        }
        // The same file for the decoder fuzzer of its format, which reads metadata too.
        std::ofstream(folder.parent_path() / extension / (std::string("meta.") + extension),
                      std::ios::binary)
            << bytes;
    }
    return true;
}

} // namespace

// HEIC seeds come from libheif's HEVC encoder (the program writes no HEIC): opaque and with
// alpha, 8 and 10 bits, one turned by its irot property.
bool WriteHeicSeeds(const std::filesystem::path& folder) {
    // One entry per seed: bit depth, whether an alpha channel is present, and the orientation
    // stored with the image.
    struct Kind {
        int bits;
        bool alpha;
        heif_orientation orientation;
    };
    // n counts only encoded images, so the files are seed0 to seed2.
    int n = 0;
    for (const Kind kind :
         {Kind{8, false, heif_orientation_normal}, Kind{8, true, heif_orientation_rotate_90_cw},
          Kind{10, false, heif_orientation_flip_horizontally}}) {
        heif_context* context = heif_context_alloc();
        heif_encoder* encoder = nullptr;
        // Without an HEVC encoder there is nothing to write; the context is freed and the run
        // fails.
        if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code !=
            heif_error_Ok) {
            heif_context_free(context);
            return false;
        }
        heif_encoder_set_lossy_quality(encoder, 50);
        const int width = 24;
        const int height = 16;
        // Ten bits uses two little-endian bytes per sample. Only the 8-bit kinds choose between
        // RGB and RGBA.
        const bool deep = kind.bits > 8;
        heif_image* image = nullptr;
        heif_image_create(
            width, height, heif_colorspace_RGB,
            deep ? heif_chroma_interleaved_RRGGBB_LE
                 : (kind.alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB),
            &image);
        heif_image_add_plane(image, heif_channel_interleaved, width, height, kind.bits);
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        // Every byte up to the stride is filled, padding included, with values wrapping at 256.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < stride; ++x) {
                plane[size_t(y) * stride + x] = uint8_t(x * 5 + y * 11);
            }
        }
        heif_encoding_options* options = heif_encoding_options_alloc();
        // The orientation is passed as an encoding option rather than applied to the pixels.
        options->image_orientation = kind.orientation;
        heif_image_handle* handle = nullptr;
        const bool encoded =
            heif_context_encode_image(context, image, encoder, options, &handle).code ==
            heif_error_Ok;
        // The handle exists only after a successful encode, so it is released only then. A failed
        // encode still frees everything before returning false.
        if (encoded) {
            const std::string path = (folder / ("seed" + std::to_string(n++) + ".heic")).string();
            heif_context_write_to_file(context, path.c_str());
            heif_image_handle_release(handle);
        }
        heif_encoding_options_free(options);
        heif_image_release(image);
        heif_encoder_release(encoder);
        heif_context_free(context);
        if (!encoded) {
            return false;
        }
    }
    return true;
}

// Exits with 2 on a wrong argument count, 1 when any writer fails, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    // Sizes run from 1 by 1 upward; widths of 3 and 17 give rows of 9 and 51 bytes, which are not
    // multiples of four.
    const int sizes[][2] = {{1, 1}, {3, 2}, {17, 9}, {64, 48}};
    // "heif" holds AVIF files written by the program and HEIC files written by libheif.
    for (const char* format : {"jpg", "png", "gif", "tif", "bmp", "webp", "avif"}) {
        // Seven formats with four sizes each give 28 plain seeds.
        std::filesystem::create_directories(root / format);
        for (const auto& size : sizes) {
            TwDIB image;
            image.Create(size[0], size[1], 24);
            for (int row = 0; row < size[1]; ++row) {
                for (int x = 0; x < size[0] * 3; ++x) {
                    // A 24-bit row is width × 3 bytes, and the values wrap at 256.
                    image.Row(row)[x] = uint8_t(x * 7 + row * 13);
                }
            }
            const std::string name =
                std::to_string(size[0]) + "x" + std::to_string(size[1]) + "." + format;
            if (!SaveImageFile(&image, (root / format / name).string())) {
                std::fprintf(stderr, "could not write %s\n", name.c_str());
                return 1;
            }
        }
    }
    WriteRunLengthSeeds(root / "bmp");
    WriteOs2Seeds(root / "bmp");
    if (!WriteTiffVariantSeeds(root / "tif")) {
        std::fprintf(stderr, "could not write the TIFF variants\n");
        return 1;
    }
    std::filesystem::create_directories(root / "heif");
    // The copy must follow the loop above, which fills the avif folder.
    for (const auto& entry : std::filesystem::directory_iterator(root / "avif")) {
        std::filesystem::copy_file(entry.path(), root / "heif" / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    if (!WriteHeicSeeds(root / "heif")) {
        std::fprintf(stderr, "could not write the HEIC seeds\n");
        return 1;
    }
    // This folder gets only the three run-length BMPs, apart from the plain BMP seeds.
    std::filesystem::create_directories(root / "bmp-rle");
    WriteRunLengthSeeds(root / "bmp-rle");
    // Metadata comes last because its decoder copies go to root/jpg, root/png and root/tif, the
    // parent of root/meta, which exist by now.
    return WriteMetadataSeeds(root / "meta") ? 0 : 1;
}
