// PNG saving against vips' PNG save (its defaults: zlib level 6, no row filter), in the same
// run, on four pictures: a 12-megapixel photograph, and three made here: gradients with grain,
// a smooth one of gradients and a zone plate, and a drawing as on a screen. Ours is the whole save
// (SaveImageFile: encoding, writing and flushing the file); vips' is `vips copy picture.v
// out.png` from its own uncompressed format, process start included (printed apart), and for
// the photograph also `vips copy photo.jpg out.png` as people run it, decoding included.
//
// Usage: png_bench PHOTO OUTPUT_FOLDER [RUNS]
//
// Ours and vips take turns, run after run, so that a change in the machine's load falls on
// both; each line gives the median wall time and the median processor time (all threads, or
// the vips process). Where others share the machine, the processor time is the steadier
// figure. The ratios are ours / vips' save from .v: below 1.0 we are faster or smaller.
#include "SyntheticPictures.h"
#include "image/ImageCodec.h"
#include "image/RowParallel.h"
#include "image/SaveOptions.h"
#include "image/TwDIB.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

long long FileSize(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (long long)st.st_size : -1;
}

// Processor time of this process (all its threads) or of its waited-for children, in ms.
double CpuMilliseconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Timing {
    double wallMs = 0;
    double cpuMs = 0;
};

// Runs that are measured in turns with others: each call adds one run.
class Samples {
public:
    void Run(int who, const std::function<bool()>& work) {
        const double cpuStart = CpuMilliseconds(who);
        const auto start = std::chrono::steady_clock::now();
        if (!work()) {
            failed = true;
        }
        walls.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        cpus.push_back(CpuMilliseconds(who) - cpuStart);
    }
    Timing Median() const {
        std::vector<double> w = walls, c = cpus;
        std::sort(w.begin(), w.end());
        std::sort(c.begin(), c.end());
        return w.empty() ? Timing{} : Timing{w[w.size() / 2], c[c.size() / 2]};
    }
    bool failed = false;

private:
    std::vector<double> walls, cpus;
};

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool Shell(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// A binary PPM of the picture, which vips reads: its input has our pixels exactly.
bool WritePpm(const TwDIB& image, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    std::fprintf(file, "P6\n%d %d\n255\n", image.Width(), image.Height());
    std::vector<uint8_t> rgb(size_t(image.Width()) * 3);
    bool ok = true;
    for (int y = image.Height() - 1; y >= 0 && ok; --y) {
        const uint8_t* bgr = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            rgb[3 * size_t(x)] = bgr[3 * x + 2];
            rgb[3 * size_t(x) + 1] = bgr[3 * x + 1];
            rgb[3 * size_t(x) + 2] = bgr[3 * x];
        }
        ok = std::fwrite(rgb.data(), 1, rgb.size(), file) == rgb.size();
    }
    return std::fclose(file) == 0 && ok;
}

double LoadAverage() {
    double load = -1;
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1) {
            load = -1;
        }
        std::fclose(file);
    }
    return load;
}

SaveOptions AtLevel(int level) {
    SaveOptions options;
    options.pngCompressionLevel = level;
    return options;
}

struct Line {
    std::string what;
    Timing time;
    long long bytes;
};

struct Outcome {
    std::string name;
    Timing ours;
    long long oursBytes = 0;
    Timing vips;
    long long vipsBytes = 0;
    bool sameBytes = false;
    bool exact = false;
    bool failed = false;
};

void Print(const Line& line, const Line& reference) {
    std::printf("  %-34s %8.0f %8.0f %11lld   %5.2f %5.2f %6.3f\n", line.what.c_str(),
                line.time.wallMs, line.time.cpuMs, line.bytes,
                line.time.wallMs / reference.time.wallMs, line.time.cpuMs / reference.time.cpuMs,
                double(line.bytes) / double(reference.bytes));
}

