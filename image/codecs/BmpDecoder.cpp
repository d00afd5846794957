#include "../DecodeLimits.h"
#include "../TwDIB.h"
#include "Decoders.h"
#include "PixelConvert.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Every BMP variant is decoded here: the old OS/2 and the Windows headers, 1, 2, 4 and
// 8-bit colour tables, 16, 24 and 32-bit pixels with or without bit masks (alpha included),
// bottom-up and top-down rows, and the run-length kinds RLE8, RLE4 and (in the OS/2 2.x
// header) RLE24. Run-length codes may skip pixels and whole rows; every pixel a file does not cover
// is black, the colour of the background pictures are composited over, and a file whose data ends
// while rows are still to come is a damaged file, as is any uncompressed file shorter than its
// rows. (Embedded JPEG or PNG and OS/2 Huffman are not read.)

namespace {

constexpr uint32_t kRgb = 0;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kAlphaBitFields = 6;
// The OS/2 2.x header's 64 bytes share their first 40 with the Windows header; its
// compression 4 is 24-bit run-length codes, where the Windows header's 4 is embedded JPEG.
constexpr uint32_t kOs2HeaderSize = 64;
constexpr uint32_t kOs2Rle24 = 4;

uint32_t LittleEndian(const uint8_t* at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | at[i];
    }
    return value;
}

struct BmpHeader {
    uint64_t pixelOffset = 0; // from the file header
    uint32_t headerSize = 0;
    int64_t width = 0;
    int64_t height = 0; // negative: rows stored top-down
    uint32_t bits = 0;
    uint32_t compression = kRgb;
    uint32_t colorsUsed = 0;
    // Where the colour table starts and how many bytes one entry takes.
    uint64_t tableStart = 0;
    uint32_t entryBytes = 4;
    // Red, green, blue and alpha masks of 16 and 32-bit pixels, when the file gives them.
    uint32_t masks[4] = {0, 0, 0, 0};
    bool masksRead = false;
};

// Where the header keeps the bit masks of 16 and 32-bit pixels: after a plain 40-byte
// header, or inside the longer ones.
void ReadMasks(const uint8_t* data, size_t size, BmpHeader* h) {
    if (h->headerSize == 40 &&
        (h->compression == kBitFields || h->compression == kAlphaBitFields)) {
        const int count = h->compression == kAlphaBitFields ? 4 : 3;
        if (size >= 54 + 4 * size_t(count)) {
            for (int i = 0; i < count; ++i) {
                h->masks[i] = LittleEndian(data + 54 + 4 * i, 4);
            }
            h->masksRead = true;
        }
    } else if (h->headerSize >= 52) {
        const int count = h->headerSize >= 56 ? 4 : 3;
        for (int i = 0; i < count; ++i) {
            h->masks[i] = LittleEndian(data + 54 + 4 * i, 4);
        }
        h->masksRead = true;
    }
}

bool ReadHeader(const uint8_t* data, size_t size, BmpHeader* h) {
    if (size < 26 || data[0] != 'B' || data[1] != 'M') {
        return false;
    }
    h->pixelOffset = LittleEndian(data + 10, 4);
    h->headerSize = LittleEndian(data + 14, 4);
    if (h->headerSize == 12) {
        // The old OS/2 header: 16-bit sizes, 3-byte colour table entries, never compressed.
        h->width = LittleEndian(data + 18, 2);
        h->height = int16_t(LittleEndian(data + 20, 2));
        h->bits = LittleEndian(data + 24, 2);
        h->entryBytes = 3;
        // The header has no count of colours; a table shorter than the depth's full one
        // (as writers of small palettes make it) ends where the pixels start.
        const uint64_t full = uint64_t{1} << std::min<uint32_t>(h->bits, 8);
        const uint64_t pixelOffset = h->pixelOffset;
        if (h->bits <= 8 && pixelOffset > 26 && pixelOffset < 26 + 3 * full) {
            h->colorsUsed = uint32_t((pixelOffset - 26) / 3);
            if (h->colorsUsed == 0) {
                return false;
            }
        }
    } else if (h->headerSize >= 40 && h->headerSize <= 124 && size >= 14 + h->headerSize) {
        h->width = int32_t(LittleEndian(data + 18, 4));
        h->height = int32_t(LittleEndian(data + 22, 4));
        h->bits = LittleEndian(data + 28, 2);
        h->compression = LittleEndian(data + 30, 4);
        h->colorsUsed = LittleEndian(data + 46, 4);
        ReadMasks(data, size, h);
    } else {
        return false;
    }
    h->tableStart = 14 + uint64_t(h->headerSize);
    // A plain 40-byte header keeps its bit masks after itself, where the table would be.
    if (h->headerSize == 40 && h->compression == kBitFields) {
        h->tableStart += 12;
    } else if (h->headerSize == 40 && h->compression == kAlphaBitFields) {
        h->tableStart += 16;
    }
    return h->width > 0 && h->height != 0 && h->height != INT32_MIN;
}

