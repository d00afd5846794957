#pragma once

#include "FailureReason.h"

#include <cstdint>

// Upper bounds that every decoder checks against a file's declared size before it
// allocates anything, so that a hostile header cannot make the program reserve gigabytes
// or more memory than the machine and the process's limits allow.
//
// Threading: the limit is an atomic value; tests and the fuzzer lower it, the program
// keeps the default.
namespace DecodeLimits {

// Default: 2^28 pixels (268 megapixels, about 805 MB at 24 bits).
constexpr uint64_t kDefaultMaxPixels = uint64_t{1} << 28;

uint64_t MaxPixels();
void SetMaxPixels(uint64_t pixels);

// Whether a picture of this declared size may be decoded: within the pixel limit, and
// within the memory budget (MemoryBudget.h) for the 24-bit picture, counted twice, plus
// `workBytesPerPixel` bytes per pixel of the decoder's own buffers. A refusal says why, so
// that a failed load can tell a picture too large for the program (TooLarge) or for the
// memory (OutOfMemory) from a damaged one (a zero width or height: Damaged).
StepOutcome Check(uint64_t width, uint64_t height, unsigned workBytesPerPixel = 0);

// The same as a plain yes or no.
bool Acceptable(uint64_t width, uint64_t height, unsigned workBytesPerPixel = 0);

// For a decoder or an encoder whose picture was within the limits but whose memory was not
// there all the same (the picture's allocation or a buffer's failed): the outcome that says
// so, for the codec to return, so that the file is not taken for a damaged one.
StepOutcome OutOfMemory();

// For a codec whose library refused the picture as beyond a limit of its own (libheif's
// security limits): the outcome that says "too large", for the codec to return.
StepOutcome TooLarge();

} // namespace DecodeLimits