// One picture: ours at the default level on all threads and vips' save, in turns; then ours
// on one thread (the same bytes?), at the fast and at the smallest level.
Outcome Measure(const std::string& name, const TwDIB& picture, const std::string& jpegSource,
                const std::string& folder, int runs) {
    Outcome outcome;
    outcome.name = name;
    const std::string ppm = folder + "/png-bench-" + name + ".ppm";
    const std::string native = folder + "/png-bench-" + name + ".v";
    const std::string ours = folder + "/png-bench-ours.png";
    const std::string vipsOut = folder + "/png-bench-vips.png";
    if (!WritePpm(picture, ppm) || !Shell("vips copy '" + ppm + "' '" + native + "'")) {
        std::printf("%s: cannot prepare vips' input (is libvips-tools installed?)\n", name.c_str());
        outcome.failed = true;
        return outcome;
    }
    std::remove(ppm.c_str());

    Samples oursDefault, vipsSave, vipsFromJpeg, oursFast;
    for (int run = 0; run < runs; ++run) {
        oursDefault.Run(RUSAGE_SELF, [&] { return SaveImageFile(&picture, ours); });
        vipsSave.Run(RUSAGE_CHILDREN,
                     [&] { return Shell("vips copy '" + native + "' '" + vipsOut + "'"); });
        if (!jpegSource.empty()) {
            vipsFromJpeg.Run(RUSAGE_CHILDREN, [&] {
                return Shell("vips copy '" + jpegSource + "' '" + vipsOut + "'");
            });
        }
        oursFast.Run(RUSAGE_SELF, [&] {
            return SaveImageFile(&picture, ours + ".fast.png", nullptr, nullptr, AtLevel(1));
        });
    }
    const long long oursBytes = FileSize(ours);
    const long long vipsBytes = FileSize(vipsOut);
    const std::vector<uint8_t> allThreads = FileBytes(ours);
    TwDIB reloaded;
    outcome.exact =
        LoadImageFile(ours, &reloaded) && reloaded.BlockSize() == picture.BlockSize() &&
        std::equal(picture.Block(), picture.Block() + picture.BlockSize(), reloaded.Block());

    const int threads = RowParallel::ThreadCount();
    Samples oneThread, smallest;
    RowParallel::SetThreadCount(1);
    oneThread.Run(RUSAGE_SELF, [&] { return SaveImageFile(&picture, ours); });
    RowParallel::SetThreadCount(threads);
    outcome.sameBytes = FileBytes(ours) == allThreads;
    smallest.Run(RUSAGE_SELF, [&] {
        return SaveImageFile(&picture, ours + ".smallest.png", nullptr, nullptr, AtLevel(9));
    });

    const Line reference{"vips copy " + name + ".v out.png", vipsSave.Median(), vipsBytes};
    std::printf("%s, %d x %d\n", name.c_str(), picture.Width(), picture.Height());
    Print(
        {"ours, default, " + std::to_string(threads) + " threads", oursDefault.Median(), oursBytes},
        reference);
    Print({"ours, default, 1 thread (1 run)", oneThread.Median(), FileSize(ours)}, reference);
    Print({"ours, fast", oursFast.Median(), FileSize(ours + ".fast.png")}, reference);
    Print({"ours, smallest (1 run)", smallest.Median(), FileSize(ours + ".smallest.png")},
          reference);
    Print(reference, reference);
    if (!jpegSource.empty()) {
        Print({"vips copy photo.jpg out.png", vipsFromJpeg.Median(), vipsBytes}, reference);
    }
    outcome.ours = oursDefault.Median();
    outcome.oursBytes = oursBytes;
    outcome.vips = reference.time;
    outcome.vipsBytes = vipsBytes;
    outcome.failed = oursDefault.failed || vipsSave.failed || oursFast.failed || oneThread.failed ||
                     smallest.failed || vipsFromJpeg.failed;
    for (const std::string& path :
         {ours, ours + ".fast.png", ours + ".smallest.png", vipsOut, native}) {
        std::remove(path.c_str());
    }
    return outcome;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PHOTO OUTPUT_FOLDER [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string photoPath = argv[1];
    const std::string folder = argv[2];
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    TwDIB photo;
    if (!LoadImageFile(photoPath, &photo)) {
        std::fprintf(stderr, "cannot load %s\n", photoPath.c_str());
        return 1;
    }
    TwDIB grainy, smooth, drawing;
    MakeGrainyPicture(&grainy, 4000, 3000);
    MakeSmoothPicture(&smooth, 4000, 3000);
    MakeDrawingPicture(&drawing, 4000, 3000);
    const bool jpeg =
        photoPath.size() > 4 && (photoPath.ends_with(".jpg") || photoPath.ends_with(".jpeg") ||
                                 photoPath.ends_with(".JPG"));

    std::printf("PNG save; medians of %d runs, ours and vips in turns; %d threads; load average "
                "%.2f at start\n",
                runs, RowParallel::ThreadCount(), LoadAverage());
    std::printf("  %-34s %8s %8s %11s   %5s %5s %6s   (ours / vips' save from .v)\n", "", "wall ms",
                "cpu ms", "file B", "wall", "cpu", "size");
    std::vector<Outcome> outcomes;
    outcomes.push_back(Measure("photo", photo, jpeg ? photoPath : "", folder, runs));
    outcomes.push_back(Measure("grainy", grainy, "", folder, runs));
    outcomes.push_back(Measure("smooth", smooth, "", folder, runs));
    outcomes.push_back(Measure("drawing", drawing, "", folder, runs));

    // What every vips figure holds besides the save: starting and ending the process.
    TwDIB tiny;
    MakeSmoothPicture(&tiny, 16, 16);
    const std::string tinyPpm = folder + "/png-bench-tiny.ppm";
    Samples start;
    if (WritePpm(tiny, tinyPpm)) {
        for (int run = 0; run < runs; ++run) {
            start.Run(RUSAGE_CHILDREN, [&] {
                return Shell("vips copy '" + tinyPpm + "' '" + folder + "/png-bench-tiny.png'");
            });
        }
    }
    std::remove(tinyPpm.c_str());
    std::remove((folder + "/png-bench-tiny.png").c_str());

    bool ok = true;
    std::printf("\ndefault level against vips (targets: wall <= 1.00 on each picture; size <= "
                "0.60 on the photo):\n");
    for (const Outcome& o : outcomes) {
        if (o.failed) {
            std::printf("  %-7s FAILED\n", o.name.c_str());
            ok = false;
            continue;
        }
        std::printf("  %-7s wall %.2f  cpu %.2f  size %.3f   same bytes on 1 thread: %s; "
                    "reloads exactly: %s\n",
                    o.name.c_str(), o.ours.wallMs / o.vips.wallMs, o.ours.cpuMs / o.vips.cpuMs,
                    double(o.oursBytes) / double(o.vipsBytes), o.sameBytes ? "yes" : "NO",
                    o.exact ? "yes" : "NO");
        ok = ok && o.sameBytes && o.exact;
    }
    std::printf("vips' process start and exit (in each vips figure): wall %.0f ms, cpu %.0f ms\n",
                start.Median().wallMs, start.Median().cpuMs);
    std::printf("load average at end %.2f\n", LoadAverage());
    return ok ? 0 : 1;
}
