#pragma once

#include "BitmapInfoHeader.h"

#include <cstddef>
#include <cstdint>

// One uncompressed raster image as a packed device-independent bitmap: a single zero-filled
// block holding the 40-byte header, the colour table (depths up to 8) and the pixel rows,
// bottom row first, each row padded to a multiple of 4 bytes.
//
// Depth rule: a requested depth of 0 or 1 gives 1 bit, 2..4 give 4, 5..8 give 8, anything
// above 8 gives 24. Every picture the program makes is 24-bit blue-green-red.
//
// Threading: a TwDIB takes no lock of its own. Images shared between threads (the stage
// images of the preview) are only touched while the process-wide image lock is held.
class TwDIB {
public:
    TwDIB() = default;
    virtual ~TwDIB();

    // Copies are made explicitly with CopyFrom, never by value.
    TwDIB(const TwDIB&) = delete;
    TwDIB& operator=(const TwDIB&) = delete;

    // Releases the current block, then allocates a zero-filled block for the given size.
    // Negative sizes and blocks whose size does not fit in 32 bits are refused before
    // anything is allocated; the image is then empty and the result false.
    bool Create(int width, int height, uint16_t requestedDepth);

    // Makes this image an independent copy of source (width, height, depth and pixel
    // bytes). A null source returns false and leaves this image as it was. An empty source
    // yields a 0 x 0 image of 1 bit per pixel, not an empty image.
    bool CopyFrom(const TwDIB* source);

    // Releases the block; the image stays usable and empty.
    void Free();

    int Width() const;
    int Height() const;
    int BitCount() const;

    // Null for an empty image.
    const BitmapInfoHeader* Header() const;
    const uint8_t* Bits() const;
    uint8_t* Bits();

    // Size of the colour table in bytes.
    int ColorTableSize() const;
    // Bytes per pixel row: ((width * bitCount + 31) / 32) * 4.
    int RowStride() const;

    // Size of the whole block in bytes (header + colour table + rows); 0 when empty.
    size_t BlockSize() const;
    const uint8_t* Block() const { return bitmapBlock; }

    bool IsEmpty() const { return bitmapBlock == nullptr; }

    // Exchanges the contents of two images without copying pixels. Decoders build a picture
    // in a local image and swap it in only once it is complete, so a failed decode leaves
    // the caller's image as it was.
    void Swap(TwDIB& other) noexcept;

    // Pointer to the first byte of storage row `row` (0 is the bottom row of the picture).
    uint8_t* Row(int row) { return Bits() + static_cast<size_t>(row) * RowStride(); }
    const uint8_t* Row(int row) const { return Bits() + static_cast<size_t>(row) * RowStride(); }

    // The stored depth that the depth rule gives for a requested depth.
    static uint16_t StoredDepth(uint16_t requestedDepth);

    // The block is allocated with a few spare bytes past its end so that vector kernels may
    // load a whole register at the last pixel; they never use those bytes.
    static constexpr size_t kSpareBytes = 32;

private:
    uint8_t* bitmapBlock = nullptr;
    // Kept for parity with drawing code that may realise a palette; nothing creates one.
    void* palette = nullptr;
};