// Entries of the colour table, as the header gives them: the declared count, or the full
// table of the depth when none is declared. Depths above 8 may carry an optional table.
uint64_t TableEntries(const BmpHeader& h) {
    if (h.colorsUsed != 0) {
        return h.colorsUsed;
    }
    return h.bits <= 8 ? uint64_t{1} << h.bits : 0;
}

// True when the file holds the colour table and every pixel row it declares.
bool HoldsEveryRow(const BmpHeader& h, size_t size) {
    const uint64_t tableEnd = h.tableStart + TableEntries(h) * h.entryBytes;
    const uint64_t start = std::max(h.pixelOffset, tableEnd);
    const uint64_t stride = ((uint64_t(h.width) * h.bits + 31) / 32) * 4;
    const uint64_t rows = uint64_t(h.height < 0 ? -h.height : h.height);
    return start <= size && stride * rows <= size - start;
}

// Decodes RLE8 or RLE4 codes into a picture that starts black. Returns false when the data
// ends while rows are still to come.
class RunLengthDecoder {
public:
    RunLengthDecoder(const uint8_t* table, int entries, int bits, TwDIB* out)
        : table(table), entries(entries), bits(bits), out(out), width(out->Width()),
          height(out->Height()) {}

    bool Run(const uint8_t* data, size_t size) {
        size_t at = 0;
        while (y < height) {
            if (size - at < 2) {
                // A stream without its end code is whole when it has reached the last pixel.
                return y == height - 1 && x >= width;
            }
            const unsigned count = data[at];
            const unsigned value = data[at + 1];
            if (count > 0 && bits == 24) {
                // A run of one colour given in three bytes.
                if (size - at < 4) {
                    return false;
                }
                for (unsigned i = 0; i < count; ++i) {
                    PutColour(data + at + 1);
                }
                at += 4;
                continue;
            }
            at += 2;
            if (count > 0) {
                for (unsigned i = 0; i < count; ++i) {
                    Put(bits == 8 ? value : (i % 2 == 0 ? value >> 4 : value & 0x0F));
                }
                continue;
            }
            switch (value) {
            case 0: // end of line
                x = 0;
                ++y;
                break;
            case 1: // end of bitmap: whatever is not drawn stays black
                return true;
            case 2: // move right and up
                if (size - at < 2) {
                    return false;
                }
                x += data[at];
                y += data[at + 1];
                at += 2;
                break;
            default: { // `value` pixels given one by one, padded to an even byte count
                const size_t bytes = bits == 24  ? 3 * size_t(value)
                                     : bits == 8 ? value
                                                 : (value + 1) / 2;
                const size_t padded = bytes + (bytes & 1);
                if (size - at < bytes) {
                    return false;
                }
                for (unsigned i = 0; i < value; ++i) {
                    if (bits == 24) {
                        PutColour(data + at + 3 * size_t(i));
                        continue;
                    }
                    const unsigned byte = data[at + (bits == 8 ? i : i / 2)];
                    Put(bits == 8 ? byte : (i % 2 == 0 ? byte >> 4 : byte & 0x0F));
                }
                at += std::min(padded, size - at);
                break;
            }
            }
        }
        return true;
    }

private:
    // Pixels past the end of a row are dropped; the row does not wrap.
    void Put(unsigned index) { PutColour(int(index) < entries ? table + 4 * index : nullptr); }

    // A colour given as blue, green, red; none leaves the pixel black.
    void PutColour(const uint8_t* bgr3) {
        if (x < width && y < height && bgr3 != nullptr) {
            std::memcpy(out->Row(int(y)) + 3 * size_t(x), bgr3, 3);
        }
        ++x;
    }

    const uint8_t* table;
    const int entries;
    const int bits;
    TwDIB* out;
    const int64_t width;
    const int64_t height;
    int64_t x = 0;
    int64_t y = 0; // storage row, bottom row first
};

DecodeResult DecodeRunLength(const uint8_t* data, size_t size, const BmpHeader& h, TwDIB* out) {
    // Run-length pictures are stored bottom-up only, at the depth their codes are made for.
    const uint32_t depth = h.compression == kRle8 ? 8 : h.compression == kRle4 ? 4 : 24;
    if (h.height < 0 || h.bits != depth) {
        return false;
    }
    // RLE24 has no colour table to read (a declared one is passed over).
    const uint64_t entries = depth == 24 ? 0 : TableEntries(h);
    if (entries > 256 || h.tableStart + entries * 4 > size) {
        return false;
    }
    const uint64_t tableEnd = h.tableStart + (depth == 24 ? TableEntries(h) : entries) * 4;
    const uint64_t start = std::max(h.pixelOffset, tableEnd);
    if (start > size) {
        return false;
    }
    if (StepOutcome room = DecodeLimits::Check(uint64_t(h.width), uint64_t(h.height), 0); !room) {
        return room;
    }
    if (!out->Create(int(h.width), int(h.height), 24)) {
        return DecodeLimits::OutOfMemory();
    }
    RunLengthDecoder decoder(data + h.tableStart, int(entries), int(h.bits), out);
    if (!decoder.Run(data + start, size_t(size - start))) {
        out->Free();
        return false;
    }
    return true;
}

