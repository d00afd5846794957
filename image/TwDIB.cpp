/*
 * Keeps one packed bitmap in a single zero-filled block taken from LargeBlock: the header first,
 * then the colour table, then the pixel rows. Create checks the size, fills in the header and
 * allocates the block. Every accessor reads its answer back from that header, and gives 0 or null
 * when no block is held. Free returns the block with a size worked out again from the header, so
 * the header must stay as Create wrote it.
 */
#include "TwDIB.h"

#include "LargeBlock.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

uint32_t ColorsUsedFor(uint16_t bitCount) {
    switch (bitCount) {
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

uint32_t ColorTableBytes(const BitmapInfoHeader& header) {
    // Only the low 16 bits of biClrUsed count. Create stores 256 for depth 8, which gives 1024
    // bytes. A count of 0 falls back to the full table of the depth, so depth 1 gets 8 bytes and
    // depth 24 gets none.
    const uint32_t used = header.biClrUsed & 0xFFFFu;
    if (used != 0) {
        return used * 4;
    }
    switch (header.biBitCount) {
    case 1:
        return 8;
    case 4:
        return 64;
    case 8:
        return 1024;
    default:
        return 0;
    }
}

const BitmapInfoHeader& HeaderOf(const uint8_t* block) {
    return *reinterpret_cast<const BitmapInfoHeader*>(block);
}

} // namespace

TwDIB::~TwDIB() {
    Free();
}

// For example, a request of 0 gives 1, 2 gives 4, and 16 gives 24.
uint16_t TwDIB::StoredDepth(uint16_t requestedDepth) {
    if (requestedDepth <= 1) {
        return 1;
    }
    if (requestedDepth <= 4) {
        return 4;
    }
    if (requestedDepth <= 8) {
        return 8;
    }
    return 24;
}

bool TwDIB::Create(int width, int height, uint16_t requestedDepth) {
    Free();
    if (width < 0 || height < 0) {
        return false;
    }

    BitmapInfoHeader header{};
    header.biSize = 40;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = StoredDepth(requestedDepth);
    header.biCompression = 0;
    header.biClrUsed = ColorsUsedFor(header.biBitCount);

    // The stored sizes are 32-bit unsigned fields. Work in 64 bits and refuse any request
    // whose rows or block would not fit, instead of letting the arithmetic wrap and
    // allocating a block smaller than the rows it promises. RowStride() is an int, so the
    // stride itself must also fit in one.
    const uint64_t stride = ((static_cast<uint64_t>(width) * header.biBitCount + 31) / 32) * 4;
    // Worked example: a width of 3 at 24 bits gives (72 + 31) / 32 * 4 = 12 bytes per row, of
    // which 9 hold pixels and 3 are padding.
    const uint64_t imageBytes = stride * static_cast<uint64_t>(height);
    const uint64_t tableBytes = ColorTableBytes(header);
    const uint64_t blockBytes = 40 + tableBytes + imageBytes;
    if (stride > INT32_MAX || imageBytes > UINT32_MAX || blockBytes > UINT32_MAX) {
        return false;
    }
    header.biSizeImage = static_cast<uint32_t>(imageBytes);

    // Free must add the same kSpareBytes when it releases the block, because the size passed back
    // is rebuilt from the header.
    auto* block = static_cast<uint8_t*>(LargeBlock::AllocateZeroed(blockBytes + kSpareBytes));
    if (block == nullptr) {
        return false;
    }
    std::memcpy(block, &header, sizeof header);
    bitmapBlock = block;
    return true;
}

bool TwDIB::CopyFrom(const TwDIB* source) {
    if (source == nullptr) {
        return false;
    }
    // This early return is needed because Create would otherwise free the very block being copied.
    if (source == this) {
        return true;
    }
    if (!Create(source->Width(), source->Height(), static_cast<uint16_t>(source->BitCount()))) {
        return false;
    }
    if (!source->IsEmpty()) {
        // The source's biSizeImage equals this image's, since Create was given the same width,
        // height and stored depth.
        std::memcpy(Bits(), source->Bits(), HeaderOf(source->bitmapBlock).biSizeImage);
    }
    return true;
}

void TwDIB::Free() {
    if (bitmapBlock == nullptr) {
        return;
    }
    LargeBlock::Release(bitmapBlock, BlockSize() + kSpareBytes);
    bitmapBlock = nullptr;
    palette = nullptr;
}

void TwDIB::Swap(TwDIB& other) noexcept {
    std::swap(bitmapBlock, other.bitmapBlock);
    std::swap(palette, other.palette);
}

int TwDIB::Width() const {
    return bitmapBlock ? HeaderOf(bitmapBlock).biWidth : 0;
}

int TwDIB::Height() const {
    return bitmapBlock ? HeaderOf(bitmapBlock).biHeight : 0;
}

int TwDIB::BitCount() const {
    return bitmapBlock ? HeaderOf(bitmapBlock).biBitCount : 0;
}

const BitmapInfoHeader* TwDIB::Header() const {
    return bitmapBlock ? &HeaderOf(bitmapBlock) : nullptr;
}

const uint8_t* TwDIB::Bits() const {
    if (bitmapBlock == nullptr) {
        return nullptr;
    }
    // For a 24-bit image the table is empty, so the rows start 40 bytes into the block.
    return bitmapBlock + HeaderOf(bitmapBlock).biSize + ColorTableBytes(HeaderOf(bitmapBlock));
}

uint8_t* TwDIB::Bits() {
    return const_cast<uint8_t*>(static_cast<const TwDIB*>(this)->Bits());
}

int TwDIB::ColorTableSize() const {
    return bitmapBlock ? static_cast<int>(ColorTableBytes(HeaderOf(bitmapBlock))) : 0;
}

int TwDIB::RowStride() const {
    if (bitmapBlock == nullptr) {
        return 0;
    }
    const auto& h = HeaderOf(bitmapBlock);
    // This always fits in an int because Create refused any stride above INT32_MAX.
    return static_cast<int>(((static_cast<uint64_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4);
}

size_t TwDIB::BlockSize() const {
    if (bitmapBlock == nullptr) {
        return 0;
    }
    const auto& h = HeaderOf(bitmapBlock);
    // The spare bytes are not included in this size.
    return h.biSize + ColorTableBytes(h) + h.biSizeImage;
}
