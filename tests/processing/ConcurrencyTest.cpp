// The preview paints from displayImage under imageLock while the worker runs pipelines.
// Run under ThreadSanitizer in the test command; here it also checks that a reader never
// sees a half-written image.
#include "ProcessingFixtures.h"
#include "TestImages.h"
#include "processing/ImageLock.h"
#include "processing/Pipeline.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace {

// Every byte of an image's block (header, pixels, padding) and its size, as one number.
uint64_t Fingerprint(const TwDIB& image) {
    uint64_t hash = 1469598103934665603u;
    auto mix = [&](uint64_t value) { hash = (hash ^ value) * 1099511628211u; };
    mix(uint64_t(image.Width()));
    mix(uint64_t(image.Height()));
    const uint8_t* bytes = image.Block();
    const size_t size = image.BlockSize();
    size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + at, 8);
        mix(word);
    }
    for (; at < size; ++at) {
        mix(bytes[at]);
    }
    return hash;
}

// One run of the sequence: where it starts, on which file, at which width, and whether it
// runs as the live preview (the lock only to publish) or as a batch (the lock throughout).
struct PreviewRun {
    std::string stage;
    int file;
    int width;
    bool live;
};

bool RunOne(PipelineRig* rig, const std::string* files, const PreviewRun& run) {
    rig->config.settings.resizeWidthValue = run.width;
    PipelineControl control;
    control.holdLockForRun = !run.live;
    return RunPipeline(rig->Request(run.stage, files[run.file]), &rig->view, &control).Ok();
}

TEST(Concurrency, PaintingReaderSeesOnlyWholeImages) {
    std::vector<PreviewRun> runs;
    for (int n = 0; n < 40; ++n) {
        const char* stage = n % 3 == 0 ? "File" : (n % 3 == 1 ? "Rotate" : "ReSize");
        runs.push_back({stage, n % 2, 50 + n, (n / 3) % 2 == 1});
    }
    auto configure = [](PipelineRig* rig) {
        rig->config.settings.rotateEnabled = 1;
        rig->config.settings.rotateAngle = 30;
        rig->config.settings.resizeWidthEnabled = 1;
    };

    // What each run publishes, from the same runs made with no reader beside them.
    std::vector<uint64_t> published;
    {
        PipelineRig alone;
        configure(&alone);
        const std::string files[] = {WritePicture(alone.dir, "a.png", 640, 480, 1),
                                     WritePicture(alone.dir, "b.png", 333, 517, 2)};
        for (const PreviewRun& run : runs) {
            ASSERT_TRUE(RunOne(&alone, files, run));
            published.push_back(Fingerprint(alone.view.displayImage));
        }
    }
    const std::set<uint64_t> whole(published.begin(), published.end());
    ASSERT_EQ(whole.size(), runs.size()); // every run publishes a picture of its own

    PipelineRig rig;
    configure(&rig);
    const std::string files[] = {WritePicture(rig.dir, "a.png", 640, 480, 1),
                                 WritePicture(rig.dir, "b.png", 333, 517, 2)};
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::atomic<int> torn{0};
    std::atomic<uint64_t> lastSeen{0};
    std::thread painter([&] {
        while (!done.load()) {
            uint64_t seen = 0;
            {
                std::lock_guard lock(imageLock);
                const TwDIB& image = rig.view.displayImage;
                if (!image.IsEmpty()) {
                    seen = Fingerprint(image);
                    // Whole: exactly what one of the runs publishes, never a mix of two, a
                    // block half-copied or a picture of one size with the pixels of another.
                    if (whole.count(seen) == 0) {
                        ++torn;
                    }
                }
            }
            lastSeen.store(seen);
            ++reads;
            std::this_thread::yield();
        }
    });
    for (size_t n = 0; n < runs.size(); ++n) {
        ASSERT_TRUE(RunOne(&rig, files, runs[n]));
        // The second read from now on began after the run had published: it must see the
        // run's own picture.
        const int seen = reads.load();
        while (reads.load() < seen + 2) {
            std::this_thread::yield();
        }
        EXPECT_EQ(lastSeen.load(), published[n]) << "run " << n;
    }
    done = true;
    painter.join();
    EXPECT_EQ(torn.load(), 0);
}

} // namespace
