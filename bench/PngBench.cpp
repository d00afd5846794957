// Saving a 12-megapixel photograph as PNG: our encoder on one and on all threads, the
// encoder we had before (libpng with its default filtering and compression, one thread),
// and the vips command line, with every file's size and the ratios.
//
// Usage: png_bench PHOTO.png OUTPUT_FOLDER [RUNS]
// vips is timed twice: `vips copy photo.png out.png` as people run it (decoding included),
// and from vips' own uncompressed format, which is close to its save time alone. Each line
// gives the median wall time and the median processor time (all threads, or the vips
// process): where others share the machine, the processor time is the steadier figure.
#include "image/ImageCodec.h"
#include "image/RowParallel.h"
#include "image/TwDIB.h"
#include "image/codecs/ByteBuffer.h"
#include "image/codecs/Encoders.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <png.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

// The encoder as it was: libpng's defaults (all five filters with its heuristic, zlib
// level 6, Z_FILTERED) on one thread.
void AppendToVector(png_structp png, png_bytep data, size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}
void FlushNothing(png_structp) {}

bool EncodeWithLibpngDefaults(const TwDIB& image, std::vector<uint8_t>* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    out->clear();
    png_set_write_fn(png, out, AppendToVector, FlushNothing);
    const int width = image.Width();
    const int height = image.Height();
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, image.Row(height - 1 - y));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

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

// Medians of wall time and of processor time. On a machine that others share, the wall
// time says little; the processor time, spread over the cores, is what a quiet machine
// would give.
struct Timing {
    double wallMs;
    double cpuMs;
};

Timing Measure(int runs, int who, const std::function<void()>& work) {
    std::vector<double> walls, cpus;
    for (int n = 0; n < runs; ++n) {
        const double cpuStart = CpuMilliseconds(who);
        const auto start = std::chrono::steady_clock::now();
        work();
        walls.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        cpus.push_back(CpuMilliseconds(who) - cpuStart);
    }
    std::sort(walls.begin(), walls.end());
    std::sort(cpus.begin(), cpus.end());
    return {walls[walls.size() / 2], cpus[cpus.size() / 2]};
}

Timing MeasureCommand(int runs, const std::string& command, bool* failed) {
    return Measure(runs, RUSAGE_CHILDREN, [&] {
        if (std::system(command.c_str()) != 0) {
            *failed = true;
        }
    });
}

