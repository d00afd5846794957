// A valid photo whose picture cannot be allocated is a photo the memory did not suffice
// for, not a damaged one: whichever allocation of the load fails, the reason given is
// "not enough memory", in every format.
#include "FailingAllocations.h"
#include "HeifFiles.h"
#include "TempDir.h"
#include "TestImages.h"
#include "image/FormatTable.h"
#include "image/ImageCodec.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Every format of the table that is written, by its usual extension: a new format is tested
// here too. The read-only HEIC and HEIF rows share AVIF's decoding through libheif, which is
// tested; their HEVC pictures come from our own decoder, tested below.
std::vector<std::string> UsualExtensions() {
    std::vector<std::string> extensions;
    for (const ImageFormat& format : FormatTable::Formats()) {
        if (!format.Writable()) {
            continue;
        }
        extensions.emplace_back(format.extensions.front());
    }
    return extensions;
}

// Whichever allocation of loading `path` fails, the load says "not enough memory".
void ExpectEveryFailedAllocationReportedAsOutOfMemory(const std::string& path,
                                                      const std::string& name) {
    int failures = 0;
    bool succeeded = false;
    for (long first = 0; first < 20000 && !succeeded; ++first) {
        TwDIB target;
        FailureReason reason;
        bool ok = false;
        long refused = 0;
        {
            FailingAllocations failing(first);
            ok = LoadImageFile(path, &target, nullptr, &reason);
            refused = FailingAllocations::Refused();
        }
        if (ok) {
            succeeded = refused == 0;
            continue;
        }
        ++failures;
        ASSERT_EQ(reason.Text(), FailureReason::Of(FileFailure::OutOfMemory).Text())
            << name << ": allocation " << first << " failed";
    }
    EXPECT_TRUE(succeeded) << name;
    EXPECT_GT(failures, 0) << name << " never allocated";
}

class LoadOutOfMemory : public ::testing::TestWithParam<std::string> {};

TEST_P(LoadOutOfMemory, EveryFailedAllocationIsReportedAsOutOfMemory) {
    const std::string extension = GetParam();
    TempDir dir;
    const std::string path = dir.File("photo." + extension);
    TwDIB written;
    MakePattern(&written, 120, 80);
    ASSERT_TRUE(SaveImageFile(&written, path));
    ExpectEveryFailedAllocationReportedAsOutOfMemory(path, extension);
}

// A HEIC's pictures come from our own HEVC decoder, a grid's tiles on libheif's threads.
TEST(LoadOutOfMemory, EveryFailedAllocationOfAHeicIsReportedAsOutOfMemory) {
    TempDir dir;
    TwDIB picture;
    MakePattern(&picture, 64, 64);
    WriteFileBytes(dir.File("grid.heic"), HeicGrid({EncodeHevc(picture)}, 1, 2, 120, 64));
    ExpectEveryFailedAllocationReportedAsOutOfMemory(dir.File("grid.heic"), "heic");
}

INSTANTIATE_TEST_SUITE_P(Formats, LoadOutOfMemory, ::testing::ValuesIn(UsualExtensions()));

} // namespace
