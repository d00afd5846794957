// Files the fuzzers found to hurt, kept in fuzz-findings/ beside this file, and their kin:
// each is loaded in a child process, which must end normally, refuse the file, and stay
// within a small amount of memory while doing so.
#include "TempDir.h"
#include "image/ImageCodec.h"
#include "image/TwDIB.h"
#include "image/metadata/PhotoMetadata.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

// Far more than any of these files needs, far less than what they once cost (2 GB).
constexpr long kMostResidentKilobytes = 512 * 1024;

struct ChildLoad {
    bool endedNormally = false;
    bool loaded = false;
    long peakKilobytes = 0; // the largest of all children waited for so far
};

ChildLoad LoadInChild(const std::string& path) {
    ChildLoad result;
    const pid_t child = fork();
    if (child == 0) {
        TwDIB image;
        PhotoMetadata metadata; // read as a batch reads it, metadata and all
        _exit(LoadImageFile(path, &image, &metadata) ? 10 : 11);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return result;
    }
    result.endedNormally =
        WIFEXITED(status) && (WEXITSTATUS(status) == 10 || WEXITSTATUS(status) == 11);
    result.loaded = WIFEXITED(status) && WEXITSTATUS(status) == 10;
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    result.peakKilobytes = usage.ru_maxrss;
    return result;
}

void PutChunk(std::string* file, const char* type, const std::string& data) {
    const uint32_t length = uint32_t(data.size());
    for (int shift = 24; shift >= 0; shift -= 8) {
        file->push_back(char(length >> shift));
    }
    const std::string typed = std::string(type, 4) + data;
    *file += typed;
    const uint32_t crc =
        uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size())));
    for (int shift = 24; shift >= 0; shift -= 8) {
        file->push_back(char(crc >> shift));
    }
}

// An 8 x 6 RGB header, then a chunk of `type` that declares nearly 2 GB of data but ends
// after `present` bytes, where the file ends too.
std::string PngWithChunkPastEnd(const char* type, size_t present) {
    std::string file = "\x89PNG\r\n\x1a\n";
    PutChunk(&file, "IHDR", std::string("\0\0\0\x08\0\0\0\x06\x08\x02\0\0\0", 13));
    file += std::string("\x7f\xff\xff\xf0", 4) + std::string(type, 4);
    file += std::string(present, 'x');
    return file;
}

TEST(FuzzFindings, KeptFilesAreRefusedInLittleMemory) {
    const std::filesystem::path folder = QUILLMAR_FUZZ_FINDINGS_DIR;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path().string());
    }
    ASSERT_FALSE(files.empty()) << folder;
    for (const std::string& path : files) {
        const ChildLoad load = LoadInChild(path);
        EXPECT_TRUE(load.endedNormally) << path;
        EXPECT_FALSE(load.loaded) << path;
        EXPECT_LT(load.peakKilobytes, kMostResidentKilobytes) << path;
    }
}

// Whatever the chunk, a declared length past the end of the file costs nothing.
TEST(FuzzFindings, ChunksLongerThanTheFileAreRefusedInLittleMemory) {
    TempDir dir;
    for (const char* type : {"zTXt", "tEXt", "iTXt", "iCCP", "eXIf", "IDAT", "quIl"}) {
        for (const size_t present : {size_t(0), size_t(100), size_t(5000)}) {
            const std::string path = dir.File(std::string(type) + ".png");
            WriteFileBytes(path, PngWithChunkPastEnd(type, present));
            const ChildLoad load = LoadInChild(path);
            EXPECT_TRUE(load.endedNormally) << type << " " << present;
            EXPECT_FALSE(load.loaded) << type << " " << present;
            EXPECT_LT(load.peakKilobytes, kMostResidentKilobytes) << type << " " << present;
        }
    }
}

} // namespace
