#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The marker segments at the head of a JPEG file, before its picture data.
namespace JpegSegments {

enum class Kind {
    Exif, // APP1 "Exif\0\0"
    Text, // APP1 XMP and APP13 Photoshop (IPTC), besides EXIF
};

// Copies the JPEG file into `out` without its head segments of the given kind (and, for
// Text, without EXIF ones either); everything from the first scan on is copied as it is.
// False when the file has no such segment or its head is not a well-formed run of
// segments.
bool Without(const uint8_t* data, size_t size, Kind kind, std::vector<uint8_t>* out);

} // namespace JpegSegments
