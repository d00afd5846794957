#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// What a HEIF file's boxes ask of a decoder, read from the file's bytes without libheif,
// before libheif decodes anything. libheif 1.15 decodes every reference of a derived
// picture (a grid's tiles, an overlay's pictures, an identity's source) one after the
// other, with no limit on how many there are, how large each is, or whether they refer to
// each other in a circle; and it pastes a grid's tiles into a canvas it never clears. So a
// few kilobytes of boxes can ask for minutes of work and gigabytes, or a crash, or leave
// part of the picture as whatever the heap held. This survey refuses such a file first.
//
// Threading: a pure function of the bytes.
namespace HeifBoxes {

// The rules a grid must keep.
constexpr unsigned kMaxTiles = 1024;       // tiles of one grid, references of any derived picture
constexpr uint32_t kMaxTileSide = 4096;    // width and height of each tile
constexpr uint64_t kTileAreaPercent = 125; // all tiles together, against the grid's own area

enum class Verdict {
    Fits,     // nothing beyond the limits
    TooLarge, // more tiles or pixels than the limits allow
    Damaged,  // a structure libheif would decode into a wrong or incomplete picture
};

// One HEVC configuration (hvcC) of the file, as libheif hands it to a decoder: its
// parameter sets, each behind its length in four bytes, before the item's own data.
struct HevcConfiguration {
    std::vector<uint8_t> headers;
    // The size every picture item with this configuration declares (ispe); items that
    // share one configuration share one size, or the file is damaged.
    uint32_t width = 0;
    uint32_t height = 0;
    // Its items are turned by a quarter (irot). libheif 1.15 writes the size of such an
    // item turned as well, so its picture may have the two sides the other way round.
    bool quarterTurned = false;
};

struct Survey {
    Verdict verdict = Verdict::Fits;
    std::vector<HevcConfiguration> hevc;
};

// Reads the meta box's items (iinf), references (iref), properties (ipco, ipma) and
// locations (iloc, idat), and checks every derived picture in the file: no circle and at
// most 8 steps of derivation; at most kMaxTiles coded pictures behind any derived one, and
// at most `maxPixels` pixels in them. Each grid's descriptor lies where its location says,
// its canvas no larger than the size the grid declares, and it has exactly rows x columns tiles,
// every tile a coded picture (HEVC or AV1) of one size, without a turn, mirror or cut of its own,
// at most kMaxTileSide on each side; together the tiles cover the grid's area and have at most
// kTileAreaPercent of its pixels. A file without a meta box, or whose boxes libheif will
// refuse anyway, fits here: libheif says no to it.
Survey Inspect(const uint8_t* data, size_t size, uint64_t maxPixels);

} // namespace HeifBoxes
