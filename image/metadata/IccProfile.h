#pragma once

#include <cstddef>
#include <cstdint>

namespace IccProfile {

// True for a profile whose header is whole and consistent (its size field equals its
// length, the "acsp" signature is in place) and whose colour space is RGB. Every picture
// the program writes is RGB, so a grey or CMYK source's profile would misdescribe it and
// is not carried over.
bool FitsRgbPicture(const uint8_t* data, size_t size);

} // namespace IccProfile
