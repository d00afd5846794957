#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The marker segments at the head of a JPEG file, before its picture data.
namespace JpegSegments {

// One segment: its marker (the byte after 0xFF) and where it lies in the file.
struct Segment {
    uint8_t marker = 0;
    size_t start = 0;        // at its 0xFF
    size_t payloadStart = 0; // after its length field
    size_t end = 0;          // one past its last byte
    size_t PayloadSize() const { return end - payloadStart; }
};

// The segments of the file's head, in file order, up to the first scan or the end marker;
// `*headEnd` is where those begin. False when the file does not start a JPEG or its head is
// not a well-formed run of segments; `segments` then holds the whole ones before the fault.
bool Head(const uint8_t* data, size_t size, std::vector<Segment>* segments, size_t* headEnd);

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
