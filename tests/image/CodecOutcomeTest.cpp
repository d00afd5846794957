// Each codec says itself why it failed: a picture beyond the pixel limit, one the memory
// budget cannot hold, damaged bytes. The loader passes the codec's answer on, so nothing
// of one file's refusal may colour the next file's.
#include "TempDir.h"
#include "TestImages.h"
#include "image/CodecResult.h"
#include "image/DecodeLimits.h"
#include "image/FormatTable.h"
#include "image/ImageCodec.h"
#include "image/MemoryBudget.h"
#include "image/TwDIB.h"
#include "image/codecs/ByteBuffer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class CodecOutcome : public ::testing::Test {
protected:
    void TearDown() override {
        DecodeLimits::SetMaxPixels(DecodeLimits::kDefaultMaxPixels);
        MemoryBudget::SetLimit(0);
    }

    // The picture in each format that can be written and read back.
    struct Encoded {
        const ImageFormat* format;
        std::vector<uint8_t> bytes;
    };
    static std::vector<Encoded> EveryFormat(int width, int height) {
        TwDIB picture;
        MakePattern(&picture, width, height, 7);
        std::vector<Encoded> files;
        for (const ImageFormat& format : FormatTable::Formats()) {
            if (!format.Writable()) {
                continue;
            }
            ByteBuffer bytes;
            const EncodeResult encoded = format.encode(picture, &bytes, {});
            EXPECT_TRUE(encoded) << format.description << ": " << encoded.Reason().Text();
            files.push_back({&format, {bytes.Data(), bytes.Data() + bytes.Size()}});
        }
        return files;
    }
};

TEST_F(CodecOutcome, EveryDecoderSaysWhyItRefusedAPicture) {
    const std::vector<Encoded> files = EveryFormat(60, 40);
    ASSERT_FALSE(files.empty());
    for (const Encoded& file : files) {
        const std::string name(file.format->description);
        TwDIB out;
        const DecodeResult whole = file.format->decode(file.bytes.data(), file.bytes.size(), &out);
        ASSERT_TRUE(whole) << name << ": " << whole.Reason().Text();
        EXPECT_EQ(whole.Reason().kind, FileFailure::None) << name;

        DecodeLimits::SetMaxPixels(60 * 40 - 1);
        TwDIB tooLarge;
        const DecodeResult beyondLimit =
            file.format->decode(file.bytes.data(), file.bytes.size(), &tooLarge);
        EXPECT_FALSE(beyondLimit) << name;
        EXPECT_EQ(beyondLimit.Reason().kind, FileFailure::TooLarge) << name;
        DecodeLimits::SetMaxPixels(DecodeLimits::kDefaultMaxPixels);

        MemoryBudget::SetLimit(60 * 40); // less than the picture itself
        TwDIB noRoom;
        const DecodeResult overBudget =
            file.format->decode(file.bytes.data(), file.bytes.size(), &noRoom);
        EXPECT_FALSE(overBudget) << name;
        EXPECT_EQ(overBudget.Reason().kind, FileFailure::OutOfMemory) << name;
        MemoryBudget::SetLimit(0);

        // Cut off after its header: the decoder's own no, damage.
        const std::vector<uint8_t> cut(file.bytes.begin(),
                                       file.bytes.begin() + std::ptrdiff_t(file.bytes.size() / 3));
        TwDIB broken;
        const DecodeResult damaged = file.format->decode(cut.data(), cut.size(), &broken);
        EXPECT_FALSE(damaged) << name;
        EXPECT_EQ(damaged.Reason().kind, FileFailure::Damaged) << name;
    }
}

// A file refused as too large, then a damaged one, then a good one, on the same thread: each
// load says what is true of its own file.
TEST_F(CodecOutcome, OneLoadsRefusalDoesNotCarryOverToTheNext) {
    TempDir dir;
    TwDIB picture;
    MakePattern(&picture, 60, 40, 3);
    ASSERT_TRUE(SaveImageFile(&picture, dir.File("big.png")));
    const std::string png = ReadFileBytes(dir.File("big.png"));
    WriteFileBytes(dir.File("cut.png"), png.substr(0, png.size() / 2));

    TwDIB target;
    FailureReason reason;
    DecodeLimits::SetMaxPixels(60 * 40 - 1);
    EXPECT_FALSE(LoadImageFile(dir.File("big.png"), &target, nullptr, &reason));
    EXPECT_EQ(reason.kind, FileFailure::TooLarge);
    DecodeLimits::SetMaxPixels(DecodeLimits::kDefaultMaxPixels);

    EXPECT_FALSE(LoadImageFile(dir.File("cut.png"), &target, nullptr, &reason));
    EXPECT_EQ(reason.kind, FileFailure::Damaged);

    reason = FailureReason::Of(FileFailure::System);
    EXPECT_TRUE(LoadImageFile(dir.File("big.png"), &target, nullptr, &reason));
    EXPECT_EQ(target.Width(), 60);
}

// The saver passes the encoder's answer on: a picture wider than AV1 allows is too large,
// one wider than a GIF can say is the GIF encoder's plain refusal.
TEST_F(CodecOutcome, TheSaverTellsTheEncodersReason) {
    TwDIB wide;
    MakePattern(&wide, 65537, 1, 5);
    TempDir dir;
    FailureReason reason;
    EXPECT_FALSE(SaveImageFile(&wide, dir.File("wide.avif"), nullptr, &reason));
    EXPECT_EQ(reason.kind, FileFailure::TooLarge) << reason.Text();
    EXPECT_FALSE(SaveImageFile(&wide, dir.File("wide.gif"), nullptr, &reason));
    EXPECT_EQ(reason.kind, FileFailure::EncodeFailed) << reason.Text();
    EXPECT_FALSE(FileExists(dir.File("wide.avif")));
    EXPECT_FALSE(FileExists(dir.File("wide.gif")));
}

} // namespace
