#include "ProcessingFixtures.h"

#include "TestImages.h"
#include "image/ImageCodec.h"

#include <stdexcept>

std::string WritePicture(const TempDir& dir, const std::string& name, int width, int height,
                         uint32_t seed) {
    TwDIB image;
    MakePattern(&image, width, height, seed);
    const std::string path = dir.File(name);
    if (!SaveImageFile(&image, path)) {
        throw std::runtime_error("cannot write " + path);
    }
    return path;
}
