// Planning a batch of 200 copies of a 24-megapixel JPEG (bench/data/photo-6000x4000.jpg,
// bench/prepare-inputs.sh) where the plan must know each picture's size or date: "Only
// shrink" to a long edge of 1920 pixels (the resize alone decides whether a file is copied)
// and a name pattern with {width}x{height}_{date}. Beside it, in the same run, what reading
// each picture by its smallest decode (1/8) costs: how the plan read them before it read
// their headers. Prints the medians in milliseconds.
//
// Usage: plan_bench [PHOTO] [COPIES] [RUNS]
#include "BenchTimer.h"
#include "image/ImageCodec.h"
#include "image/TwDIB.h"
#include "processing/FilePlan.h"
#include "settings/ProcessingSettings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> Copies(const std::string& photo, const std::filesystem::path& folder,
                                int copies) {
    std::vector<std::string> sources;
    for (int i = 0; i < copies; ++i) {
        const std::filesystem::path path = folder / ("photo-" + std::to_string(i) + ".jpg");
        std::filesystem::copy_file(photo, path);
        sources.push_back(path.string());
    }
    return sources;
}

void PlanOnce(const std::vector<std::string>& sources, const ProcessingSettings& settings) {
    const RunPlan plan = PlanRun(sources, {}, settings);
    if (plan.files.size() != sources.size()) {
        std::abort();
    }
}

void DecodeEachSmallest(const std::vector<std::string>& sources) {
    for (const std::string& source : sources) {
        TwDIB picture;
        LoadReduction reduction;
        reduction.smallestWanted = [](int, int, int* w, int* h) {
            *w = 1;
            *h = 1;
            return true;
        };
        if (!LoadImageFile(source, &picture, nullptr, nullptr, &reduction)) {
            std::abort();
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string photo = argc > 1 ? argv[1] : "bench/data/photo-6000x4000.jpg";
    const int copies = argc > 2 ? std::atoi(argv[2]) : 200;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    if (!std::filesystem::exists(photo)) {
        std::fprintf(stderr, "%s is missing: run bench/prepare-inputs.sh\n", photo.c_str());
        return 1;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("quillmar-plan-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "out");
    const std::vector<std::string> sources = Copies(photo, folder, copies);

    ProcessingSettings shrink;
    shrink.overwriteOriginal = 0;
    shrink.exportFolder = (folder / "out").string();
    shrink.resizeMode = 1;
    shrink.resizeWidthValue = 1920;
    shrink.resizeShrinkOnly = 1;
    ProcessingSettings named = shrink;
    named.exportNamePattern = "{name}_{width}x{height}_{date}";

    double load[3] = {0, 0, 0};
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3) {
            load[0] = 0;
        }
        std::fclose(file);
    }
    const double onlyShrink = MedianMilliseconds(runs, [&] { PlanOnce(sources, shrink); });
    const double pattern = MedianMilliseconds(runs, [&] { PlanOnce(sources, named); });
    const double decoding = MedianMilliseconds(runs, [&] { DecodeEachSmallest(sources); });
    std::printf("planning %d copies of %s, load at start %.2f\n", copies, photo.c_str(), load[0]);
    std::printf("  plan, only shrink to 1920:             %9.1f ms\n", onlyShrink);
    std::printf("  plan, {width}x{height}_{date} names:   %9.1f ms\n", pattern);
    std::printf("  reference, each file decoded at 1/8:   %9.1f ms\n", decoding);
    std::filesystem::remove_all(folder);
    return 0;
}
