// The lossless JPEG transform and the quality estimate, checked against libjpeg's own view
// of the files: the coefficients of a turned file are read back through the coefficient
// interface and compared block by block with the source's, moved and signed as the turn
// moves them.
#include "image/JpegTransform.h"

#include "MetadataFixtures.h"
#include "TempDir.h"
#include "TestImages.h"
#include "image/ImageCodec.h"

#include <csetjmp>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>
// After <cstdio>: jpeglib.h needs FILE.
#include <jpeglib.h>

namespace {

std::vector<uint8_t> EncodedJpeg(int width, int height, int quality, JpegSubsampling subsampling) {
    TwDIB image;
    MakePattern(&image, width, height, 11);
    TempDir dir;
    SaveOptions options;
    options.jpegQuality = quality;
    options.jpegSubsampling = subsampling;
    EXPECT_TRUE(SaveImageFile(&image, dir.File("source.jpg"), nullptr, nullptr, options));
    const std::string bytes = ReadFileBytes(dir.File("source.jpg"));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Every component's blocks, as libjpeg reads them without decoding.
struct Coefficients {
    int width = 0;
    int height = 0;
    struct Component {
        int blocksWide = 0;
        int blocksHigh = 0;
        std::vector<JCOEF> values; // blocksWide x blocksHigh blocks of 64, rows of blocks
        std::vector<int> quantisation;
        int At(int bx, int by, int k) const {
            return values[(size_t(by) * blocksWide + bx) * 64 + k];
        }
    };
    std::vector<Component> components;
};

struct Errors {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void OnError(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<Errors*>(cinfo->err)->jump, 1);
}

bool ReadCoefficients(const std::vector<uint8_t>& file, Coefficients* out) {
    jpeg_decompress_struct cinfo{};
    Errors errors{};
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnError;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    jvirt_barray_ptr* arrays = jpeg_read_coefficients(&cinfo);
    out->width = int(cinfo.image_width);
    out->height = int(cinfo.image_height);
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& info = cinfo.comp_info[c];
        Coefficients::Component component;
        component.blocksWide = int(info.width_in_blocks);
        component.blocksHigh = int(info.height_in_blocks);
        for (const UINT16 q : cinfo.quant_tbl_ptrs[info.quant_tbl_no]->quantval) {
            component.quantisation.push_back(q);
        }
        for (int by = 0; by < component.blocksHigh; ++by) {
            JBLOCKARRAY row = (*cinfo.mem->access_virt_barray)(
                reinterpret_cast<j_common_ptr>(&cinfo), arrays[c], JDIMENSION(by), 1, FALSE);
            for (int bx = 0; bx < component.blocksWide; ++bx) {
                component.values.insert(component.values.end(), row[0][bx], row[0][bx] + 64);
            }
        }
        out->components.push_back(std::move(component));
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Where a turned file's block (bx, by) and coefficient (row v, column u) come from in the
// source, and the sign they take: a mirror negates the odd frequencies across it, and a
// turn that lays the picture on its side exchanges rows and columns of blocks and of
// frequencies. `wide` and `high` are the source component's blocks.
struct SourceOf {
    int bx, by, v, u, sign;
};

SourceOf Locate(JpegTurn turn, int bx, int by, int v, int u, int wide, int high) {
    const int oddU = (u % 2 != 0) ? -1 : 1;
    const int oddV = (v % 2 != 0) ? -1 : 1;
    switch (turn) {
    case JpegTurn::None:
        return {bx, by, v, u, 1};
    case JpegTurn::MirrorLeftRight:
        return {wide - 1 - bx, by, v, u, oddU};
    case JpegTurn::MirrorTopBottom:
        return {bx, high - 1 - by, v, u, oddV};
    case JpegTurn::Turn180:
        return {wide - 1 - bx, high - 1 - by, v, u, oddU * oddV};
    // Laid on the side: the result's (v, u) is the source's (u, v).
    case JpegTurn::Transpose:
        return {by, bx, u, v, 1};
    case JpegTurn::Transverse:
        return {wide - 1 - by, high - 1 - bx, u, v, oddU * oddV};
    case JpegTurn::Clockwise90:
        return {by, high - 1 - bx, u, v, oddU};
    case JpegTurn::Clockwise270:
        return {wide - 1 - by, bx, u, v, oddV};
    }
    return {bx, by, v, u, 1};
}

// libjpeg's rule for a transform that moves no partial edge block into the picture.
bool Perfect(JpegTurn turn, int width, int height, int blockWidth, int blockHeight) {
    const bool fullWidth = width % blockWidth == 0;
    const bool fullHeight = height % blockHeight == 0;
    switch (turn) {
    case JpegTurn::None:
    case JpegTurn::Transpose:
        return true;
    case JpegTurn::MirrorLeftRight:
    case JpegTurn::Clockwise270:
        return fullWidth;
    case JpegTurn::MirrorTopBottom:
    case JpegTurn::Clockwise90:
        return fullHeight;
    case JpegTurn::Transverse:
    case JpegTurn::Turn180:
        return fullWidth && fullHeight;
    }
    return false;
}

constexpr JpegTurn kTurns[] = {
    JpegTurn::None,      JpegTurn::MirrorLeftRight, JpegTurn::MirrorTopBottom,
    JpegTurn::Transpose, JpegTurn::Transverse,      JpegTurn::Clockwise90,
    JpegTurn::Turn180,   JpegTurn::Clockwise270,
};

const char* NameOf(JpegTurn turn) {
    constexpr const char* kNames[] = {"None",      "MirrorLeftRight", "MirrorTopBottom",
                                      "Transpose", "Transverse",      "Clockwise90",
                                      "Turn180",   "Clockwise270"};
    return kNames[int(turn)];
}

// Checks that every block of `result` is the source's, moved by `turn` from the source
// offset (left, top) in blocks of each component, and that the tables are the source's
// (exchanged rows and columns for a turn onto the side, as the coefficients are).
void ExpectRearranged(const Coefficients& source, const Coefficients& result, JpegTurn turn,
                      int leftBlocksLuma = 0, int topBlocksLuma = 0) {
    ASSERT_EQ(source.components.size(), result.components.size());
    const bool swaps = TurnSwapsSides(turn);
    for (size_t c = 0; c < source.components.size(); ++c) {
        const auto& from = source.components[c];
        const auto& to = result.components[c];
        // The chroma of 4:2:0 has half the luma's blocks; a cut on whole MCUs is whole
        // blocks of each.
        const int scale = source.components[0].blocksWide > from.blocksWide * 3 / 2 ? 2 : 1;
        const int left = leftBlocksLuma / scale;
        const int top = topBlocksLuma / scale;
        for (int k = 0; k < 64; ++k) {
            const int v = k / 8;
            const int u = k % 8;
            const int q =
                swaps ? from.quantisation[size_t(u * 8 + v)] : from.quantisation[size_t(k)];
            ASSERT_EQ(to.quantisation[size_t(k)], q) << "component " << c << " entry " << k;
        }
        for (int by = 0; by < to.blocksHigh; ++by) {
            for (int bx = 0; bx < to.blocksWide; ++bx) {
                for (int k = 0; k < 64; ++k) {
                    // The cut is taken in the turned picture: offset there, then located.
                    const SourceOf s = Locate(turn, bx + left, by + top, k / 8, k % 8,
                                              from.blocksWide, from.blocksHigh);
                    ASSERT_EQ(to.At(bx, by, k), s.sign * from.At(s.bx, s.by, s.v * 8 + s.u))
                        << NameOf(turn) << " component " << c << " block " << bx << "," << by
                        << " coefficient " << k;
                }
            }
        }
    }
}

struct SizeCase {
    int width, height;
    JpegSubsampling subsampling;
    int blockWidth, blockHeight; // the MCU
};

class LosslessTurn : public ::testing::TestWithParam<SizeCase> {};

TEST_P(LosslessTurn, RearrangesTheCoefficientsExactlyWhenTheTurnIsPerfect) {
    const SizeCase& c = GetParam();
    const std::vector<uint8_t> file = EncodedJpeg(c.width, c.height, 88, c.subsampling);
    Coefficients source;
    ASSERT_TRUE(ReadCoefficients(file, &source));
    for (const JpegTurn turn : kTurns) {
        std::vector<uint8_t> out;
        int width = 0;
        int height = 0;
        const bool done = TransformJpeg(file.data(), file.size(), turn, {}, &out, &width, &height);
        const bool perfect = Perfect(turn, c.width, c.height, c.blockWidth, c.blockHeight);
        ASSERT_EQ(done, perfect) << NameOf(turn);
        if (!done) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        EXPECT_EQ(width, TurnSwapsSides(turn) ? c.height : c.width) << NameOf(turn);
        EXPECT_EQ(height, TurnSwapsSides(turn) ? c.width : c.height) << NameOf(turn);
        Coefficients result;
        ASSERT_TRUE(ReadCoefficients(out, &result));
        EXPECT_EQ(result.width, width);
        ExpectRearranged(source, result, turn);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LosslessTurn,
                         ::testing::Values(SizeCase{64, 48, JpegSubsampling::Yuv420, 16, 16},
                                           SizeCase{61, 45, JpegSubsampling::Yuv420, 16, 16},
                                           SizeCase{64, 45, JpegSubsampling::Yuv420, 16, 16},
                                           SizeCase{61, 48, JpegSubsampling::Yuv420, 16, 16},
                                           SizeCase{40, 24, JpegSubsampling::Yuv444, 8, 8},
                                           SizeCase{37, 29, JpegSubsampling::Yuv444, 8, 8}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height) +
                                    (info.param.subsampling == JpegSubsampling::Yuv420 ? "_420"
                                                                                       : "_444");
                         });

struct CutCase {
    const char* name;
    JpegTurn turn;
    JpegKeep keep; // in the turned picture of 64 x 48 (48 x 64 when on its side)
    bool lossless;
};

class LosslessCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(LosslessCut, KeepsWholeBlocksOnlyWhenTheEdgesFallOnThem) {
    const CutCase& c = GetParam();
    const std::vector<uint8_t> file = EncodedJpeg(64, 48, 90, JpegSubsampling::Yuv420);
    std::vector<uint8_t> out;
    int width = 0;
    int height = 0;
    const JpegCut cut = [&](int turnedWidth, int turnedHeight, JpegKeep* keep) {
        EXPECT_EQ(turnedWidth, TurnSwapsSides(c.turn) ? 48 : 64);
        EXPECT_EQ(turnedHeight, TurnSwapsSides(c.turn) ? 64 : 48);
        *keep = c.keep;
        return true;
    };
    const bool done = TransformJpeg(file.data(), file.size(), c.turn, cut, &out, &width, &height);
    ASSERT_EQ(done, c.lossless);
    if (!done) {
        return;
    }
    EXPECT_EQ(width, c.keep.width);
    EXPECT_EQ(height, c.keep.height);
    Coefficients source;
    Coefficients result;
    ASSERT_TRUE(ReadCoefficients(file, &source));
    ASSERT_TRUE(ReadCoefficients(out, &result));
    ExpectRearranged(source, result, c.turn, c.keep.left / 8, c.keep.top / 8);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, LosslessCut,
    ::testing::Values(CutCase{"TopLeftOnMcus", JpegTurn::None, {16, 16, 48, 32}, true},
                      CutCase{"BottomRightOnMcus", JpegTurn::None, {0, 0, 32, 32}, true},
                      CutCase{"AllFourOnMcus", JpegTurn::None, {16, 16, 32, 16}, true},
                      CutCase{"TurnedThenCut", JpegTurn::Clockwise90, {16, 16, 32, 48}, true},
                      CutCase{"LeftInsideAnMcu", JpegTurn::None, {8, 0, 56, 48}, false},
                      CutCase{"TopOffBlocks", JpegTurn::None, {0, 3, 64, 45}, false},
                      CutCase{"RightOffBlocks", JpegTurn::None, {0, 0, 60, 48}, false},
                      CutCase{"BottomOffBlocksTurned", JpegTurn::Turn180, {0, 0, 64, 40}, false},
                      CutCase{"NothingLeft", JpegTurn::None, {0, 0, 0, 48}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LosslessTurn, RefusesWhatIsNotAJpeg) {
    const std::vector<uint8_t> junk = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 'x'};
    std::vector<uint8_t> out;
    int width = 0;
    int height = 0;
    EXPECT_FALSE(
        TransformJpeg(junk.data(), junk.size(), JpegTurn::Clockwise90, {}, &out, &width, &height));
    EXPECT_FALSE(TransformJpeg(nullptr, 0, JpegTurn::None, {}, &out, &width, &height));
}

// The turns compose as the picture does: each of the eight turns applied to a picture
// whose corners are told apart lands them where both turns in a row would.
TEST(JpegTurns, ComposeAsThePictureTurns) {
    // Where the top-left, top-right and bottom-left corners of a 2 x 2 grid go.
    const auto corners = [](JpegTurn turn, int x, int y) {
        // Centred coordinates: -1 or 1.
        int cx = 2 * x - 1;
        int cy = 2 * y - 1;
        for (int n = 0; n < 1; ++n) {
            int nx = cx;
            int ny = cy;
            switch (turn) {
            case JpegTurn::None:
                break;
            case JpegTurn::MirrorLeftRight:
                nx = -cx;
                break;
            case JpegTurn::MirrorTopBottom:
                ny = -cy;
                break;
            case JpegTurn::Transpose:
                nx = cy;
                ny = cx;
                break;
            case JpegTurn::Transverse:
                nx = -cy;
                ny = -cx;
                break;
            case JpegTurn::Clockwise90: // the right side goes down
                nx = -cy;
                ny = cx;
                break;
            case JpegTurn::Turn180:
                nx = -cx;
                ny = -cy;
                break;
            case JpegTurn::Clockwise270:
                nx = cy;
                ny = -cx;
                break;
            }
            cx = nx;
            cy = ny;
        }
        return std::pair<int, int>{cx, cy};
    };
    for (const JpegTurn first : kTurns) {
        for (const JpegTurn then : kTurns) {
            const JpegTurn both = ComposeTurns(first, then);
            for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}}) {
                const auto once = corners(first, x, y);
                const auto twice = corners(then, (once.first + 1) / 2, (once.second + 1) / 2);
                EXPECT_EQ(corners(both, x, y), twice) << NameOf(first) << " then " << NameOf(then);
            }
        }
    }
    EXPECT_EQ(ComposeTurns(JpegTurn::Clockwise90, JpegTurn::Clockwise90), JpegTurn::Turn180);
    EXPECT_EQ(ComposeTurns(JpegTurn::MirrorLeftRight, JpegTurn::MirrorTopBottom),
              JpegTurn::Turn180);
}

// The EXIF orientations, by what the loader does to make each picture upright: the turn
// for orientation k takes a picture stored that way back to how it was taken.
TEST(JpegTurns, UndoEachOrientation) {
    TempDir dir;
    for (int orientation = 1; orientation <= 8; ++orientation) {
        // A stored picture that, turned upright by the loader, is `upright`: store the
        // upright picture through the inverse turn, made with the transform itself on a
        // lossless picture (quality 100, 4:4:4, sizes on blocks).
        TwDIB picture;
        MakePattern(&picture, 16, 8, 5);
        SaveOptions best;
        best.jpegQuality = 100;
        best.jpegSubsampling = JpegSubsampling::Yuv444;
        const std::string plain = dir.File("plain.jpg");
        ASSERT_TRUE(SaveImageFile(&picture, plain, nullptr, nullptr, best));
        const std::string bytes = ReadFileBytes(plain);
        const std::vector<uint8_t> file(bytes.begin(), bytes.end());
        // Stored = plain turned by the inverse of the orientation's turn; loading it with
        // that orientation must give back plain.
        JpegTurn inverse = JpegTurn::None;
        for (const JpegTurn t : kTurns) {
            if (ComposeTurns(t, TurnForOrientation(orientation)) == JpegTurn::None) {
                inverse = t;
            }
        }
        std::vector<uint8_t> stored;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(TransformJpeg(file.data(), file.size(), inverse, {}, &stored, &width, &height));
        const std::string storedPath = dir.File("stored.jpg");
        WriteFileBytes(storedPath, std::string(stored.begin(), stored.end()));
        WriteOrientation(storedPath, orientation);
        TwDIB loaded;
        TwDIB reference;
        ASSERT_TRUE(LoadImageFile(storedPath, &loaded));
        ASSERT_TRUE(LoadImageFile(plain, &reference));
        ASSERT_EQ(loaded.Width(), reference.Width()) << orientation;
        ASSERT_EQ(loaded.Height(), reference.Height()) << orientation;
        EXPECT_LE(MaxDifference(loaded, reference), 2) << "orientation " << orientation;
    }
}

class QualityEstimate : public ::testing::TestWithParam<int> {};

TEST_P(QualityEstimate, MatchesTheQualityTheFileWasSavedAtWithinOne) {
    const int quality = GetParam();
    for (const JpegSubsampling subsampling : {JpegSubsampling::Yuv420, JpegSubsampling::Yuv444}) {
        const std::vector<uint8_t> file = EncodedJpeg(24, 16, quality, subsampling);
        const int estimate = EstimateJpegQuality(file.data(), file.size());
        EXPECT_NEAR(estimate, quality, 1) << "saved at " << quality;
    }
}

INSTANTIATE_TEST_SUITE_P(Qualities, QualityEstimate,
                         ::testing::Values(1, 2, 5, 10, 25, 49, 50, 51, 60, 75, 85, 90, 92, 96, 99,
                                           100));

TEST(QualityEstimate, IsZeroForWhatHoldsNoTables) {
    const std::vector<uint8_t> junk = {0xFF, 0xD8, 0xFF, 0xD9};
    EXPECT_EQ(EstimateJpegQuality(junk.data(), junk.size()), 0);
    EXPECT_EQ(EstimateJpegQuality(nullptr, 0), 0);
    TwDIB image;
    MakePattern(&image, 8, 8, 1);
    TempDir dir;
    ASSERT_TRUE(SaveImageFile(&image, dir.File("a.png")));
    EXPECT_EQ(EstimateJpegQualityOfFile(dir.File("a.png")), 0);
    EXPECT_EQ(EstimateJpegQualityOfFile(dir.File("missing.jpg")), 0);
}

} // namespace
