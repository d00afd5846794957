#pragma once

#include <cstddef>
#include <cstdint>

// The five PNG row filters and the usual choice between them: per row, the filter whose
// output has the smallest sum of absolute values (each byte read as a signed difference),
// the first of None, Sub, Up, Average, Paeth on a tie. Photographs compress best this way,
// and the choice depends on the row and the one above it only, so rows can be filtered in
// any order and on any thread with the same result.
//
// Threading: pure functions of their arguments.
namespace PngRowFilter {

// Filters one row of `bytes` bytes with `pixelBytes` bytes per pixel. `previous` is the
// row above, or null for the first row (read as zeros). Writes the filter type and the
// filtered bytes to out[0 .. bytes]. `scratch` holds 5 x `bytes` bytes of working room.
void FilterRow(const uint8_t* row, const uint8_t* previous, size_t bytes, int pixelBytes,
               uint8_t* out, uint8_t* scratch);

} // namespace PngRowFilter
