// A phone photo through the pipeline and the export: the preview's picture is upright, and
// the written result keeps what the photo carried.
#include "MetadataFixtures.h"
#include "ProcessingFixtures.h"
#include "TestImages.h"
#include "image/ImageCodec.h"
#include "processing/Export.h"
#include "processing/Pipeline.h"

#include <gtest/gtest.h>

namespace {

// Stored 30 x 20, to be shown turned a quarter clockwise: 20 x 30 upright.
std::string WritePortraitPhone(const TempDir& dir, const std::string& name) {
    // The orientation is left at PhoneMetadata's default; the tests below expect the stored 30 x
    // 20 picture to be shown as 20 x 30.
    const std::string path = dir.File(name);
    TwDIB stored;
    MakePattern(&stored, 30, 20);
    EXPECT_TRUE(SaveImageFile(&stored, path));
    PhoneMetadata phone;
    phone.pixelWidth = 30;
    phone.pixelHeight = 20;
    WritePhoneMetadata(path, phone);
    return path;
}

TEST(MetadataPipeline, TheFileStageLoadsThePhotoUprightForThePreview) {
    PipelineRig rig;
    const std::string file = WritePortraitPhone(rig.dir, "phone.tif");
    ASSERT_TRUE(RunPipeline(rig.Request("File", file), &rig.view));
    // Both the original and the displayed picture are the upright 20 x 30, not the stored 30 x 20.
    EXPECT_EQ(rig.view.originalImage.Width(), 20);
    EXPECT_EQ(rig.view.originalImage.Height(), 30);
    EXPECT_EQ(rig.view.displayImage.Width(), 20);
    // The colour profile from the phone metadata reaches the view with the picture.
    EXPECT_EQ(rig.view.metadata.icc, TestIccProfile());
}

// A good file first fills the view's metadata, so the test can see whether the failed load that
// follows clears it.
TEST(MetadataPipeline, AFileThatFailsToLoadLeavesNoMetadataOfTheFileBefore) {
    PipelineRig rig;
    const std::string file = WritePortraitPhone(rig.dir, "phone.jpg");
    ASSERT_TRUE(RunPipeline(rig.Request("File", file), &rig.view));
    ASSERT_FALSE(rig.view.metadata.Empty());
    // Bytes in no picture format under a .jpg name, so the load must fail.
    WriteFileBytes(rig.dir.File("broken.jpg"), "not a picture");
    EXPECT_FALSE(RunPipeline(rig.Request("File", rig.dir.File("broken.jpg")), &rig.view));
    EXPECT_TRUE(rig.view.metadata.Empty());
}

class MetadataExport : public ::testing::TestWithParam<const char*> {};

TEST_P(MetadataExport, TheWrittenResultIsUprightAndKeepsTheMetadata) {
    PipelineRig rig;
    // With overwriting on, the result replaces the source, so it is read back from the same path.
    rig.config.settings.overwriteOriginal = 1;
    rig.config.settings.resizeWidthEnabled = 1;
    // Resizing by percent: 50 percent of the upright 20 x 30 gives 10 x 15.
    rig.config.settings.resizeWidthByPixel = 0;
    rig.config.settings.resizeWidthValue = 50;
    const std::string file = WritePortraitPhone(rig.dir, std::string("phone.") + GetParam());
    ProcessRequest request = rig.Request("File", file);
    // A progress span of 100 gives this single file the whole of the progress.
    request.progressSpan = 100;
    ASSERT_TRUE(ProcessAndExport(request, &rig.view));

    TwDIB written;
    ASSERT_TRUE(LoadImageFile(file, &written));
    EXPECT_EQ(written.Width(), 10);
    EXPECT_EQ(written.Height(), 15);
    const FoundMetadata found = ReadMetadataWithExiv2(file);
    // The pixels are written upright, so the orientation left in the file is 1.
    EXPECT_EQ(found.orientation, 1);
    EXPECT_EQ(found.date, kTestDate);
    EXPECT_EQ(found.make, kTestMake);
    // The pixel dimensions in the metadata follow the resized result, not the original 30 x 20.
    EXPECT_EQ(found.pixelX, 10);
    EXPECT_EQ(found.pixelY, 15);
    // No thumbnail is written with the result.
    EXPECT_FALSE(found.thumbnail);
    EXPECT_EQ(found.xmpTitle, kTestTitle);
    EXPECT_EQ(found.iptcCaption, kTestCaption);
    EXPECT_EQ(found.icc, TestIccProfile());
    EXPECT_TRUE(rig.messages.messages.empty());
}

// The same expectations hold for JPEG, PNG and TIFF results.
INSTANTIATE_TEST_SUITE_P(Formats, MetadataExport, ::testing::Values("jpg", "png", "tif"));

} // namespace
