#include "PngWriter.h"

#include "../RowParallel.h"
#include "../TwDIB.h"
#include "ByteBuffer.h"
#include "DeflateJoin.h"
#include "PngRowFilter.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <new>
#include <vector>
#include <zlib.h>

namespace {

// Filtered rows are deflated by libdeflate, which makes about what zlib makes at the same
// level in a third to a sixth of its time, and less still on smooth pictures, where zlib's
// match search is at its slowest. The save's level (zlib's scale) chooses how:
//  - 1 to 3: libdeflate's own fast levels; 1 is the fast choice of the settings;
//  - 4 to 6, the default (6): its level 4, which finds nearly all a photograph's matches
//    (its level 6 makes photographs under 2 % smaller in half as much time again). Where a
//    piece comes out below a sixteenth of its size (drawings, text, flat colour, smooth
//    gradients), it is deflated again at level 7, whose deeper match search finds the long
//    repeats of such pictures: a drawing's file at about 0.6 of level 4's, as small as zlib's
//    level 6 makes it or smaller, in less time than zlib takes (level 8 and up take several
//    times as long there for a few per cent);
//  - 7 to 9: its slow levels 8 to 10; 9, the smallest choice of the settings, is level 10,
//    whose thorough parsing makes files some 4 % smaller than zlib's level 9 could, and a
//    drawing an eighth smaller than the default, in about zlib's level 9's time (levels 11
//    and 12 take up to four times as long again, for under 1 % on photographs).
struct Effort {
    int level;
    bool againWhenRedundant;
};
Effort EffortFor(int level) { // 1 to 9
    constexpr Effort kEfforts[10] = {{1, false}, {1, false}, {2, false}, {3, true},  {4, true},
                                     {4, true},  {4, true},  {8, false}, {9, false}, {10, false}};
    return kEfforts[level];
}
constexpr int kRedundantLevel = 7;
constexpr size_t kRedundantBelow = 16; // deflated to under 1/16 of its size

// The zlib header's level field (a hint only), as zlib writes it for the save's level:
// fastest, fast, default, slowest.
uint8_t LevelHint(int level) {
    return level <= 1 ? 0 : level <= 5 ? 1 : level == 6 ? 2 : 3;
}

// IDAT chunks of this many bytes (the last one shorter).
constexpr size_t kIdatBytes = size_t{1} << 18;

// libdeflate's memory comes from the same place as the rest of the program's, so that
// running out of it is seen (and tested) the same way. The allocator is the library's, for
// the whole process, and may only change while none of its compressors exists: so it is
// installed once, before main, when no other thread can be using it.
void* Allocate(size_t size) {
    return ::operator new(size, std::nothrow);
}
void Free(void* block) {
    ::operator delete(block);
}
[[maybe_unused]] const bool allocatorInstalled = [] {
    libdeflate_set_memory_allocator(Allocate, Free);
    return true;
}();

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const {
        libdeflate_free_compressor(compressor);
    }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;

struct Geometry {
    int width;
    int height;
    int level; // the save's, 1 to 9
    Effort effort;
    size_t rowBytes;  // 3 x width
    size_t lineBytes; // filter byte + row
    int rowsPerPiece;
    int pieces;
};

struct Piece {
    std::vector<uint8_t> deflated;
    uint32_t adler = 1;
    size_t inputBytes = 0;
    bool ok = false;
};

// Top row first, RGB: PNG's order. The bitmap is bottom-up BGR.
void CopyRgb(const TwDIB& image, int pngRow, uint8_t* rgb) {
    const uint8_t* bgr = image.Row(image.Height() - 1 - pngRow);
    const int width = image.Width();
    for (int x = 0; x < width; ++x, bgr += 3, rgb += 3) {
        rgb[0] = bgr[2];
        rgb[1] = bgr[1];
        rgb[2] = bgr[0];
    }
}

// What one thread reuses from piece to piece.
struct Workspace {
    std::vector<uint8_t> rows[2]; // the current and the previous row, as RGB
    std::vector<uint8_t> scratch;
    std::vector<uint8_t> filtered;
    Compressor compressor;
    Compressor redundantCompressor; // made when first needed
    // Room for a piece's worst case (not cleared: the deflate writes what is read).
    std::unique_ptr<uint8_t[]> deflated;
    size_t deflatedRoom = 0;

