#include "../DecodeLimits.h"
#include "../TwDIB.h"
#include "ByteBuffer.h"
#include "Decoders.h"
#include "Encoders.h"
#include "PixelConvert.h"
#include "PngWriter.h"

#include <csetjmp>
#include <cstring>
#include <png.h>
#include <vector>

// libpng reports errors by longjmp. The functions that call setjmp below hold only plain
// pointers and integers, so no destructor is skipped by the jump; every buffer they use is
// owned by the caller.

namespace {

struct ReadSource {
    const uint8_t* data;
    size_t size;
    size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t count) {
    auto* source = static_cast<ReadSource*>(png_get_io_ptr(png));
    if (count > source->size - source->position) {
        png_error(png, "truncated");
    }
    std::memcpy(out, source->data + source->position, count);
    source->position += count;
}

// True when every chunk up to IEND lies wholly within the data. libpng allocates (and clears)
// a buffer of the declared length before it reads a chunk's data, so a header that
// promises 2 GB of text in a file of a hundred bytes would cost that much memory and
// seconds of clearing before the file turned out truncated. A picture missing anything up
// to its IEND is refused anyway, so this only refuses it before libpng reads it.
bool ChunksWithinData(const uint8_t* data, size_t size) {
    size_t position = 8; // after the signature
    while (true) {
        if (size - position < 8) {
            return false;
        }
        const uint8_t* header = data + position;
        const uint32_t length = uint32_t(header[0]) << 24 | uint32_t(header[1]) << 16 |
                                uint32_t(header[2]) << 8 | header[3];
        // Length, type, data, CRC.
        if (length > size - position - 8 || size - position - 8 - length < 4) {
            return false;
        }
        position += 12 + size_t(length);
        if (std::memcmp(header + 4, "IEND", 4) == 0) {
            return true;
        }
    }
}

void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// Reads the header and sets up the transforms; false on damage, or the limits' refusal.
// *hasAlpha tells whether the rows come as RGBA (else BGR).
DecodeResult ReadHeader(png_structp png, png_infop info, int* width, int* height, bool* hasAlpha,
                        int* passes) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    png_uint_32 w = 0;
    png_uint_32 h = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlace = PNG_INTERLACE_NONE;
    png_get_IHDR(png, info, &w, &h, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    const bool alpha =
        (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // An interlaced picture with alpha is read whole into RGBA rows before compositing.
    const unsigned work =
        alpha && interlace != PNG_INTERLACE_NONE ? kPngInterlacedAlphaWorkBytes : 0;
    if (StepOutcome room = DecodeLimits::Check(w, h, work); !room) {
        return room;
    }
    png_set_expand(png);   // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    png_set_scale_16(png); // 16-bit samples to 8 bits, rounded
    png_set_gray_to_rgb(png);
    if (!alpha) {
        png_set_bgr(png);
    }
    *passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t expected = size_t(w) * (alpha ? 4 : 3);
    if (png_get_rowbytes(png, info) != expected) {
        return false;
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    *hasAlpha = alpha;
    return true;
}

// Reads every pass into the given row pointers (top row first).
bool ReadRows(png_structp png, png_bytepp rows, int height, int passes) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            png_read_row(png, rows[y], nullptr);
        }
    }
    png_read_end(png, nullptr);
    return true;
}

// Reads a non-interlaced RGBA picture row by row through one buffer, compositing each row
// over black into its storage row.
bool ReadRowsOverBlack(png_structp png, uint8_t* rgbaRow, TwDIB* out) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    const int height = out->Height();
    for (int y = 0; y < height; ++y) {
        png_read_row(png, rgbaRow, nullptr);
        PixelConvert::RgbaOverBlackToBgr(rgbaRow, out->Row(height - 1 - y), out->Width());
    }
    png_read_end(png, nullptr);
    return true;
}

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Starts libpng on the bytes of a PNG whose chunks all lie within them; false for bytes that
// are not one, or when libpng's own structures cannot be had. `source` must outlive the
// reader's use.
bool OpenReader(const uint8_t* data, size_t size, PngReader* reader, ReadSource* source) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0 || !ChunksWithinData(data, size)) {
        return false;
    }
    reader->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (reader->png == nullptr) {
        return false;
    }
    reader->info = png_create_info_struct(reader->png);
    if (reader->info == nullptr) {
        return false;
    }
    *source = ReadSource{data, size, 0};
    png_set_read_fn(reader->png, source, ReadFromMemory);
    return true;
}

} // namespace

DecodeResult DecodePng(const uint8_t* data, size_t size, TwDIB* out) {
    PngReader reader;
    ReadSource source{};
    if (!OpenReader(data, size, &reader, &source)) {
        return false;
    }

    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    int passes = 1;
    if (DecodeResult header =
            ReadHeader(reader.png, reader.info, &width, &height, &hasAlpha, &passes);
        !header) {
        return header;
    }
    if (!out->Create(width, height, 24)) {
        return DecodeLimits::OutOfMemory();
    }

    std::vector<png_bytep> rows(static_cast<size_t>(height));
    if (!hasAlpha) {
        // Opaque pictures are read straight into the bitmap, top row into the last
        // storage row.
        for (int y = 0; y < height; ++y) {
            rows[y] = out->Row(height - 1 - y);
        }
        return ReadRows(reader.png, rows.data(), height, passes);
    }

    // With alpha, an interlaced picture needs all its rows at once; a progressive one is
    // read row by row through one buffer.
    const size_t rowBytes = size_t(width) * 4;
    std::vector<uint8_t> rgba;
    if (passes > 1) {
        rgba.resize(rowBytes * height);
        for (int y = 0; y < height; ++y) {
            rows[y] = rgba.data() + rowBytes * y;
        }
        if (!ReadRows(reader.png, rows.data(), height, passes)) {
            return false;
        }
        for (int y = 0; y < height; ++y) {
            PixelConvert::RgbaOverBlackToBgr(rows[y], out->Row(height - 1 - y), width);
        }
        return true;
    }
    rgba.resize(rowBytes);
    return ReadRowsOverBlack(reader.png, rgba.data(), out);
}

DecodeResult ReadPngSize(const uint8_t* data, size_t size, int* width, int* height) {
    PngReader reader;
    ReadSource source{};
    if (!OpenReader(data, size, &reader, &source)) {
        return false;
    }
    // The decoder's own header checks, its limits among them.
    bool hasAlpha = false;
    int passes = 1;
    return ReadHeader(reader.png, reader.info, width, height, &hasAlpha, &passes);
}

EncodeResult EncodePng(const TwDIB& image, ByteBuffer* out, const SaveOptions& options) {
    return PngWriter::Write(image, out, PngWriter::kPieceBytes, options.pngCompressionLevel);
}
