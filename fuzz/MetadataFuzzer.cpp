// Feeds arbitrary bytes to the metadata path: read as a file's metadata and written into a
// small JPEG, PNG and TIFF; or split into the four blocks a loaded photo carries and written
// the same way, as a hostile block that got past the reader would be.
#include "image/DecodeLimits.h"
#include "image/ImageCodec.h"
#include "image/TwDIB.h"
#include "image/metadata/MetadataIo.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Target {
    PhotoMetadataIo::Container container;
    std::vector<uint8_t> bytes;
};

// One small file of each format that takes metadata, made by our own encoders.
std::vector<Target> Targets() {
    const char* folder = std::getenv("TMPDIR");
    const std::string base =
        std::string(folder ? folder : "/tmp") + "/quillmar-metafuzz-" + std::to_string(::getpid());
    TwDIB image;
    image.Create(5, 3, 24);
    std::vector<Target> targets;
    const std::pair<const char*, PhotoMetadataIo::Container> kinds[] = {
        {".jpg", PhotoMetadataIo::Container::Jpeg},
        {".png", PhotoMetadataIo::Container::Png},
        {".tif", PhotoMetadataIo::Container::Tiff},
    };
    for (const auto& [extension, container] : kinds) {
        const std::string path = base + extension;
        if (!SaveImageFile(&image, path)) {
            std::abort();
        }
        std::ifstream file(path, std::ios::binary);
        targets.push_back({container, std::vector<uint8_t>(std::istreambuf_iterator<char>(file),
                                                           std::istreambuf_iterator<char>())});
        std::remove(path.c_str());
    }
    return targets;
}

// Splits the bytes into the four blocks; the first four bytes give the first three lengths.
PhotoMetadata Blocks(const uint8_t* data, size_t size) {
    PhotoMetadata metadata;
    if (size < 4) {
        return metadata;
    }
    size_t lengths[3] = {size_t(data[0]) << 4, size_t(data[1]) << 4, size_t(data[2]) << 4};
    const uint8_t* at = data + 4;
    const uint8_t* end = data + size;
    std::vector<uint8_t>* blocks[] = {&metadata.exif, &metadata.xmp, &metadata.iptc};
    for (int i = 0; i < 3; ++i) {
        const size_t n = std::min(lengths[i], size_t(end - at));
        blocks[i]->assign(at, at + n);
        at += n;
    }
    metadata.icc.assign(at, end);
    return metadata;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    DecodeLimits::SetMaxPixels(uint64_t{1} << 22);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<Target> targets = Targets();
    if (size < 1) {
        return 0;
    }
    // The first byte chooses: odd reads a file, even takes the bytes as blocks; the next
    // two bits choose the format written into (one a run keeps the runs fast).
    PhotoMetadata metadata;
    if (data[0] & 1) {
        const PhotoMetadataIo::ReadResult read = PhotoMetadataIo::Read(data + 1, size - 1);
        if (read.orientation < 1 || read.orientation > 8) {
            std::abort();
        }
        metadata = read.metadata;
    } else {
        metadata = Blocks(data + 1, size - 1);
    }
    const Target& target = targets[size_t((data[0] >> 1) & 3) % targets.size()];
    std::vector<uint8_t> written;
    if (PhotoMetadataIo::Embed(target.container, metadata, 5, 3, target.bytes.data(),
                               target.bytes.size(), &written)) {
        // What we wrote must read back without trouble.
        PhotoMetadataIo::Read(written.data(), written.size());
    }
    return 0;
}
