// Writes small valid files of each format into <folder>/<format>/ as fuzzing seeds.
#include "ImageCodec.h"
#include "TwDIB.h"

#include <cstdio>
#include <filesystem>
#include <string>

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
    return 0;
}
