// Feeds arbitrary bytes to LoadImageFile through a file, as the program would meet them.
#include "image/DecodeLimits.h"
#include "image/ImageCodec.h"
#include "image/TwDIB.h"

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
        // Touch every pixel byte so a short block, or a byte never written (under
        // MemorySanitizer or valgrind), shows up. One row pointer per row keeps the loop
        // cheap under the fuzzer's instrumentation.
        uint8_t sum = 0;
        const size_t rowBytes = size_t(image.Width()) * 3;
        for (int row = 0; row < image.Height(); ++row) {
            const uint8_t* bytes = image.Row(row);
            for (size_t x = 0; x < rowBytes; ++x) {
                sum = uint8_t(sum + bytes[x]);
            }
        }
        // A branch on the sum makes an uninitialised byte a reported error.
        if (sum == 0x5A) {
            static volatile int seen = 0;
            seen = seen + 1;
        }
    }
    return 0;
}
