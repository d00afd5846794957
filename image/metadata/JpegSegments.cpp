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
    return exif || marker == 0xED || (marker == 0xE1 && !exif);
}

} // namespace

bool Without(const uint8_t* data, size_t size, Kind kind, std::vector<uint8_t>* out) {
    if (data == nullptr || size < 4 || data[0] != 0xFF || data[1] != 0xD8) {
        return false;
    }
    std::vector<uint8_t> result(data, data + 2);
    result.reserve(size);
    size_t at = 2;
    bool droppedAny = false;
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
        if (length < 2 || at + 2 + length > size) {
            return false;
        }
        if (Dropped(marker, data + at + 4, length - 2, kind)) {
            droppedAny = true;
        } else {
            result.insert(result.end(), data + at, data + at + 2 + length);
        }
        at += 2 + length;
    }
    if (!droppedAny) {
        return false;
    }
    result.insert(result.end(), data + at, data + size);
    out->swap(result);
    return true;
}

} // namespace JpegSegments
