// Files the fuzzers found to hurt, kept in fuzz-findings/ beside this file, and their kin:
// each is loaded in a child process, which must end normally, refuse the file, and stay
// within a small amount of memory while doing so (touched or merely asked for); the outcome
// must not depend on what the heap held before, and valgrind must find no byte of a picture
// left unwritten.
#include "FailingAllocations.h"
#include "TempDir.h"
#include "image/FailureReason.h"
#include "image/ImageCodec.h"
#include "image/TwDIB.h"
#include "image/metadata/PhotoMetadata.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

// Far more than any of these files needs, far less than what they once cost (2 GB).
constexpr long kMostResidentKilobytes = 512 * 1024;
// The largest block a load of one of them may ask for: each declares a small picture, so
// a larger block is one a header talked the decoder into.
constexpr size_t kLargestRequest = size_t{64} << 20;

struct ChildLoad {
    bool endedNormally = false;
    bool loaded = false;
    bool lackedMemory = false; // refused for memory: it asked for more than the cap
    long peakKilobytes = 0;    // the largest of all children waited for so far
    size_t largestRequest = 0; // the largest block the load asked of operator new
};

// Caps the child's address space at what it has mapped plus kMostResidentKilobytes, so that
// a load that asks for gigabytes fails at once instead of taking the machine's memory (the
// largest request still tells it). A sanitizer's runtime reserves address space of its
// own: there is no cap there.
void CapAddressSpace() {
#ifndef QUILLMAR_SANITIZED
    long pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr || std::fscanf(statm, "%ld", &pages) != 1) {
        _exit(2);
    }
    std::fclose(statm);
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur =
        rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + rlim_t(kMostResidentKilobytes) * 1024;
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
        _exit(2);
    }
#endif
}

ChildLoad LoadInChild(const std::string& path) {
    ChildLoad result;
    int channel[2];
    if (pipe(channel) != 0) {
        return result;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        CapAddressSpace();
        AllocationRequests::Reset();
        TwDIB image;
        PhotoMetadata metadata; // read as a batch reads it, metadata and all
        FailureReason reason;
        const bool loaded = LoadImageFile(path, &image, &metadata, &reason);
        const size_t largest = AllocationRequests::Largest();
        if (write(channel[1], &largest, sizeof largest) != sizeof largest) {
            _exit(2);
        }
        _exit(loaded ? 10 : reason.kind == FileFailure::OutOfMemory ? 12 : 11);
    }
    close(channel[1]);
    if (child > 0 && read(channel[0], &result.largestRequest, sizeof result.largestRequest) !=
                         sizeof result.largestRequest) {
        result.largestRequest = SIZE_MAX; // the child said nothing
    }
    close(channel[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return result;
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.endedNormally = code == 10 || code == 11 || code == 12;
    result.loaded = code == 10;
    result.lackedMemory = code == 12;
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

std::vector<std::string> KeptFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(QUILLMAR_FUZZ_FINDINGS_DIR)) {
        files.push_back(entry.path().string());
    }
    return files;
}

// The load's outcome in a child whose heap fills every block it hands out with `perturb`'s
// complement (glibc's MALLOC_PERTURB_): refused (0), or a hash of the picture's pixels.
uint64_t OutcomeWithHeapFilled(const std::string& path, int perturb) {
    int channel[2];
    if (pipe(channel) != 0) {
        return 1;
    }
    const pid_t child = fork();
    if (child == 0) {
        mallopt(M_PERTURB, perturb);
        uint64_t hash = 0;
        TwDIB image;
        if (LoadImageFile(path, &image)) {
            hash = 1469598103934665603ULL; // FNV-1a over every pixel byte
            for (int row = 0; row < image.Height(); ++row) {
                for (int x = 0; x < image.Width() * 3; ++x) {
                    hash = (hash ^ image.Row(row)[x]) * 1099511628211ULL;
                }
            }
            hash |= 2;
        }
        _exit(write(channel[1], &hash, sizeof hash) == sizeof hash ? 0 : 1);
    }
    close(channel[1]);
    uint64_t hash = 1; // the child ended without a word
    if (read(channel[0], &hash, sizeof hash) != sizeof hash) {
        hash = 1;
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return hash;
}

TEST(FuzzFindings, KeptFilesAreRefusedInLittleMemory) {
    const std::vector<std::string> files = KeptFiles();
    ASSERT_FALSE(files.empty()) << QUILLMAR_FUZZ_FINDINGS_DIR;
    for (const std::string& path : files) {
        const ChildLoad load = LoadInChild(path);
        EXPECT_TRUE(load.endedNormally) << path;
        EXPECT_FALSE(load.loaded) << path;
        EXPECT_FALSE(load.lackedMemory) << path;
        EXPECT_LT(load.largestRequest, kLargestRequest) << path;
        EXPECT_LT(load.peakKilobytes, kMostResidentKilobytes) << path;
    }
}

// A damaged HEIC once gave another picture on every run, made of whatever the heap held
// where libde265 skipped blocks.
TEST(FuzzFindings, KeptFilesHaveOneOutcomeWhateverTheHeapHeld) {
    for (const std::string& path : KeptFiles()) {
        const uint64_t first = OutcomeWithHeapFilled(path, 85);
        EXPECT_NE(first, 1U) << path;
        EXPECT_EQ(OutcomeWithHeapFilled(path, 170), first) << path;
    }
}

TEST(FuzzFindings, KeptFilesLeaveNoByteUnwrittenUnderValgrind) {
#ifndef QUILLMAR_LOAD_REPLAY
    GTEST_SKIP() << "a sanitizer's build: valgrind cannot run it";
#else
    if (std::system("command -v valgrind >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "valgrind is not installed";
    }
    // The replay touches every pixel byte of what it loads, so that a byte never written
    // is a reported error.
    TempDir dir;
    const std::string log = dir.File("valgrind.log");
    const std::string command = std::string("valgrind --quiet --error-exitcode=99 --log-file=") +
                                log + " " + QUILLMAR_LOAD_REPLAY + " " +
                                QUILLMAR_FUZZ_FINDINGS_DIR + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFileBytes(log);
#endif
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
            EXPECT_FALSE(load.lackedMemory) << type << " " << present;
            EXPECT_LT(load.largestRequest, kLargestRequest) << type << " " << present;
            EXPECT_LT(load.peakKilobytes, kMostResidentKilobytes) << type << " " << present;
        }
    }
}

} // namespace
