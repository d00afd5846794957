/*
 * Parses the marker segments before a JPEG's first scan and rebuilds files without chosen ones.
 * Head walks on from the start marker, records each segment's marker and offsets, and stops at the
 * first scan or the end marker. Without uses those offsets to copy the start marker, the kept
 * segments and then the untouched tail from headEnd.
 */
#include "JpegSegments.h"

#include <cstring>

namespace JpegSegments {

namespace {

bool Starts(const uint8_t* payload, size_t length, const char* text, size_t textLength) {
    return length >= textLength && std::memcmp(payload, text, textLength) == 0;
}

bool Dropped(uint8_t marker, const uint8_t* payload, size_t length, Kind kind) {
    const bool exif = marker == 0xE1 && Starts(payload, length, "Exif\0", 5);
    if (kind == Kind::Exif) {
        return exif;
    }
    // For Text, every APP1 segment (EXIF, XMP or any other) and every APP13 segment is dropped.
    return exif || marker == 0xED || (marker == 0xE1 && !exif);
}

} // namespace

bool Head(const uint8_t* data, size_t size, std::vector<Segment>* segments, size_t* headEnd) {
    segments->clear();
    if (data == nullptr || size < 4 || data[0] != 0xFF || data[1] != 0xD8) {
        return false;
    }
    size_t at = 2;
    // Four bytes are needed for a marker and its length. A head cut short stops here and still
    // counts as well-formed, with headEnd at the leftover bytes.
    while (at + 4 <= size) {
        if (data[at] != 0xFF) {
            return false;
        }
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) { // fill byte before a marker
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) { // the picture data, or the end
            break;
        }
        const size_t length = size_t(data[at + 2]) << 8 | data[at + 3];
        // The length is big-endian and counts its own two bytes, so 2 means an empty payload. size
        // - at - 2 is the room after the marker and cannot underflow, since at + 4 <= size.
        if (length < 2 || length > size - at - 2) {
            return false;
        }
        // An APP1 at offset 2 with length 16 gives payloadStart 6 and end 20.
        segments->push_back(Segment{marker, at, at + 4, at + 2 + length});
        at += 2 + length;
    }
    *headEnd = at;
    return true;
}

bool Without(const uint8_t* data, size_t size, Kind kind, std::vector<uint8_t>* out) {
    std::vector<Segment> segments;
    size_t headEnd = 0;
    if (!Head(data, size, &segments, &headEnd)) {
        return false;
    }
    std::vector<uint8_t> result(data, data + 2);
    result.reserve(size);
    bool droppedAny = false;
    for (const Segment& segment : segments) {
        if (Dropped(segment.marker, data + segment.payloadStart, segment.PayloadSize(), kind)) {
            droppedAny = true;
        } else {
            result.insert(result.end(), data + segment.start, data + segment.end);
        }
    }
    // When nothing was dropped, out is left untouched.
    if (!droppedAny) {
        return false;
    }
    result.insert(result.end(), data + headEnd, data + size);
    out->swap(result);
    return true;
}

} // namespace JpegSegments
