#pragma once

#include "../SaveOptions.h"

#include <cstddef>

class ByteBuffer;
class TwDIB;

// Writes a 24-bit picture as an 8-bit RGB PNG (IHDR, IDAT, IEND and nothing else), at about
// the size libpng's defaults make or smaller, and many times faster: a 12-megapixel
// photograph at the default level takes about half a second on two cores.
//
// Each row gets the adaptive filter (PngRowFilter.h). The filtered rows are cut into pieces
// of about `pieceBytes` bytes (whole rows), which are deflated apart by libdeflate, on all
// cores, and joined into one zlib stream (DeflateJoin.h): every piece but the last loses
// its final-block mark and ends on a byte boundary, the way a sync flush ends a block; the
// Adler-32 checksums of the pieces are combined. A piece's matches do not reach into the
// piece before it (libdeflate takes no dictionary), which costs well under 1 % of the size
// at the default piece size. The cut depends only on the picture's width and `pieceBytes`,
// so the bytes are the same for any number of threads.
//
// Threading: reentrant; the work is spread over RowParallel's threads. It is never
// cancelled halfway: a result that has been asked for is written whole.
namespace PngWriter {

constexpr size_t kPieceBytes = size_t{1} << 20;

// False when out of memory; `out` then holds no valid file. `level` is the compression level
// on zlib's scale, 1 (fastest) to 9 (smallest; see PngWriter.cpp for the levels libdeflate
// is given).
bool Write(const TwDIB& image, ByteBuffer* out, size_t pieceBytes = kPieceBytes,
           int level = SaveOptions{}.pngCompressionLevel);

} // namespace PngWriter
