// The preview's sampled pixels must be the bytes of the full result at the same positions,
// for every stage the refresh can start from and every placement.

#include "processing/PreviewSampler.h"

#include "ProcessingFixtures.h"
#include "TestImages.h"
#include "image/RowParallel.h"
#include "processing/Pipeline.h"
#include "processing/StageIndex.h"
#include "processing/ViewMapping.h"

#include <gtest/gtest.h>

namespace {

// A named settings combination, applied to the rig's settings before the run.
struct Case {
    const char* name;
    std::function<void(ProcessingSettings&)> set;
};

// Enables the flip and sets both axes as given, so false turns an axis off.
void Flip(ProcessingSettings& s, bool h, bool v) {
    s.flipEnabled = 1;
    s.flipHorizontal = h;
    s.flipVertical = v;
}
// Enables the rotation with the given angle and direction.
void Turn(ProcessingSettings& s, float angle, bool clockwise) {
    s.rotateEnabled = 1;
    s.rotateAngle = angle;
    s.rotateClockwise = clockwise;
}

// Each case is combined with each start order 1 to 4 in the instantiation below, so every case is
// sampled from every restart point.
const Case kCases[] = {
    {"nothing", [](ProcessingSettings&) {}},
    {"flipBoth", [](ProcessingSettings& s) { Flip(s, true, true); }},
    {"rotate30", [](ProcessingSettings& s) { Turn(s, 30, true); }},
    {"rotate90ccwFlipH",
     [](ProcessingSettings& s) {
         Flip(s, true, false);
         Turn(s, 90, false);
     }},
    {"rotate271_3CutPercent",
     [](ProcessingSettings& s) {
         // A turn just off a right angle, followed by a percentage cut on the left and a bottom
         // cut of 3.
         Turn(s, 271.3f, true);
         s.cutLeftEnabled = s.cutBottomEnabled = 1;
         s.cutLeftByPixel = 0;
         s.cutLeftValue = 13;
         s.cutBottomValue = 3;
     }},
    {"cutAllResizeDown",
     [](ProcessingSettings& s) {
         // Cuts every side, then shrinks the width to 37 percent with the height following.
         s.cutLeftEnabled = s.cutRightEnabled = s.cutTopEnabled = s.cutBottomEnabled = 1;
         s.cutLeftValue = 2;
         s.cutRightValue = 5;
         s.cutTopValue = 1;
         s.cutBottomValue = 4;
         s.resizeWidthEnabled = 1;
         s.resizeWidthValue = 37;
     }},
    {"rotate45ResizeUpBothByPixel",
     [](ProcessingSettings& s) {
         // A vertical flip, a non-integer turn, then both sides set in pixels, wider and shorter
         // than the input.
         Flip(s, false, true);
         Turn(s, 45.5f, true);
         s.resizeWidthEnabled = s.resizeHeightEnabled = 1;
         s.resizeWidthByPixel = s.resizeHeightByPixel = 1;
         s.resizeWidthValue = 91;
         s.resizeHeightValue = 40;
     }},
    {"heightFollowsWidth50",
     [](ProcessingSettings& s) {
         Turn(s, 12, false);
         s.resizeWidthEnabled = 1;
         s.resizeWidthValue = 50;
     }},
    {"smoothShrink23AfterTurn",
     [](ProcessingSettings& s) {
         // Covers the smooth resize after a turn.
         Turn(s, 30, true);
         s.resizeWidthEnabled = 1;
         s.resizeWidthValue = 23;
         s.resizeSmooth = 1;
     }},
    {"smoothWiderAndShorter",
     [](ProcessingSettings& s) {
         Flip(s, true, false);
         s.resizeWidthEnabled = s.resizeHeightEnabled = 1;
         s.resizeWidthValue = 170;
         s.resizeHeightValue = 40;
         s.resizeSmooth = 1;
     }},
    // The sizing modes on the 41 x 29 pattern; "only shrink" on a picture already small
    // enough passes the input through, which the sampler must show as it is.
    {"longEdge20AfterTurn",
     [](ProcessingSettings& s) {
         // resizeMode selects a sizing mode instead of the width and height switches. Here the
         // value is taken from resizeWidthValue.
         Turn(s, 90, true);
         s.resizeMode = 1;
         s.resizeWidthValue = 20;
     }},
    {"fitWithin30x30Smooth",
     [](ProcessingSettings& s) {
         s.resizeMode = 3;
         s.resizeWidthValue = s.resizeHeightValue = 30;
         s.resizeSmooth = 1;
     }},
    {"shrinkOnlyShortEdge64KeepsTurnedAndCut",
     [](ProcessingSettings& s) {
         Turn(s, 20, false);
         s.cutTopEnabled = 1;
         s.cutTopValue = 3;
         s.resizeMode = 2;
         s.resizeWidthValue = 64;
         s.resizeShrinkOnly = 1;
     }},
    {"shrinkOnlyWidthTwiceKeepsFlipped",
     [](ProcessingSettings& s) {
         Flip(s, true, false);
         s.resizeWidthEnabled = 1;
         s.resizeWidthValue = 200;
         s.resizeShrinkOnly = 1;
         s.resizeSmooth = 1;
     }},
};

// How the result is placed on screen: a zoom factor, the client area size and the scroll offsets.
struct Placement {
    const char* name;
    double zoom;
    int clientWidth, clientHeight, scrollX, scrollY;
};

// Covers a 1:1 view larger than the image, a shrunk view, and a zoomed-in view scrolled away from
// the origin.
const Placement kPlacements[] = {
    {"oneToOne", 1.0, 400, 300, 0, 0},
    {"shrunk", 0.37, 200, 150, 0, 0},
    {"zoomedInScrolled", 3.0, 70, 50, 20, 30},
};

// Every screen pixel of `sample` is the byte of `image` at the position it maps to.
void ExpectSampleOf(const PreviewSampler::Sample& sample, const TwDIB& image) {
    // The sample must describe the full result's size. Otherwise the mapping would point at
    // positions in a different image.
    ASSERT_EQ(sample.params.imageWidth, image.Width());
    ASSERT_EQ(sample.params.imageHeight, image.Height());
    // Map gives a source column for each screen column and a source row for each screen row.
    const ViewMapping::Samples map = ViewMapping::Map(sample.params);
    ASSERT_EQ(sample.width, int(map.columns.size()));
    ASSERT_EQ(sample.height, int(map.rows.size()));
    for (int y = 0; y < sample.height; ++y) {
        for (int x = 0; x < sample.width; ++x) {
            const Bgr want = PixelAt(image, map.columns[size_t(x)], map.rows[size_t(y)]);
            // The pixels are row-major with a stride of sample.width.
            const uint32_t got = sample.pixels[size_t(y) * size_t(sample.width) + size_t(x)];
            // The low byte holds blue, then green, then red, which matches the Bgr order.
            ASSERT_EQ(Bgr({int(got & 0xff), int(got >> 8 & 0xff), int(got >> 16 & 0xff)}), want)
                << "screen " << x << "," << y;
        }
    }
}

// The parameter is a settings case and the stage order the refresh starts from.
class PreviewSamplerTest : public testing::TestWithParam<std::tuple<Case, int>> {};

TEST_P(PreviewSamplerTest, SampledPixelsAreTheFullResultsBytes) {
    const Case& c = std::get<0>(GetParam());
    const int startOrder = std::get<1>(GetParam());
    PipelineRig rig;
    ProcessingSettings& s = rig.config.settings;
    // A first full run fills the cache with other settings; the stages before startOrder
    // then hold what the sampler must take as cached.
    MakePattern(&rig.view.originalImage, 41, 29, 7);
    rig.view.currentFile = "pattern";
    c.set(s);
    // The full run through every stage gives the reference result that each sample must match.
    ASSERT_TRUE(RunPipeline(rig.Request(StageIndex::Flip), &rig.view));
    TwDIB full;
    full.CopyFrom(&rig.view.displayImage);

    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(p.name);
        // The callback receives the result's width and height and returns the placement for them.
        const auto sample = PreviewSampler::Compute(rig.view, startOrder, s, [&](int w, int h) {
            return ViewMapping::Params{w,      h,         p.clientWidth, p.clientHeight,
                                       p.zoom, p.scrollX, p.scrollY};
        });
        ASSERT_NE(sample, nullptr);
        ExpectSampleOf(*sample, full);
    }
}

