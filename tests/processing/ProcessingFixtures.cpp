#include "ProcessingFixtures.h"

#include "TestImages.h"
#include "image/ImageCodec.h"

#include <cstdlib>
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

HomeTrashScope::HomeTrashScope(const std::string& dataHome) {
    if (const char* old = std::getenv("XDG_DATA_HOME")) {
        previous = old;
        had = true;
    }
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
}

HomeTrashScope::~HomeTrashScope() {
    if (had) {
        ::setenv("XDG_DATA_HOME", previous.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}
