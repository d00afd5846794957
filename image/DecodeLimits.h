#pragma once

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

// True when a picture of this declared size may be decoded: within the pixel limit, and
// within the memory budget (MemoryBudget.h) for the 24-bit picture, counted twice, plus
// `workBytesPerPixel` bytes per pixel of the decoder's own buffers.
bool Acceptable(uint64_t width, uint64_t height, unsigned workBytesPerPixel = 0);

// What the last refusal of Acceptable() on this thread was about, so that a failed load can
// tell a picture too large for the program from a damaged one. Cleared by the loader before
// it decodes.
enum class Refusal { None, Pixels, Memory };
Refusal LastRefusal();
void ClearLastRefusal();

// For a decoder whose picture was within the limits but whose memory was not there all the
// same (the picture's allocation or a buffer's failed): records a memory refusal, so that
// the load says "not enough memory" and not "damaged". Returns false, for the decoder to
// return.
bool OutOfMemory();

// For a decoder whose library refused the picture as beyond a limit of its own (libheif's
// security limits): records a pixel refusal, so that the load says "too large". Returns
// false, for the decoder to return.
bool TooLarge();

} // namespace DecodeLimits
