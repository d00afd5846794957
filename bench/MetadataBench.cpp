// What a photo's metadata and orientation cost on a 24-megapixel JPEG: reading the metadata
// at load, placing it into the encoded result at save, and a quarter turn of the picture,
// each beside the whole load or save it belongs to, and beside vips turning the same photo
// upright (`vips autorot`, decode and encode included) for scale.
#include "BenchTimer.h"
#include "image/ImageCodec.h"
#include "image/Orientation.h"
#include "image/TwDIB.h"
#include "image/metadata/MetadataIo.h"
#include "image/metadata/PhotoMetadata.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
    // The whole file is read through stream iterators; an unreadable file gives an empty vector.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A copy of the photo carrying what a phone writes: EXIF with a thumbnail and GPS, XMP,
// IPTC and a 3 KB profile, orientation 6.
void AddPhoneMetadata(const std::string& path) {
    // This edits the file in place: Exiv2 reads its existing metadata, the fields below are set or
    // replaced, and writeMetadata rewrites the file.
    auto image = Exiv2::ImageFactory::open(path);
    image->readMetadata();
    Exiv2::ExifData& exif = image->exifData();
    exif["Exif.Image.Make"] = "Bench";
    exif["Exif.Image.Model"] = "Phone";
    // Orientation 6 needs a quarter turn, the same value TurnUpright is timed with below.
    exif["Exif.Image.Orientation"] = uint16_t(6);
    exif["Exif.Photo.DateTimeOriginal"] = "2024:01:02 03:04:05";
    exif["Exif.Photo.PixelXDimension"] = uint32_t(6000);
    exif["Exif.Photo.PixelYDimension"] = uint32_t(4000);
    exif["Exif.GPSInfo.GPSLatitude"] = "52/1 30/1 0/1";
    // The 20000-character comment and the 12000-byte thumbnail enlarge the EXIF block well beyond
    // its tag fields.
    exif["Exif.Photo.UserComment"] = "charset=Ascii " + std::string(20000, 'c');
    const std::vector<uint8_t> thumb(12000, 0x55);
    Exiv2::ExifThumb(exif).setJpegThumbnail(thumb.data(), long(thumb.size()));
    image->xmpData()["Xmp.dc.title"] = "lang=x-default Bench";
    image->iptcData()["Iptc.Application2.Caption"] = "Bench";
    // These are the ICC header fields: the first four bytes give the big-endian length 0x0C48 =
    // 3144, which matches the vector's size, offset 16 holds the colour space and offset 36 the
    // signature.
    std::vector<uint8_t> profile(3144, 7);
    profile[0] = 0;
    profile[1] = 0;
    profile[2] = 0x0C;
    profile[3] = 0x48;
    std::copy_n("RGB XYZ ", 8, profile.begin() + 16);
    std::copy_n("acsp", 4, profile.begin() + 36);
    Exiv2::DataBuf buffer(profile.data(), long(profile.size()));
    image->setIccProfile(buffer);
    image->writeMetadata();
}

// The machine these run on is often shared, so each figure is given twice: the median wall
// time, and the median processor time of this process (which others' work does not swell).
struct Figures {
    // Both are medians in milliseconds over the runs of one Measure call.
    double wall;
    double processor;
};

