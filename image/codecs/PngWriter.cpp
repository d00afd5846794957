#include "PngWriter.h"

#include "../RowParallel.h"
#include "../TwDIB.h"
#include "ByteBuffer.h"
#include "PngRowFilter.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <vector>
#include <zlib.h>

namespace {

// Filtered photographs are mostly noise in their low bits, where nearly all of the gain is
// the Huffman coding. On such a piece zlib's level 1 (its fast matcher) takes a third of the
// default level's time, and its result is within 3 % of the default level's where it brings
// the piece to 0.6 of its size, and smaller than it above about 0.66. The more redundant a
// piece, the more the default level (with Z_FILTERED, as libpng uses it) finds that level 1
// leaves: some 14 % at 0.44, up to two thirds on drawings, text and flat colour. So every
// piece gets level 1, and the default level after it where level 1 left less than
// kThoroughBelow of the piece; a piece whose first 64 KB deflate below kDrawingBelow is a
// drawing and gets the default level at once. Either way the choice depends on the
// picture alone. The "default level" here is the save's PNG compression level, which is
// zlib's default (6) unless the save's options name another.
constexpr int kFastLevel = 1;
constexpr double kThoroughBelow = 0.58;
constexpr double kDrawingBelow = 0.3;
constexpr size_t kSampleBytes = size_t{1} << 16;
constexpr int kWindowBits = 15;
constexpr size_t kWindow = size_t{1} << kWindowBits;
constexpr int kMemLevel = 8;
// IDAT chunks of this many bytes (the last one shorter).
constexpr size_t kIdatBytes = size_t{1} << 18;

// zlib's memory comes from the same place as the rest of the program's, so that running
// out of it is seen (and tested) the same way.
voidpf Allocate(voidpf, uInt items, uInt size) {
    return ::operator new(size_t(items) * size, std::nothrow);
}
void Free(voidpf, voidpf block) {
    ::operator delete(block);
}

struct Geometry {
    int width;
    int height;
    int thoroughLevel; // the save's PNG compression level
    size_t rowBytes;   // 3 x width
    size_t lineBytes;  // filter byte + row
    int rowsPerPiece;
    int pieces;
};

struct Piece {
    std::vector<uint8_t> deflated;
    uLong adler = 1;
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

// The buffers one thread reuses from piece to piece.
struct Workspace {
    std::vector<uint8_t> rows[2]; // the current and the previous row, as RGB
    std::vector<uint8_t> scratch;
    std::vector<uint8_t> filtered;
    std::vector<uint8_t> sample; // the deflated sample that chooses the level

    explicit Workspace(const Geometry& g)
        : rows{std::vector<uint8_t>(g.rowBytes), std::vector<uint8_t>(g.rowBytes)},
          scratch(5 * g.rowBytes) {}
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

// Deflates `size` bytes at `input` into `out` at the given level, with the `dictionary`
// bytes before them as history; the last piece ends the stream, the others end with a
// sync flush. `thorough` says the level is the thorough one.
bool Deflate(int level, bool thorough, const uint8_t* input, size_t size, size_t dictionary,
             bool last, std::vector<uint8_t>* out) {
    // Ends the stream on every way out, the exception of a failed resize included.
    struct Stream {
        z_stream z{};
        bool open = false;
        ~Stream() {
            if (open) {
                deflateEnd(&z);
            }
        }
    } stream;
    stream.z.zalloc = Allocate;
    stream.z.zfree = Free;
    // Z_FILTERED at the thorough level, as libpng does for filtered rows.
    const int strategy = thorough ? Z_FILTERED : Z_DEFAULT_STRATEGY;
    stream.open =
        deflateInit2(&stream.z, level, Z_DEFLATED, -kWindowBits, kMemLevel, strategy) == Z_OK;
    if (!stream.open) {
        return false;
    }
    if (dictionary > 0 &&
        deflateSetDictionary(&stream.z, input - dictionary, uInt(dictionary)) != Z_OK) {
        return false;
    }
    // Room for the worst case plus the sync flush's empty stored block.
    out->resize(deflateBound(&stream.z, uLong(size)) + 64);
    stream.z.next_in = const_cast<Bytef*>(input);
    stream.z.avail_in = uInt(size);
    stream.z.next_out = out->data();
    stream.z.avail_out = uInt(out->size());
    const int status = deflate(&stream.z, last ? Z_FINISH : Z_SYNC_FLUSH);
    out->resize(stream.z.total_out);
    const bool flushed = last ? status == Z_STREAM_END : status == Z_OK && stream.z.avail_out > 0;
    return flushed && stream.z.avail_in == 0;
}

// Deflates one piece, with the lines that precede it (at most one window's worth) as its
// dictionary.
bool DeflatePiece(const TwDIB& image, const Geometry& g, int index, Workspace* work, Piece* piece) {
    const int first = index * g.rowsPerPiece;
    const int end = std::min(g.height, first + g.rowsPerPiece);
    const int historyRows = std::min<int>(first, int((kWindow + g.lineBytes - 1) / g.lineBytes));
    const size_t historyBytes = size_t(historyRows) * g.lineBytes;
    const size_t inputBytes = size_t(end - first) * g.lineBytes;
    work->filtered.resize(historyBytes + inputBytes);
    FilterRows(image, g, first - historyRows, end, work, work->filtered.data());
    const uint8_t* input = work->filtered.data() + historyBytes;
    const size_t dictionary = std::min(historyBytes, kWindow);
    const bool last = end == g.height;

    // A sample of the piece's start that deflates very well marks a drawing: straight to
    // the thorough level. Else the fast level, and the thorough one after it where the
    // piece turns out redundant enough for it to pay.
    const size_t sample = std::min(inputBytes, kSampleBytes);
    if (!Deflate(kFastLevel, false, input, sample, dictionary, true, &work->sample)) {
        return false;
    }
    const bool drawing = double(work->sample.size()) < kDrawingBelow * double(sample);
    piece->ok = Deflate(drawing ? g.thoroughLevel : kFastLevel, drawing, input, inputBytes,
                        dictionary, last, &piece->deflated);
    if (piece->ok && !drawing &&
        double(piece->deflated.size()) < kThoroughBelow * double(inputBytes)) {
        piece->ok =
            Deflate(g.thoroughLevel, true, input, inputBytes, dictionary, last, &piece->deflated);
    }
    // The room for the worst case is given back: the pieces wait for each other in memory.
    piece->deflated.shrink_to_fit();
    piece->adler = adler32(1, input, uInt(inputBytes));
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
            crc = crc32(crc, bytes, uInt(take));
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
        crc = crc32(0, header + 4, 4);
    }

    ByteBuffer* out;
    size_t filled = 0;
    size_t lengthAt = 0;
    uLong crc = 0;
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
    uLong crc = crc32(0, head + 4, 4);
    if (size > 0) {
        crc = crc32(crc, data, size); // (a null buffer would restart the CRC)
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
    // Deflate with a 32 KB window; the check bits make the header a multiple of 31. The
    // level field (a hint only) says "fastest", as zlib writes it for level 1.
    const uint8_t zlibHeader[2] = {0x78, 0x01};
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
    g.thoroughLevel = std::clamp(level, 1, 9);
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