void Row(const char* what, Timing t, long long bytes, Timing ref, long long refBytes) {
    std::printf("%-40s %8.0f %8.0f %11lld   x%5.2f  x%5.2f  x%5.3f\n", what, t.wallMs, t.cpuMs,
                bytes, t.wallMs / ref.wallMs, t.cpuMs / ref.cpuMs,
                double(bytes) / double(refBytes));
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

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PHOTO.png OUTPUT_FOLDER [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string input = argv[1];
    const std::string folder = argv[2];
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    TwDIB image;
    if (!LoadImageFile(input, &image)) {
        std::fprintf(stderr, "cannot load %s\n", input.c_str());
        return 1;
    }
    std::printf("PNG save of %s, %dx%d, median of %d runs, load average %.2f at start\n",
                input.c_str(), image.Width(), image.Height(), runs, LoadAverage());

    // Before: libpng's defaults, in memory.
    std::vector<uint8_t> before;
    const Timing beforeTime =
        Measure(runs, RUSAGE_SELF, [&] { EncodeWithLibpngDefaults(image, &before); });
    const long long beforeBytes = (long long)before.size();

    // Ours, in memory, on one thread and on all.
    ByteBuffer ours;
    const int threads = RowParallel::ThreadCount();
    RowParallel::SetThreadCount(1);
    const Timing oneTime = Measure(runs, RUSAGE_SELF, [&] { EncodePng(image, &ours); });
    std::vector<uint8_t> oneThread(ours.Data(), ours.Data() + ours.Size());
    RowParallel::SetThreadCount(threads);
    const Timing allTime = Measure(runs, RUSAGE_SELF, [&] { EncodePng(image, &ours); });
    const long long oursBytes = (long long)ours.Size();
    const bool sameBytes = oneThread.size() == ours.Size() &&
                           std::equal(oneThread.begin(), oneThread.end(), ours.Data());

    // Ours, the whole save: encoding, writing and flushing the file to disk.
    const std::string oursPath = folder + "/png-bench-ours.png";
    const Timing saveTime = Measure(runs, RUSAGE_SELF, [&] { SaveImageFile(&image, oursPath); });
    TwDIB reloaded;
    const bool exact =
        LoadImageFile(oursPath, &reloaded) && reloaded.BlockSize() == image.BlockSize() &&
        std::equal(image.Block(), image.Block() + image.BlockSize(), reloaded.Block());

    // vips, as people run it, and from its own format.
    const std::string vipsOut = folder + "/png-bench-vips.png";
    const std::string vipsNative = folder + "/png-bench-input.v";
    bool vipsFailed = false;
    const Timing vipsTime = MeasureCommand(
        runs, "vips copy '" + input + "' '" + vipsOut + "' >/dev/null 2>&1", &vipsFailed);
    const long long vipsBytes = FileSize(vipsOut);
    bool nativeFailed =
        std::system(("vips copy '" + input + "' '" + vipsNative + "' >/dev/null 2>&1").c_str()) !=
        0;
    const Timing vipsSaveTime = MeasureCommand(
        runs, "vips copy '" + vipsNative + "' '" + vipsOut + "' >/dev/null 2>&1", &nativeFailed);

    std::printf("%-40s %8s %8s %11s   %s\n", "", "wall ms", "cpu ms", "file B",
                "ratios to libpng defaults: wall, cpu, size");
    Row("before: libpng defaults, 1 thread", beforeTime, beforeBytes, beforeTime, beforeBytes);
    Row("ours: encode, 1 thread", oneTime, (long long)oneThread.size(), beforeTime, beforeBytes);
    char label[64];
    std::snprintf(label, sizeof label, "ours: encode, %d threads", threads);
    Row(label, allTime, oursBytes, beforeTime, beforeBytes);
    Row("ours: SaveImageFile (written, flushed)", saveTime, FileSize(oursPath), beforeTime,
        beforeBytes);
    if (vipsFailed || vipsBytes < 0) {
        std::printf("vips: not run (is libvips-tools installed?)\n");
    } else {
        Row("vips copy photo.png out.png", vipsTime, vipsBytes, beforeTime, beforeBytes);
        if (!nativeFailed) {
            Row("vips copy photo.v out.png", vipsSaveTime, vipsBytes, beforeTime, beforeBytes);
        }
        std::printf("ours (SaveImageFile) / vips copy: wall %.2f, cpu %.2f (target <= 0.60); "
                    "size %.3f (target <= 0.60)\n",
                    saveTime.wallMs / vipsTime.wallMs, saveTime.cpuMs / vipsTime.cpuMs,
                    double(oursBytes) / double(vipsBytes));
        if (!nativeFailed) {
            std::printf("ours (SaveImageFile) / vips from .v: wall %.2f, cpu %.2f\n",
                        saveTime.wallMs / vipsSaveTime.wallMs, saveTime.cpuMs / vipsSaveTime.cpuMs);
        }
    }
    std::printf("speed-up over before: wall %.2f, cpu %.2f (target >= 3); size vs before: "
                "%+.1f %% (target <= +5 %%)\n",
                beforeTime.wallMs / saveTime.wallMs, beforeTime.cpuMs / saveTime.cpuMs,
                100.0 * (double(oursBytes) / double(beforeBytes) - 1));
    std::printf("1 and %d threads give the same bytes: %s; reloads exactly: %s\n", threads,
                sameBytes ? "yes" : "NO", exact ? "yes" : "NO");
    std::printf("load average at end %.2f\n", LoadAverage());
    std::remove(oursPath.c_str());
    std::remove(vipsOut.c_str());
    std::remove(vipsNative.c_str());
    return sameBytes && exact ? 0 : 1;
}
