/*
 * Vets an ICC profile's header before the profile is carried into an RGB picture.
 */
#include "IccProfile.h"

#include <cstring>

namespace IccProfile {

bool FitsRgbPicture(const uint8_t* data, size_t size) {
    constexpr size_t kHeaderBytes = 128;
    if (data == nullptr || size < kHeaderBytes + 4) {
        return false;
    }
    // Bytes 0 to 3 give the profile's size, big-endian, so a truncated or padded profile fails the
    // equality.
    const uint32_t declared = uint32_t(data[0]) << 24 | uint32_t(data[1]) << 16 |
                              uint32_t(data[2]) << 8 | uint32_t(data[3]);
    return declared == size && std::memcmp(data + 36, "acsp", 4) == 0 &&
           std::memcmp(data + 16, "RGB ", 4) == 0;
}

} // namespace IccProfile
