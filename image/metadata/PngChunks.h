#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Just enough of PNG's chunk layout to place metadata chunks into a file our own encoder
// has written, without decoding or re-encoding its pixels.
namespace PngChunks {

// One whole chunk: length, type, data and the CRC over type and data.
std::vector<uint8_t> Make(const char type[4], const std::vector<uint8_t>& data);

// The data of a chunk holding zlib-compressed bytes after a keyword (iCCP, zTXt): the
// keyword, its terminating zero, compression method 0 and the compressed stream. Empty
// when compression fails.
std::vector<uint8_t> KeywordCompressed(const std::string& keyword, const uint8_t* data,
                                       size_t size);

// Copies `png` into `out` with `chunks` placed right after IHDR (where every ancillary
// chunk may stand) and with any chunk of a type in `replaced` left out. False, with `out`
// untouched, when `png` is not a well-formed chunk sequence.
bool InsertAfterHeader(const uint8_t* png, size_t size,
                       const std::vector<std::vector<uint8_t>>& chunks,
                       const std::vector<std::string>& replaced, std::vector<uint8_t>* out);

// The whole chunks of `png` that describe how its colours are meant (gAMA, cHRM, sRGB) and
// the text it carries (tEXt, zTXt, iTXt), in file order, leaving out the XMP packet and
// the raw profiles ("Raw profile type ...") that are carried as metadata of their own, and
// any chunk whose CRC is wrong. At most `maxBytes` in all; nothing from a file that is not
// a well-formed chunk sequence up to where it stops.
std::vector<std::vector<uint8_t>> SideChunks(const uint8_t* png, size_t size, size_t maxBytes);

} // namespace PngChunks
