#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Joins raw deflate streams that were made apart into one stream. A compressor that only
// makes whole streams (libdeflate) marks the last block of each as final, and the mark is
// where a decoder stops; so every stream but the last of the join must lose its mark and end
// on a byte boundary, and the next stream's first block then follows it. Where the mark lies
// is not known from outside: it is the first bit of the last block, and blocks have no length
// field, so the stream's blocks are walked to find it: each header is read and its codes are
// skipped, without producing any output (about a sixth of the deflate's own time).
//
// Threading: pure functions of their arguments.
namespace DeflateJoin {

struct FinalBlock {
    size_t headerBit = 0; // the final block's first bit (its final mark), from the stream's start
    size_t endBit = 0;    // one past the last bit of the stream's last code
};

// Walks a raw deflate stream of `size` bytes (bits in the order deflate reads them: from the
// lowest of each byte). False unless it is a valid stream whose final block ends in its last
// byte. Any input is safe: the walk stops at the end of the bytes.
bool FindFinalBlock(const uint8_t* stream, size_t size, FinalBlock* found);

// Makes a whole raw deflate stream one that another continues: clears its final mark, clears
// the bits after its end, and where it ends inside a byte adds an empty stored block, which
// brings it to a byte boundary (as zlib's sync flush does). False, with the stream as it was,
// when it cannot be walked. Throws std::bad_alloc when the stream's room cannot grow.
bool MakeContinuable(std::vector<uint8_t>* stream);

} // namespace DeflateJoin
