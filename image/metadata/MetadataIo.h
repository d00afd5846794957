#pragma once

#include "PhotoMetadata.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Reading a photo's metadata from the bytes of its file, and placing it into the bytes of a
// newly encoded file, through exiv2 (PNG chunks are written here directly).
//
// Nothing here prints or aborts, whatever the bytes are: metadata that cannot be read is
// left out, one block at a time, and the picture is never the worse for it. The one thing
// thrown is std::bad_alloc, when memory runs out: then the load or save fails as any step
// that lacks memory does, rather than go on and write the photo without what it carried.
//
// Threading: reentrant; the library's shared state is set up once, under a lock, on first
// use.

namespace PhotoMetadataIo {

// No block larger than this is kept: bigger ones are not what a photo needs and are
// dropped, so a hostile file cannot make the program carry hundreds of megabytes.
constexpr size_t kMaxBlockBytes = size_t{16} << 20;

struct ReadResult {
    // The EXIF orientation, 1 to 8 (1 when the file has none or a value outside 1..8).
    int orientation = 1;
    PhotoMetadata metadata;
};

// Reads what a JPEG, PNG or TIFF file carries. `data` is the whole file.
ReadResult Read(const uint8_t* data, size_t size);

// The same from the blocks a container keeps on their own (a WebP's chunks, a HEIF's items
// and colour property), read by the container's own library: `raw.exif` a TIFF structure
// (a leading "Exif\0\0" is skipped), `raw.xmp` the packet, `raw.icc` the profile. Each is
// checked and made fit for the upright picture as Read makes a file's.
ReadResult ReadBlocks(const PhotoMetadata& raw);

// The EXIF, XMP and ICC blocks of `metadata` as a result of width x height pixels carries
// them (pixel dimensions set), for containers whose encoder places blocks itself. A block
// that does not decode is left out. IPTC has no place in those containers.
PhotoMetadata FitBlocks(const PhotoMetadata& metadata, int width, int height);

enum class Container { Jpeg, Png, Tiff };

// Places `metadata` into `encoded`, a complete file just written by our own encoder for a
// picture of width x height pixels, and puts the whole new file into `out`. Sets the EXIF
// and XMP pixel dimensions to width x height where the source had them. Returns false when
// there was nothing to place or it could not be placed; `encoded` is then to be written as
// it is.
bool Embed(Container container, const PhotoMetadata& metadata, int width, int height,
           const uint8_t* encoded, size_t size, std::vector<uint8_t>* out);

} // namespace PhotoMetadataIo
