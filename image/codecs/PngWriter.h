#pragma once

#include "../SaveOptions.h"

#include <cstddef>

class ByteBuffer;
class TwDIB;

// Writes a 24-bit picture as an 8-bit RGB PNG (IHDR, IDAT, IEND and nothing else), at about
// the size that libpng's defaults give and several times faster: a 12-megapixel photograph
// takes about a second on two cores.
//
// Each row gets the adaptive filter (PngRowFilter.h). The filtered rows are cut into
// pieces of about `pieceBytes` bytes (whole rows) that are deflated independently, on all
// cores, and joined into one zlib stream the way parallel gzip tools do it: every piece
// starts with the 32 KB that precede it as its dictionary, so matches still reach back
// across the cut, and ends with a sync flush (an empty stored block that brings the stream
// to a byte boundary), the last one with the final block; the Adler-32 checksums of the
// pieces are combined. Each piece's zlib level follows from its own content (see
// PngWriter.cpp). The cut depends only on the picture's width and `pieceBytes`, so the
// bytes are the same for any number of threads.
//
// Threading: reentrant; the work is spread over RowParallel's threads. It is never
// cancelled halfway: a result that has been asked for is written whole.
namespace PngWriter {

constexpr size_t kPieceBytes = size_t{1} << 20;

// False when out of memory; `out` then holds no valid file. `level` is the zlib level of the
// pieces that deserve more than the fast level.
bool Write(const TwDIB& image, ByteBuffer* out, size_t pieceBytes = kPieceBytes,
           int level = SaveOptions{}.pngCompressionLevel);

} // namespace PngWriter