double ProcessorMilliseconds() {
    // CLOCK_PROCESS_CPUTIME_ID sums every thread of this process, so work spread over threads adds
    // up here while the wall time does not.
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

Figures Measure(int runs, const std::function<void()>& work) {
    std::vector<double> processor;
    // Processor time is taken inside the wall-timed lambda, so both figures come from the same
    // runs, but they are sorted apart and the two medians may belong to different runs.
    const double wall = MedianMilliseconds(runs, [&] {
        const double start = ProcessorMilliseconds();
        work();
        processor.push_back(ProcessorMilliseconds() - start);
    });
    std::sort(processor.begin(), processor.end());
    return {wall, processor[processor.size() / 2]};
}

void Report(const char* what, Figures figures) {
    std::printf("%-46s %9.2f ms wall %9.2f ms processor\n", what, figures.wall, figures.processor);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PHOTO.jpg OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string out = argv[2];
    const std::string phone = out + "/bench-phone.jpg";
    {
        std::ifstream in(argv[1], std::ios::binary);
        // The braces close both streams, so the copy is complete on disk before Exiv2 opens it.
        std::ofstream(phone, std::ios::binary) << in.rdbuf();
    }
    AddPhoneMetadata(phone);
    const int runs = 7;
    // The copy's bytes are read once, so the metadata timing parses memory with no file input.
    const std::vector<uint8_t> bytes = ReadAll(phone);

    TwDIB image;
    PhotoMetadata metadata;
    // With a metadata argument the load fills metadata; its sizes are printed below, and the saves
    // reuse it.
    const Figures load = Measure(runs, [&] { LoadImageFile(phone, &image, &metadata); });
    const Figures read = Measure(runs, [&] { PhotoMetadataIo::Read(bytes.data(), bytes.size()); });
    std::printf("%d x %d, metadata %zu bytes (EXIF %zu, XMP %zu, IPTC %zu, ICC %zu)\n",
                image.Width(), image.Height(), metadata.TotalBytes(), metadata.exif.size(),
                metadata.xmp.size(), metadata.iptc.size(), metadata.icc.size());
    Report("load, turned upright, with metadata", load);
    Report("  of which: reading the metadata", read);

    TwDIB stored;
    // The input as it came is loaded once, unturned, as the source for the turn timing.
    LoadImageFile(argv[1], &stored);
    const Figures turn = Measure(runs, [&] {
        TwDIB copy;
        copy.CopyFrom(&stored);
        TurnUpright(6, &copy);
    });
    const Figures copyOnly = Measure(runs, [&] {
        TwDIB copy;
        copy.CopyFrom(&stored);
    });
    // The turn cannot be timed without first copying the stored picture, so a bare copy is timed
    // apart and subtracted: 40 ms with the turn minus 15 ms for the copy gives 25 ms.
    Report("  of which: the quarter turn",
           {turn.wall - copyOnly.wall, turn.processor - copyOnly.processor});
    TwDIB plain;
    Report("load of the photo as it came (no metadata)",
           Measure(runs, [&] { LoadImageFile(argv[1], &plain); }));

    const std::string result = out + "/bench-result.jpg";
    // Both saves write the same file, so it ends without metadata; that is what encoded holds for
    // the embedding timing.
    const Figures saveWith = Measure(runs, [&] { SaveImageFile(&image, result, &metadata); });
    const Figures saveWithout = Measure(runs, [&] { SaveImageFile(&image, result); });
    const std::vector<uint8_t> encoded = ReadAll(result);
    const Figures embed = Measure(runs, [&] {
        std::vector<uint8_t> placed;
        // Embed takes the already encoded JPEG bytes and the picture size and writes a copy
        // carrying the metadata into placed, which is discarded on each run.
        PhotoMetadataIo::Embed(PhotoMetadataIo::Container::Jpeg, metadata, image.Width(),
                               image.Height(), encoded.data(), encoded.size(), &placed);
    });
    Report("save with metadata", saveWith);
    Report("save without metadata", saveWithout);
    Report("  placing the metadata alone", embed);

    // The paths are quoted for the shell, and vips' error output is discarded.
    const std::string vips =
        "vips autorot '" + phone + "' '" + out + "/bench-vips.jpg' 2>/dev/null";
    std::vector<double> vipsProcessor;
    const double vipsWall = MedianMilliseconds(3, [&] {
        rusage before{};
        rusage after{};
        // RUSAGE_CHILDREN counts only children that have been waited for, and std::system waits,
        // so the difference before and after is the vips process's user plus system time.
        getrusage(RUSAGE_CHILDREN, &before);
        if (std::system(vips.c_str()) != 0) {
            std::printf("vips autorot failed\n");
        }
        getrusage(RUSAGE_CHILDREN, &after);
        auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
        vipsProcessor.push_back(ms(after.ru_utime) - ms(before.ru_utime) + ms(after.ru_stime) -
                                ms(before.ru_stime));
    });
    std::sort(vipsProcessor.begin(), vipsProcessor.end());
    // With three runs, index 1 of the sorted times is their median.
    Report("vips autorot (load, turn, save; a process)", {vipsWall, vipsProcessor[1]});
    std::remove(phone.c_str());
    std::remove(result.c_str());
    return 0;
}