    explicit Workspace(const Geometry& g)
        : rows{std::vector<uint8_t>(g.rowBytes), std::vector<uint8_t>(g.rowBytes)},
          scratch(5 * g.rowBytes), compressor(libdeflate_alloc_compressor(g.effort.level)) {}
};

// Filters PNG rows [first, end) into `out`, one line after the other.
void FilterRows(const TwDIB& image, const Geometry& g, int first, int end, Workspace* work,
                uint8_t* out) {
    uint8_t* current = work->rows[0].data();
    uint8_t* previous = work->rows[1].data();
    if (first > 0) {
        CopyRgb(image, first - 1, previous);
    }
    for (int y = first; y < end; ++y, out += g.lineBytes) {
        CopyRgb(image, y, current);
        PngRowFilter::FilterRow(current, y > 0 ? previous : nullptr, g.rowBytes, 3, out,
                                work->scratch.data());
        std::swap(current, previous);
    }
}

// Filters and deflates one piece. Every piece but the last is made continuable, so that the
// next one's deflate stream carries on from it.
bool DeflatePiece(const TwDIB& image, const Geometry& g, int index, Workspace* work, Piece* piece) {
    if (work->compressor == nullptr) {
        return false;
    }
    const int first = index * g.rowsPerPiece;
    const int end = std::min(g.height, first + g.rowsPerPiece);
    const size_t inputBytes = size_t(end - first) * g.lineBytes;
    work->filtered.resize(inputBytes);
    FilterRows(image, g, first, end, work, work->filtered.data());

    // The worst case of any level (null: of every compressor), so both levels fit.
    const size_t bound = libdeflate_deflate_compress_bound(nullptr, inputBytes);
    if (work->deflatedRoom < bound) {
        work->deflated.reset();
        work->deflated.reset(new uint8_t[bound]);
        work->deflatedRoom = bound;
    }
    size_t size = libdeflate_deflate_compress(work->compressor.get(), work->filtered.data(),
                                              inputBytes, work->deflated.get(), bound);
    if (g.effort.againWhenRedundant && size > 0 && size < inputBytes / kRedundantBelow) {
        if (work->redundantCompressor == nullptr) {
            work->redundantCompressor.reset(libdeflate_alloc_compressor(kRedundantLevel));
            if (work->redundantCompressor == nullptr) {
                return false;
            }
        }
        size = libdeflate_deflate_compress(work->redundantCompressor.get(), work->filtered.data(),
                                           inputBytes, work->deflated.get(), bound);
    }
    // The pieces wait for each other in memory: each keeps its own size, and room for the
    // empty stored block that may end it.
    piece->deflated.reserve(size + 5);
    piece->deflated.assign(work->deflated.get(), work->deflated.get() + size);
    piece->ok = size > 0 && (end == g.height || DeflateJoin::MakeContinuable(&piece->deflated));
    piece->adler = libdeflate_adler32(1, work->filtered.data(), inputBytes);
    piece->inputBytes = inputBytes;
    return piece->ok;
}

// Appends bytes to the file, cut into IDAT chunks of kIdatBytes.
class IdatStream {
public:
    explicit IdatStream(ByteBuffer* out) : out(out) {}

    void Add(const uint8_t* bytes, size_t count) {
        while (count > 0) {
            if (filled == kIdatBytes) {
                Close();
            }
            if (filled == 0) {
                Open();
            }
            const size_t take = std::min(count, kIdatBytes - filled);
            out->Append(bytes, take);
            crc = libdeflate_crc32(crc, bytes, take);
            filled += take;
            bytes += take;
            count -= take;
        }
    }

    void Close() {
        if (filled == 0 && lengthAt == 0) {
            return;
        }
        uint8_t* length = out->Data() + lengthAt;
        length[0] = uint8_t(filled >> 24);
        length[1] = uint8_t(filled >> 16);
        length[2] = uint8_t(filled >> 8);
        length[3] = uint8_t(filled);
        const uint8_t sum[4] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8),
                                uint8_t(crc)};
        out->Append(sum, 4);
        filled = 0;
        lengthAt = 0;
    }

    // Bytes the file needs for `count` bytes of zlib stream: each chunk's length, type and CRC.
    static size_t Framed(size_t count) { return count + (count / kIdatBytes + 1) * 12; }

private:
    void Open() {
        static const uint8_t header[8] = {0, 0, 0, 0, 'I', 'D', 'A', 'T'};
        lengthAt = out->Size();
        out->Append(header, 8);
        crc = libdeflate_crc32(0, header + 4, 4);
    }

    ByteBuffer* out;
    size_t filled = 0;
    size_t lengthAt = 0;
    uint32_t crc = 0;
};