// The empty prefix gives names like nothing_from1.
INSTANTIATE_TEST_SUITE_P(, PreviewSamplerTest,
                         testing::Combine(testing::ValuesIn(kCases), testing::Values(1, 2, 3, 4)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_from" +
                                    std::to_string(std::get<1>(info.param));
                         });

TEST(PreviewSampler, NothingToSampleWhenNothingIsLoaded) {
    PipelineRig rig;
    auto place = [](int w, int h) { return ViewMapping::Params{w, h, 100, 100, 1.0, 0, 0}; };
    // With no image loaded, Compute returns null instead of an empty sample.
    EXPECT_EQ(PreviewSampler::Compute(rig.view, 1, rig.config.settings, place), nullptr);
}

// A failing stage shows its input, in the pipeline and in the sample alike.
TEST(PreviewSampler, AFailingStageSamplesWhatThePipelineShows) {
    const std::function<void(ProcessingSettings&)> failing[] = {
        [](ProcessingSettings& s) { // nothing left after the cut
            // A 500-pixel left cut leaves nothing of the turned 40x20 picture.
            Turn(s, 20, true);
            s.cutLeftEnabled = 1;
            s.cutLeftValue = 500;
        },
        [](ProcessingSettings& s) { // width 1 px, the height follows to 0
            // 1 pixel wide out of 40, so the height follows to 20 / 40 = 0.5, which truncates to 0
            // and fails the resize.
            Flip(s, true, false);
            s.resizeWidthEnabled = 1;
            s.resizeWidthByPixel = 1;
            s.resizeWidthValue = 1;
        },
    };
    for (const auto& set : failing) {
        PipelineRig rig;
        MakePattern(&rig.view.originalImage, 40, 20, 3);
        rig.view.currentFile = "pattern";
        set(rig.config.settings);
        // The failed run leaves the failing stage's input as the displayed image.
        ASSERT_FALSE(RunPipeline(rig.Request(StageIndex::Flip), &rig.view));
        const auto sample =
            PreviewSampler::Compute(rig.view, 1, rig.config.settings, [](int w, int h) {
                return ViewMapping::Params{w, h, 300, 300, 1.0, 0, 0};
            });
        ASSERT_NE(sample, nullptr);
        // The sample is checked against that displayed input, not against a result.
        ExpectSampleOf(*sample, rig.view.displayImage);
    }
}