// One colour channel of a 16 or 32-bit pixel: its mask's bits scaled to 0..255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint64_t maximum = 0; // the mask's value range, shifted down

    explicit Channel(uint32_t m) : mask(m) {
        if (mask == 0) {
            return;
        }
        while (((mask >> shift) & 1) == 0) {
            ++shift;
        }
        maximum = mask >> shift;
    }

    // Rounded to the nearest step of 255.
    uint8_t Value(uint32_t pixel) const {
        if (maximum == 0) {
            return 0;
        }
        const uint64_t value = (pixel & mask) >> shift;
        return uint8_t((value * 255 + maximum / 2) / maximum);
    }
};

// The colour table as 4-byte blue-green-red entries, whatever the header's entry size.
bool ReadTable(const uint8_t* data, size_t size, const BmpHeader& h, std::vector<uint8_t>* table) {
    const uint64_t entries = std::min<uint64_t>(TableEntries(h), 256);
    if (h.tableStart + entries * h.entryBytes > size) {
        return false;
    }
    table->assign(size_t(entries) * 4, 0);
    for (uint64_t i = 0; i < entries; ++i) {
        std::memcpy(table->data() + 4 * i, data + h.tableStart + i * h.entryBytes, 3);
    }
    return true;
}

DecodeResult DecodeRows(const uint8_t* data, size_t size, const BmpHeader& h, TwDIB* out) {
    const uint32_t bits = h.bits;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 &&
        bits != 32) {
        return false;
    }
    const bool masked = h.compression == kBitFields || h.compression == kAlphaBitFields;
    if (masked && ((bits != 16 && bits != 32) || !h.masksRead)) {
        return false;
    }
    if (!HoldsEveryRow(h, size)) {
        return false;
    }
    std::vector<uint8_t> table;
    if (bits <= 8 && !ReadTable(data, size, h, &table)) {
        return false;
    }
    // Without masks, 16-bit pixels are 5-5-5 and 32-bit pixels 8-8-8 with the top byte
    // unused (opaque); alpha comes only from a mask.
    uint32_t masks[4] = {0, 0, 0, 0};
    if (masked) {
        std::memcpy(masks, h.masks, sizeof masks);
    } else if (bits == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else if (bits == 32) {
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    }
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);

    const int width = int(h.width);
    const int height = int(h.height < 0 ? -h.height : h.height);
    if (StepOutcome room = DecodeLimits::Check(uint64_t(width), uint64_t(height), 0); !room) {
        return room;
    }
    if (!out->Create(width, height, 24)) {
        return DecodeLimits::OutOfMemory();
    }
    const uint64_t tableEnd = h.tableStart + TableEntries(h) * h.entryBytes;
    const uint8_t* pixels = data + std::max(h.pixelOffset, tableEnd);
    const size_t stride = ((size_t(width) * bits + 31) / 32) * 4;
    const int entries = int(table.size() / 4);
    for (int row = 0; row < height; ++row) {
        // Storage row 0 is the bottom row; a top-down file stores the top row first.
        const uint8_t* in = pixels + stride * size_t(h.height < 0 ? height - 1 - row : row);
        uint8_t* bgr = out->Row(row);
        for (int x = 0; x < width; ++x, bgr += 3) {
            if (bits <= 8) {
                const size_t bit = size_t(x) * bits;
                const int index = (in[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
                if (index < entries) {
                    std::memcpy(bgr, table.data() + 4 * index, 3);
                }
            } else if (bits == 24) {
                std::memcpy(bgr, in + 3 * size_t(x), 3);
            } else {
                const uint32_t pixel = bits == 16 ? LittleEndian(in + 2 * size_t(x), 2)
                                                  : LittleEndian(in + 4 * size_t(x), 4);
                const unsigned a = alpha.mask != 0 ? alpha.Value(pixel) : 255;
                bgr[0] = PixelConvert::OverBlack(blue.Value(pixel), a);
                bgr[1] = PixelConvert::OverBlack(green.Value(pixel), a);
                bgr[2] = PixelConvert::OverBlack(red.Value(pixel), a);
            }
        }
    }
    return true;
}

} // namespace

DecodeResult DecodeBmp(const uint8_t* data, size_t size, TwDIB* out) {
    BmpHeader header;
    if (!ReadHeader(data, size, &header)) {
        return false;
    }
    switch (header.compression) {
    case kRle8:
    case kRle4:
        return DecodeRunLength(data, size, header, out);
    case kOs2Rle24:
        if (header.headerSize != kOs2HeaderSize) {
            return false; // embedded JPEG: not read
        }
        return DecodeRunLength(data, size, header, out);
    case kRgb:
    case kBitFields:
    case kAlphaBitFields:
        if (DecodeResult decoded = DecodeRows(data, size, header, out); !decoded) {
            out->Free();
            return decoded;
        }
        return true;
    default:
        return false; // embedded PNG or OS/2 Huffman: not read
    }
}
