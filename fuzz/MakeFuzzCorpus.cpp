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
#include <string>

namespace {

void PutLittleEndian(std::string* bytes, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes->push_back(char(value >> (8 * i)));
    }
}

// A run-length BMP (RLE8 or RLE4) of the given codes, with a 16-entry colour table; our
// encoder writes only uncompressed files, so these seeds come from here.
std::string RunLengthBmp(int width, int height, int bits, const std::string& codes) {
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
        info += {char(entry * 16), char(255 - entry * 16), char(entry * 40), 0};
    }
    std::string file = "BM";
    PutLittleEndian(&file, uint32_t(14 + info.size() + codes.size()), 4);
    PutLittleEndian(&file, 0, 4);
    PutLittleEndian(&file, uint32_t(14 + info.size()), 4);
    return file + info + codes;
}

void WriteRunLengthSeeds(const std::filesystem::path& folder) {
    // Runs, end of line, a move, an absolute run and the end code.
    const std::string rle8("\x03\x01\x00\x00\x00\x02\x01\x01\x02\x05"
                           "\x00\x03\x07\x08\x09\x00\x00\x01",
                           18);
    const std::string rle4("\x04\x12\x00\x00\x00\x05\x34\x56\x70\x00"
                           "\x00\x02\x01\x00\x02\x9A\x00\x01",
                           18);
    std::ofstream(folder / "rle8.bmp", std::ios::binary) << RunLengthBmp(6, 3, 8, rle8);
    std::ofstream(folder / "rle4.bmp", std::ios::binary) << RunLengthBmp(6, 3, 4, rle4);
}

// Files of each format that take metadata, carrying all four kinds (EXIF with GPS and a
// thumbnail, XMP, IPTC, an ICC profile), for the metadata fuzzer: each file behind the
// bytes that make the fuzzer read it as a file and write it into each format in turn.
bool WriteMetadataSeeds(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    TwDIB image;
    image.Create(8, 6, 24);
    const std::string thumbPath = (folder / "thumb.tmp.jpg").string();
    if (!SaveImageFile(&image, thumbPath)) {
        return false;
    }
    std::ifstream thumbFile(thumbPath, std::ios::binary);
    const std::string thumb{std::istreambuf_iterator<char>(thumbFile), {}};
    std::filesystem::remove(thumbPath);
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
            auto photo = Exiv2::ImageFactory::open(path);
            photo->readMetadata();
            Exiv2::ExifData& exif = photo->exifData();
            exif["Exif.Image.Orientation"] = uint16_t(6);
            exif["Exif.Image.Make"] = "Seed";
            exif["Exif.Photo.DateTimeOriginal"] = "2020:01:02 03:04:05";
            exif["Exif.Photo.PixelXDimension"] = uint32_t(8);
            exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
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

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const int sizes[][2] = {{1, 1}, {3, 2}, {17, 9}, {64, 48}};
    for (const char* format : {"jpg", "png", "gif", "tif", "bmp"}) {
        std::filesystem::create_directories(root / format);
        for (const auto& size : sizes) {
            TwDIB image;
            image.Create(size[0], size[1], 24);
            for (int row = 0; row < size[1]; ++row) {
                for (int x = 0; x < size[0] * 3; ++x) {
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
    std::filesystem::create_directories(root / "bmp-rle");
    WriteRunLengthSeeds(root / "bmp-rle");
    return WriteMetadataSeeds(root / "meta") ? 0 : 1;
}