void PutBigEndian(uint32_t value, uint8_t* to) {
    to[0] = uint8_t(value >> 24);
    to[1] = uint8_t(value >> 16);
    to[2] = uint8_t(value >> 8);
    to[3] = uint8_t(value);
}

// A chunk whose data is small and whole: IHDR, IEND.
void AppendChunk(ByteBuffer* out, const char* type, const uint8_t* data, uint32_t size) {
    uint8_t head[8];
    PutBigEndian(size, head);
    std::memcpy(head + 4, type, 4);
    out->Append(head, 8);
    if (size > 0) {
        out->Append(data, size);
    }
    uint32_t crc = libdeflate_crc32(0, head + 4, 4);
    if (size > 0) {
        crc = libdeflate_crc32(crc, data, size);
    }
    uint8_t tail[4];
    PutBigEndian(uint32_t(crc), tail);
    out->Append(tail, 4);
}

bool Assemble(const Geometry& g, const std::vector<Piece>& pieces, ByteBuffer* out) {
    size_t streamBytes = 2 + 4;
    for (const Piece& piece : pieces) {
        streamBytes += piece.deflated.size();
    }
    out->Clear();
    // Everything is reserved at once, so no Append below can fail.
    if (!out->Reserve(8 + 25 + IdatStream::Framed(streamBytes) + 12)) {
        return false;
    }
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out->Append(signature, 8);
    uint8_t ihdr[13];
    PutBigEndian(uint32_t(g.width), ihdr);
    PutBigEndian(uint32_t(g.height), ihdr + 4);
    ihdr[8] = 8;  // bits per sample
    ihdr[9] = 2;  // RGB
    ihdr[10] = 0; // deflate
    ihdr[11] = 0; // adaptive filtering
    ihdr[12] = 0; // not interlaced
    AppendChunk(out, "IHDR", ihdr, 13);

    IdatStream idat(out);
    // Deflate with a 32 KB window, the level hint, and the check bits that make the header a
    // multiple of 31.
    uint8_t zlibHeader[2] = {0x78, uint8_t(LevelHint(g.level) << 6)};
    zlibHeader[1] = uint8_t(zlibHeader[1] + 31 - (zlibHeader[0] * 256 + zlibHeader[1]) % 31);
    idat.Add(zlibHeader, 2);
    uLong adler = 1;
    for (const Piece& piece : pieces) {
        idat.Add(piece.deflated.data(), piece.deflated.size());
        adler = adler32_combine(adler, piece.adler, z_off_t(piece.inputBytes));
    }
    uint8_t trailer[4];
    PutBigEndian(uint32_t(adler), trailer);
    idat.Add(trailer, 4);
    idat.Close();
    AppendChunk(out, "IEND", nullptr, 0);
    return true;
}

} // namespace

namespace PngWriter {

bool Write(const TwDIB& image, ByteBuffer* out, size_t pieceBytes, int level) {
    if (image.IsEmpty() || image.BitCount() != 24 || image.Width() <= 0 || image.Height() <= 0) {
        return false;
    }
    Geometry g{};
    g.width = image.Width();
    g.height = image.Height();
    g.level = std::clamp(level, 1, 9);
    g.effort = EffortFor(g.level);
    g.rowBytes = size_t(g.width) * 3;
    g.lineBytes = g.rowBytes + 1;
    g.rowsPerPiece = int(std::clamp<size_t>(pieceBytes / g.lineBytes, 1, size_t(g.height)));
    g.pieces = (g.height + g.rowsPerPiece - 1) / g.rowsPerPiece;

    try {
        std::vector<Piece> pieces(size_t(g.pieces));
        // One band per thread, each taking the next piece until none is left: a thread that
        // the machine's other work slows down takes fewer pieces instead of holding up the
        // rest. Which thread deflates a piece changes nothing in its bytes.
        std::atomic<int> next{0};
        const int bands = std::min(RowParallel::ThreadCount(), g.pieces);
        RowParallel::For(bands, 1, [&](int, int) {
            Workspace work(g);
            for (int index = next++; index < g.pieces; index = next++) {
                if (!DeflatePiece(image, g, index, &work, &pieces[size_t(index)])) {
                    next = g.pieces; // the file fails: no use in the other pieces
                    return;
                }
            }
        });
        for (const Piece& piece : pieces) {
            if (!piece.ok) {
                return false;
            }
        }
        return Assemble(g, pieces, out);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace PngWriter
