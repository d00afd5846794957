// Feeds arbitrary bytes to LoadImageFile through a file, as the program would meet them.
#include "DecodeLimits.h"
#include "ImageCodec.h"
#include "TwDIB.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string FuzzFilePath() {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder ? folder : "/tmp") + "/quillmar-fuzz-" + std::to_string(::getpid()) +
           ".img";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Small pictures only, so that the fuzzer spends its time on parsing, not on memset.
    DecodeLimits::SetMaxPixels(uint64_t{1} << 22);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = FuzzFilePath();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    TwDIB image;
    if (LoadImageFile(path, &image)) {
        // Touch every pixel byte so a short block would show up.
        volatile uint8_t sum = 0;
        for (int row = 0; row < image.Height(); ++row) {
            for (int x = 0; x < image.Width() * 3; ++x) {
                sum = uint8_t(sum + image.Row(row)[x]);
            }
        }
    }
    return 0;
}
