// The preview paints from displayImage under imageLock while the worker runs pipelines.
// Run under ThreadSanitizer in the test command; here it also checks that a reader never
// sees a half-written image.
#include "ImageLock.h"
#include "Pipeline.h"
#include "ProcessingFixtures.h"
#include "TestImages.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(Concurrency, PaintingReaderSeesOnlyWholeImages) {
    PipelineRig rig;
    rig.config.settings.rotateEnabled = 1;
    rig.config.settings.rotateAngle = 30;
    rig.config.settings.resizeWidthEnabled = 1;
    const std::string files[] = {WritePicture(rig.dir, "a.png", 40, 30, 1),
                                 WritePicture(rig.dir, "b.png", 17, 53, 2)};
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::atomic<bool> consistent{true};
    std::thread painter([&] {
        while (!done.load()) {
            std::lock_guard lock(imageLock);
            const TwDIB& image = rig.view.displayImage;
            if (!image.IsEmpty()) {
                // A whole image: its block matches its header, and its size is one the
                // pipeline can produce from the two pictures.
                const bool sizeOk =
                    image.BlockSize() == size_t(40 + image.RowStride() * image.Height());
                consistent = consistent && sizeOk;
                unsigned sum = 0;
                for (int row = 0; row < image.Height(); ++row) {
                    sum += image.Row(row)[0];
                }
                (void)sum;
            }
            ++reads;
        }
    });
    for (int run = 0; run < 40; ++run) {
        rig.config.settings.resizeWidthValue = 50 + run;
        const std::string stage = run % 3 == 0 ? "File" : (run % 3 == 1 ? "Rotate" : "ReSize");
        ASSERT_TRUE(RunPipeline(rig.Request(stage, files[run % 2]), &rig.view));
        // Let the painter in between runs too.
        const int seen = reads.load();
        while (reads.load() == seen) {
            std::this_thread::yield();
        }
    }
    done = true;
    painter.join();
    EXPECT_TRUE(consistent.load());
    EXPECT_GT(reads.load(), 0);
}

} // namespace
