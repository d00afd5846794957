// Writes small valid files of each format into <folder>/<format>/ as fuzzing seeds.
#include "ImageCodec.h"
#include "TwDIB.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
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
    return 0;
}