// A batch turns and resizes in one step and keeps neither the turned nor the cut picture:
// a width typed afterwards is sampled from a fresh turn, not from the missing images.
TEST(PreviewSampler, AfterABatchsChainedStepAWidthChangeSamplesTheStagesResult) {
    PipelineRig rig;
    ProcessingSettings& s = rig.config.settings;
    MakePattern(&rig.view.originalImage, 41, 29, 7);
    rig.view.currentFile = "pattern";
    Turn(s, 30, true);
    s.cutLeftEnabled = 1;
    s.cutLeftValue = 3;
    s.resizeWidthEnabled = 1;
    s.resizeWidthValue = 50;
    PipelineControl batch;
    batch.resultOnly = true;
    // The chained batch leaves the turned and cut images missing and sets the flag.
    ASSERT_TRUE(RunPipeline(rig.Request(StageIndex::Flip), &rig.view, &batch));
    ASSERT_TRUE(rig.view.turnedAndCutSkipped);

    s.resizeWidthValue = 70;
    // A second rig runs every stage with the new width of 70 on the same loaded image, which gives
    // the reference.
    PipelineRig stages;
    stages.config.settings = s;
    stages.view.originalImage.CopyFrom(&rig.view.originalImage);
    stages.view.currentFile = "pattern";
    ASSERT_TRUE(RunPipeline(stages.Request(StageIndex::Flip), &stages.view));
    // Start orders 3 and 4 come after the turn. The sampler must turn again instead of reading the
    // missing images.
    for (const int startOrder : {3, 4}) {
        SCOPED_TRACE(startOrder);
        const auto sample = PreviewSampler::Compute(rig.view, startOrder, s, [](int w, int h) {
            return ViewMapping::Params{w, h, 300, 300, 1.0, 0, 0};
        });
        ASSERT_NE(sample, nullptr);
        ExpectSampleOf(*sample, stages.view.displayImage);
    }
}

TEST(PreviewSampler, ACancelledSampleIsNoSample) {
    PipelineRig rig;
    MakePattern(&rig.view.originalImage, 300, 300);
    Turn(rig.config.settings, 10, true);
    // The token is cancelled before Compute starts, so it returns null.
    std::atomic<bool> cancel{true};
    EXPECT_EQ(PreviewSampler::Compute(
                  rig.view, 2, rig.config.settings,
                  [](int w, int h) { return ViewMapping::Params{w, h, 300, 300, 1.0, 0, 0}; },
                  CancelToken(&cancel)),
              nullptr);
}

} // namespace
