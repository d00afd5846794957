// Load and save of a 24-megapixel JPEG and a 12-megapixel PNG through the image codec,
// beside a bare TurboJPEG decode and encode of the same file (file reading and writing
// included on both sides).
#include "BenchTimer.h"
#include "image/ImageCodec.h"
#include "image/TwDIB.h"

#include <cstdio>
#include <string>
#include <turbojpeg.h>
#include <vector>

namespace {

// Reads a file the plain way: its size, one buffer, one fread.
std::vector<unsigned char> ReadAll(const std::string& path) {
    std::vector<unsigned char> bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened gives an empty vector rather than an error.
    if (file == nullptr) {
        return bytes;
    }
    // The size comes from seeking to the end, and the buffer is then trimmed to what fread
    // returned, so a short read leaves no trailing zero bytes.
    std::fseek(file, 0, SEEK_END);
    bytes.resize(size_t(std::ftell(file)));
    std::fseek(file, 0, SEEK_SET);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    return bytes;
}

void Report(const char* what, double ms, double megapixels) {
    // The per-megapixel figure lets pictures of different sizes be compared: 120 ms on 24 MP
    // prints 5.00 ms/MP.
    std::printf("%-34s %9.1f ms %8.2f ms/MP\n", what, ms, ms / megapixels);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PHOTO.jpg PHOTO.png OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string jpeg = argv[1];
    const std::string png = argv[2];
    const std::string out = argv[3];
    const int runs = 5;

    // This first load also fixes the width, height and row stride that the bare TurboJPEG buffer
    // and calls below reuse.
    TwDIB image;
    if (!LoadImageFile(jpeg, &image)) {
        std::fprintf(stderr, "cannot load %s\n", jpeg.c_str());
        return 1;
    }
    const double mp = image.Width() * double(image.Height()) / 1e6;
    std::printf("JPEG %dx%d (%.1f MP), median of %d runs\n", image.Width(), image.Height(), mp,
                runs);
    // Each timed load overwrites the same image, which still holds the JPEG's pixels when the save
    // timing encodes it.
    const double ourLoad = MedianMilliseconds(runs, [&] { LoadImageFile(jpeg, &image); });
    const double ourSave =
        MedianMilliseconds(runs, [&] { SaveImageFile(&image, out + "/bench-out.jpg"); });

    // The bare TurboJPEG pair: read the file, decode into one buffer; encode and write.
    std::vector<unsigned char> pixels(size_t(image.RowStride()) * image.Height());
    // Both handles are made outside the timed lambdas, so their setup is not counted, and they are
    // destroyed only after both timings have used them.
    tjhandle decoder = tjInitDecompress();
    tjhandle encoder = tjInitCompress();
    const double bareLoad = MedianMilliseconds(runs, [&] {
        const std::vector<unsigned char> bytes = ReadAll(jpeg);
        // TJPF_BGR with TJFLAG_BOTTOMUP writes three-byte BGR pixels with the last picture row
        // first, each row RowStride() bytes after the one before.
        tjDecompress2(decoder, bytes.data(), bytes.size(), pixels.data(), image.Width(),
                      image.RowStride(), image.Height(), TJPF_BGR, TJFLAG_BOTTOMUP);
    });
    const double bareSave = MedianMilliseconds(runs, [&] {
        unsigned char* encoded = nullptr;
        unsigned long size = 0;
        // This encodes whatever the last timed decode left in pixels, so bareLoad must run first;
        // TurboJPEG allocates the output, which tjFree releases on each run.
        tjCompress2(encoder, pixels.data(), image.Width(), image.RowStride(), image.Height(),
                    TJPF_BGR, &encoded, &size, TJSAMP_420, 75, TJFLAG_BOTTOMUP);
        FILE* file = std::fopen((out + "/bench-bare.jpg").c_str(), "wb");
        std::fwrite(encoded, 1, size, file);
        std::fclose(file);
        tjFree(encoded);
    });
    tjDestroy(decoder);
    tjDestroy(encoder);
    Report("JPEG load (LoadImageFile)", ourLoad, mp);
    Report("JPEG load (bare TurboJPEG)", bareLoad, mp);
    Report("JPEG save (SaveImageFile)", ourSave, mp);
    Report("JPEG save (bare TurboJPEG)", bareSave, mp);
    // Below 1.0, the codec's load and save together take less time than the bare pair.
    std::printf("JPEG load + save ratio ours / bare: %.3f\n",
                (ourLoad + ourSave) / (bareLoad + bareSave));

    // The same TwDIB is reused: the PNG replaces the JPEG pixels, so its megapixels are computed
    // afresh.
    if (!LoadImageFile(png, &image)) {
        std::fprintf(stderr, "cannot load %s\n", png.c_str());
        return 1;
    }
    const double pngMp = image.Width() * double(image.Height()) / 1e6;
    std::printf("PNG %dx%d (%.1f MP), median of 3 runs\n", image.Width(), image.Height(), pngMp);
    Report("PNG load", MedianMilliseconds(3, [&] { LoadImageFile(png, &image); }), pngMp);
    Report("PNG save",
           MedianMilliseconds(3, [&] { SaveImageFile(&image, out + "/bench-out.png"); }), pngMp);
    // Only the three outputs are deleted; the input photos stay.
    std::remove((out + "/bench-out.jpg").c_str());
    std::remove((out + "/bench-bare.jpg").c_str());
    std::remove((out + "/bench-out.png").c_str());
    return 0;
}
