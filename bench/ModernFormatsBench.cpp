// Decoding and encoding a 12-megapixel photo in WebP, AVIF and HEIC, ours against
// `vips copy` doing the same work through the same libraries, with the file sizes.
//
// Usage: modern_formats_bench [PHOTO] [RUNS]. PHOTO is any picture we read (a camera JPEG
// is best: the encoders' times depend on the content); without one a 4000 x 3000 picture
// of smooth gradients, edges and grain is made. vips reads its input from its own
// uncompressed format (.v), so its figures are the codec's and a process start.
//
// Ratios are ours / vips: below 1.0 we are faster. vips' decoding figures include writing
// the picture into its own format and starting the process (about 0.1 s here).
#include "BenchTimer.h"
#include "SyntheticPictures.h"
#include "image/ImageCodec.h"
#include "image/SaveOptions.h"
#include "image/TwDIB.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

double Seconds(double milliseconds) {
    return milliseconds / 1000.0;
}

double RunVips(int runs, const std::string& command) {
    return MedianMilliseconds(runs, [&] {
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "failed: %s\n", command.c_str());
        }
    });
}

uintmax_t SizeOf(const std::string& path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

void Line(const char* what, double ours, double vips, uintmax_t ourSize, uintmax_t vipsSize) {
    std::printf("%-28s ours %7.3f s  vips %7.3f s  ratio %.2f", what, Seconds(ours), Seconds(vips),
                vips > 0 ? ours / vips : 0.0);
    if (ourSize != 0 || vipsSize != 0) {
        std::printf("   size ours %8ju  vips %8ju  ratio %.2f", ourSize, vipsSize,
                    vipsSize > 0 ? double(ourSize) / double(vipsSize) : 0.0);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("quillmar-formats-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto file = [&](const std::string& name) { return (folder / name).string(); };

    TwDIB photo;
    if (argc > 1 && argv[1][0] != '\0') { // "" for the made picture with a RUNS count
        if (!LoadImageFile(argv[1], &photo)) {
            std::fprintf(stderr, "cannot read %s\n", argv[1]);
            return 1;
        }
    } else {
        MakeGrainyPicture(&photo, 4000, 3000);
    }
    std::printf("%d x %d (%.1f MP), %u cores, median of %d runs\n", photo.Width(), photo.Height(),
                photo.Width() * double(photo.Height()) / 1e6, std::thread::hardware_concurrency(),
                runs);
    // vips' input: the same pixels, in its own format, made once.
    if (!SaveImageFile(&photo, file("source.png"), nullptr, nullptr,
                       [] {
                           SaveOptions fast;
                           fast.pngCompressionLevel = 1;
                           return fast;
                       }()) ||
        std::system(("vips copy " + file("source.png") + " " + file("source.v")).c_str()) != 0) {
        std::fprintf(stderr, "cannot prepare the vips input (is vips installed?)\n");
        return 1;
    }
    const SaveOptions defaults;

    // WebP at the default quality 80 (vips: the same quality, libwebp's default effort 4).
    const double webpEncode =
        MedianMilliseconds(runs, [&] { SaveImageFile(&photo, file("ours.webp")); });
    const double vipsWebpEncode =
        RunVips(runs, "vips copy " + file("source.v") + " " + file("vips.webp") +
                          "[Q=" + std::to_string(defaults.webpQuality) + ",effort=4]");
    Line("WebP encode (q80)", webpEncode, vipsWebpEncode, SizeOf(file("ours.webp")),
         SizeOf(file("vips.webp")));
    SaveOptions lossless;
    lossless.webpLossless = true;
    const double webpLossless = MedianMilliseconds(
        runs, [&] { SaveImageFile(&photo, file("lossless.webp"), nullptr, nullptr, lossless); });
    const double vipsWebpLossless =
        RunVips(runs, "vips copy " + file("source.v") + " " + file("vips-lossless.webp") +
                          "[lossless,effort=6]");
    Line("WebP encode (lossless)", webpLossless, vipsWebpLossless, SizeOf(file("lossless.webp")),
         SizeOf(file("vips-lossless.webp")));
    TwDIB decoded;
    const double webpDecode =
        MedianMilliseconds(runs, [&] { LoadImageFile(file("vips.webp"), &decoded); });
    const double vipsWebpDecode =
        RunVips(runs, "vips copy " + file("vips.webp") + " " + file("out.v"));
    Line("WebP decode", webpDecode, vipsWebpDecode, 0, 0);

    // AVIF at the default quality 60 and our speed (vips' effort is 9 - speed).
    const double avifEncode =
        MedianMilliseconds(runs, [&] { SaveImageFile(&photo, file("ours.avif")); });
    const double vipsAvifEncode = RunVips(
        runs, "vips copy " + file("source.v") + " " + file("vips.avif") +
                  "[Q=" + std::to_string(defaults.avifQuality) +
                  ",compression=av1,effort=" + std::to_string(9 - defaults.avifSpeed) + "]");
    Line("AVIF encode (q60)", avifEncode, vipsAvifEncode, SizeOf(file("ours.avif")),
         SizeOf(file("vips.avif")));
    const double avifDecode =
        MedianMilliseconds(runs, [&] { LoadImageFile(file("vips.avif"), &decoded); });
    const double vipsAvifDecode =
        RunVips(runs, "vips copy " + file("vips.avif") + " " + file("out.v"));
    Line("AVIF decode", avifDecode, vipsAvifDecode, 0, 0);

    // HEIC is read only: vips writes the file both decode.
    if (std::system(
            ("vips copy " + file("source.v") + " " + file("photo.heic") + "[Q=50,compression=hevc]")
                .c_str()) == 0) {
        const double heicDecode =
            MedianMilliseconds(runs, [&] { LoadImageFile(file("photo.heic"), &decoded); });
        const double vipsHeicDecode =
            RunVips(runs, "vips copy " + file("photo.heic") + " " + file("out.v"));
        std::printf("HEIC file of %ju bytes (vips, quality 50)\n", SizeOf(file("photo.heic")));
        Line("HEIC decode", heicDecode, vipsHeicDecode, 0, 0);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
