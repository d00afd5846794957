// The four operations on a 24-megapixel photograph, and the chained rotation and resize a
// batch runs: the fast forms with one thread and with all threads, beside the plain
// reference forms and a memcpy of the same bytes. QUILLMAR_BENCH_ONLY="rotate 30" (say)
// measures one of them alone, for a profiler.
#include "BenchTimer.h"
#include "image/ImageCodec.h"
#include "image/RowParallel.h"
#include "image/TwDIB.h"
#include "image/TwTool.h"
#include "reference/ReferenceTool.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// One benchmarked operation: a fast form and a reference form, both writing into the given target.
// When compareWithMemcpy is set, the loop also times copying as many bytes as the target holds;
// the table sets it only for the two flips and the cut.
struct Operation {
    const char* name;
    std::function<bool(const TwDIB&, TwDIB*)> fast;
    std::function<bool(const TwDIB&, TwDIB*)> reference;
    bool compareWithMemcpy;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PHOTO [--no-reference]\n", argv[0]);
        return 2;
    }
    // The reference forms run unless the second argument is exactly "--no-reference"; any other
    // second argument is ignored.
    const bool withReference = !(argc > 2 && std::string(argv[2]) == "--no-reference");
    TwDIB photo;
    if (!LoadImageFile(argv[1], &photo)) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    const int W = photo.Width();
    const int H = photo.Height();
    // hardware_concurrency may report 0, so at least one thread is assumed.
    const int allThreads = int(std::max(1u, std::thread::hardware_concurrency()));
    std::printf("source %dx%d, 24-bit; %d threads available; median of 5 runs (reference: 1)\n", W,
                H, allThreads);

    // Integer tenths, captured by value with W and H in the lambdas below: a 6000 x 4000 photo
    // gives 600 and 400.
    const int cutX = W / 10;
    const int cutY = H / 10;
    const std::vector<Operation> operations = {
        {"flip horizontal",
         [](const TwDIB& s, TwDIB* t) { return TwTool::Flip(&s, t, true, false); },
         [](const TwDIB& s, TwDIB* t) { return ReferenceTool::Flip(&s, t, true, false); }, true},
        {"flip vertical", [](const TwDIB& s, TwDIB* t) { return TwTool::Flip(&s, t, false, true); },
         [](const TwDIB& s, TwDIB* t) { return ReferenceTool::Flip(&s, t, false, true); }, true},
        {"rotate 30", [](const TwDIB& s, TwDIB* t) { return TwTool::Rotate(&s, t, true, 30); },
         [](const TwDIB& s, TwDIB* t) { return ReferenceTool::Rotate(&s, t, true, 30); }, false},
        {"rotate 90", [](const TwDIB& s, TwDIB* t) { return TwTool::Rotate(&s, t, true, 90); },
         [](const TwDIB& s, TwDIB* t) { return ReferenceTool::Rotate(&s, t, true, 90); }, false},
        {"cut 10% each side",
         [=](const TwDIB& s, TwDIB* t) { return TwTool::Cut(&s, t, cutX, cutY, cutX, cutY); },
         [=](const TwDIB& s, TwDIB* t) {
             return ReferenceTool::Cut(&s, t, cutX, cutY, cutX, cutY);
         },
         true},
        {"resize 50%",
         [=](const TwDIB& s, TwDIB* t) { return TwTool::Resize(&s, t, W / 2, H / 2); },
         [=](const TwDIB& s, TwDIB* t) { return ReferenceTool::Resize(&s, t, W / 2, H / 2); },
         false},
        {"rotate 30 + 50%",
         [](const TwDIB& s, TwDIB* t) {
             // The fast chain asks RotateCutResize for the rotated size halved, with no cut, in
             // one call. The reference chain rotates into an intermediate image and then halves
             // that. The byte comparison below therefore requires both chains to give identical
             // images.
             int w = 0, h = 0;
             TwTool::RotatedSize(s.Width(), s.Height(), true, 30, &w, &h);
             return TwTool::RotateCutResize(&s, t, true, 30, 0, 0, 0, 0, w / 2, h / 2);
         },
         [](const TwDIB& s, TwDIB* t) {
             TwDIB turned;
             return ReferenceTool::Rotate(&s, &turned, true, 30) &&
                    ReferenceTool::Resize(&turned, t, turned.Width() / 2, turned.Height() / 2);
         },
         false},
        {"smooth 50%",
         [=](const TwDIB& s, TwDIB* t) { return TwTool::ResizeSmooth(&s, t, W / 2, H / 2); },
         [=](const TwDIB& s, TwDIB* t) { return ReferenceTool::ResizeSmooth(&s, t, W / 2, H / 2); },
         false},
        {"smooth 10%",
         [=](const TwDIB& s, TwDIB* t) { return TwTool::ResizeSmooth(&s, t, W / 10, H / 10); },
         [=](const TwDIB& s, TwDIB* t) {
             return ReferenceTool::ResizeSmooth(&s, t, W / 10, H / 10);
         },
         false},
        {"resize 150%",
         [=](const TwDIB& s, TwDIB* t) { return TwTool::Resize(&s, t, W * 3 / 2, H * 3 / 2); },
         [=](const TwDIB& s, TwDIB* t) {
             return ReferenceTool::Resize(&s, t, W * 3 / 2, H * 3 / 2);
         },
         false},
    };

    std::printf("%-18s %10s %10s %10s %10s %8s %10s %9s %10s %9s\n", "operation", "ref ms",
                "1 thr ms", "all ms", "ns/px all", "x ref", "memcpy ms", "x memcpy", "fresh ms",
                "x fresh");
    // QUILLMAR_BENCH_ONLY=NAME measures one operation alone (for a profiler).
    const char* only = std::getenv("QUILLMAR_BENCH_ONLY");
    for (const Operation& op : operations) {
        if (only != nullptr && std::string(only) != op.name) {
            continue;
        }
        TwDIB target;
        // One thread first, then every thread. The same target is reused, and the last fast result
        // left in it is what the reference is compared against.
        RowParallel::SetThreadCount(1);
        const double one = MedianMilliseconds(5, [&] { op.fast(photo, &target); });
        RowParallel::SetThreadCount(allThreads);
        const double all = MedianMilliseconds(5, [&] { op.fast(photo, &target); });
        // Output pixels, so ns/px is per written pixel: resize 50% of 24 megapixels counts 6
        // megapixels.
        const double pixels = double(target.Width()) * target.Height();
        double reference = 0;
        if (withReference) {
            TwDIB expected;
            // The reference form is timed over a single run.
            reference = MedianMilliseconds(1, [&] { op.reference(photo, &expected); });
            // Any difference in size or bytes stops the whole benchmark with exit code 1, and the
            // operations after it are not measured.
            if (expected.BlockSize() != target.BlockSize() ||
                std::memcmp(expected.Block(), target.Block(), target.BlockSize()) != 0) {
                std::printf("MISMATCH in %s\n", op.name);
                return 1;
            }
        }
        // Two baselines: a memcpy of the same bytes into memory touched before, and one into
        // a freshly created image, which is what every operation writes into.
        double copy = 0;
        double fresh = 0;
        if (op.compareWithMemcpy) {
            // The baselines copy as many bytes as the target holds, which for the cut is less than
            // the source.
            const size_t bytes = size_t(target.Height()) * target.RowStride();
            std::vector<uint8_t> warm(bytes);
            // The vector constructor zero-fills warm, so its pages are already touched when the
            // timed copies start.
            copy = MedianMilliseconds(5, [&] { std::memcpy(warm.data(), photo.Bits(), bytes); });
            // A new image is created inside each timed run, so this baseline includes the cost of
            // creating and first touching the target.
            fresh = MedianMilliseconds(5, [&] {
                TwDIB block;
                block.Create(target.Width(), target.Height(), 24);
                std::memcpy(block.Bits(), photo.Bits(), bytes);
            });
        }
        // "x ref" is reference time over all-thread time, so above 1 means the fast form is
        // quicker. The memcpy ratios are operation time over copy time. Columns whose baseline was
        // not measured print 0.
        std::printf("%-18s %10.1f %10.1f %10.1f %10.2f %8.2f %10.1f %9.2f %10.1f %9.2f\n", op.name,
                    reference, one, all, all * 1e6 / pixels, withReference ? reference / all : 0.0,
                    copy, copy > 0 ? all / copy : 0.0, fresh, fresh > 0 ? all / fresh : 0.0);
    }
    return 0;
}
