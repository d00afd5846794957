// A batch's lossless JPEG results are made from the file alone (no decoded picture): they
// must be byte for byte what the route made when it decoded the whole picture first, the
// metadata included, whether a window looks at the view or not and however many files are
// under way.
#include "MetadataFixtures.h"
#include "ProcessingFixtures.h"
#include "TestImages.h"
#include "image/ImageCodec.h"
#include "processing/BatchEngine.h"
#include "processing/BatchRunner.h"
#include "processing/FilePlan.h"
#include "processing/SaveDecisions.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A preview with no window showing, so the batch has no one to show pictures to.
class UnseenPreview : public TestPreview {
public:
    bool ShowsPictures() const override { return false; }
};

struct LosslessCase {
    const char* name;
    // 1 is upright; 6 and 8 are the stored-on-its-side orientations used below.
    int orientation; // the source's EXIF orientation
    std::function<void(ProcessingSettings*)> choose;
};

class LosslessRoute : public ::testing::TestWithParam<LosslessCase> {};

// What the route wrote when it decoded the picture: the pipeline's loaded metadata and the
// transform checked against the picture's size.
std::string DecodedRouteBytes(const std::string& source, const ProcessingSettings& settings,
                              const std::string& output) {
    // The reference is made the way the route works when it decodes: the picture and its metadata
    // are loaded, and that metadata goes into the lossless save.
    TwDIB picture;
    PhotoMetadata metadata;
    EXPECT_TRUE(LoadImageFile(source, &picture, &metadata));
    // value_or(None) stands for settings that give no lossless turn.
    const JpegTurn turn = LosslessTurnFor(settings).value_or(JpegTurn::None);
    const JpegCut cut = LosslessCutFor(settings);
    int width = 0;
    int height = 0;
    // The check reports the output's width and height, which the save then takes.
    EXPECT_TRUE(CanSaveJpegLosslessly(source, turn, cut, &width, &height));
    EXPECT_EQ(SaveJpegLosslessly(source, turn, cut, width, height, output, &metadata, nullptr,
                                 SaveOptionsFor(settings)),
              LosslessSave::Saved);
    return ReadFileBytes(output);
}

TEST_P(LosslessRoute, WritesTheSameBytesAsTheDecodedRouteWithoutThePicture) {
    const LosslessCase c = GetParam();
    TempDir dir;
    TwDIB pattern;
    // 64 x 48 keeps every case on whole blocks, so the plan can stay Lossless.
    MakePattern(&pattern, 64, 48, 7);
    const std::string first = dir.File("a.jpg");
    ASSERT_TRUE(SaveImageFile(&pattern, first));
    PhoneMetadata phone;
    phone.orientation = c.orientation;
    phone.pixelWidth = 64;
    phone.pixelHeight = 48;
    WritePhoneMetadata(first, phone);
    // b.jpg and c.jpg are byte copies of a.jpg, so all three results must equal the single
    // reference.
    std::vector<std::string> sources = {first, dir.File("b.jpg"), dir.File("c.jpg")};
    for (size_t i = 1; i < sources.size(); ++i) {
        const std::string bytes = ReadFileBytes(first);
        WriteFileBytes(sources[i], bytes);
    }

    ProcessingSettings settings;
    settings.overwriteOriginal = 0;
    c.choose(&settings);
    // The planned route must be Lossless, or the comparison below would not test the lossless
    // route.
    ASSERT_EQ(PlanRun({first}, {}, settings).files[0].route, FileRoute::Lossless);
    // The reference is written beside the sources, outside every export folder the runs use.
    const std::string expected = DecodedRouteBytes(first, settings, dir.File("reference.jpg"));
    ASSERT_FALSE(expected.empty());
    TwDIB result;
    // The reference is decoded only for its size, which the preview check needs.
    ASSERT_TRUE(LoadImageFile(dir.File("reference.jpg"), &result));

    // Four runs: with and without a visible preview, each with one and with three files under way.
    for (const bool seen : {false, true}) {
        for (const int inFlight : {1, 3}) {
            SCOPED_TRACE(std::string(seen ? "seen" : "unseen") + ", files under way " +
                         std::to_string(inFlight));
            const std::string out =
                dir.File("out" + std::to_string(seen) + std::to_string(inFlight));
            ASSERT_EQ(::mkdir(out.c_str(), 0755), 0);
            settings.exportFolder = out;
            TestPreview seenView;
            UnseenPreview unseenView;
            // The cast gives both branches of the conditional one pointer type.
            PreviewView* view = seen ? static_cast<PreviewView*>(&seenView) : &unseenView;
            RecordingProgress progress;
            RecordingMessages messages;
            TestFileList list;
            for (const std::string& source : sources) {
                list.items.push_back({"", source, false});
            }
            ProcessRequest request;
            request.stage = StageIndex::File;
            request.requestMode = kRequestAll;
            request.childView = view;
            request.progressDlg = &progress;
            request.settings = settings;
            request.reportFailure = ShowFailure;
            BatchEngine::SetFilesInFlight(inFlight);
            RunBatchAll(request, &list);
            // The number of files under way is set back to 0 once the batch is done, so the
            // setting does not outlast this run.
            BatchEngine::SetFilesInFlight(0);

            EXPECT_TRUE(messages.messages.empty()) << messages.messages.front();
            for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
                // Every file, whichever order the workers took it in, must match the decoded route
                // byte for byte.
                EXPECT_TRUE(ReadFileBytes(out + "/" + name) == expected) << name;
            }
            // Nothing decoded where no one looks; else the result at 1/8 of each side.
            if (seen) {
                // (size + 7) / 8 rounds up: a result 48 wide and 64 high is shown as 6 x 8.
                EXPECT_EQ(view->displayImage.Width(), (result.Width() + 7) / 8);
                EXPECT_EQ(view->displayImage.Height(), (result.Height() + 7) / 8);
            } else {
                EXPECT_TRUE(view->displayImage.IsEmpty());
                EXPECT_TRUE(view->originalImage.IsEmpty());
            }
            // Each run must finish its progress at 100 percent.
            EXPECT_NEAR(progress.reports.back(), 100.0f, 1e-3);
        }
    }
}

void Turn(ProcessingSettings* s, float angle) {
    s->rotateEnabled = 1;
    s->rotateAngle = angle;
}

// 16 pixels are a multiple of the block size at any colour resolution, so the cut in the last case
// keeps the picture on whole blocks.
INSTANTIATE_TEST_SUITE_P(Turns, LosslessRoute,
                         ::testing::Values(LosslessCase{"QuarterTurn", 1,
                                                        [](ProcessingSettings* s) { Turn(s, 90); }},
                                           LosslessCase{"QuarterTurnOfATurnedPhoto", 6,
                                                        [](ProcessingSettings* s) { Turn(s, 90); }},
                                           LosslessCase{"HalfTurnMirrored", 1,
                                                        [](ProcessingSettings* s) {
                                                            Turn(s, 180);
                                                            s->flipEnabled = 1;
                                                            s->flipHorizontal = 1;
                                                        }},
                                           LosslessCase{"ThreeQuartersCutOnBlocks", 8,
                                                        [](ProcessingSettings* s) {
                                                            Turn(s, 270);
                                                            s->cutLeftEnabled = 1;
                                                            s->cutLeftValue = 16;
                                                            s->cutTopEnabled = 1;
                                                            s->cutTopValue = 16;
                                                        }}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
