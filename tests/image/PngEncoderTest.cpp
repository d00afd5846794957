// The PNG writer: every picture the decoder gives comes back exactly, at every level; the file
// is a valid PNG for libpng and its stream a valid zlib stream for zlib (checksums included);
// the bytes do not depend on the number of threads; the cut into independently deflated
// pieces is invisible, whatever its size, and costs little in size; and the levels keep
// their order: the fast one larger than the default, the smallest one smaller.
#include "TestImages.h"
#include "image/RowParallel.h"
#include "image/codecs/ByteBuffer.h"
#include "image/codecs/Decoders.h"
#include "image/codecs/Encoders.h"
#include "image/codecs/PngWriter.h"

#include <csetjmp>
#include <cstring>
#include <gtest/gtest.h>
#include <png.h>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t BigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Walks the chunks of a PNG written by us: checks the signature, every CRC, the order
// IHDR, IDAT..., IEND, and the header's fields; returns the joined IDAT data.
Bytes CheckChunksAndJoinIdat(const Bytes& file, int width, int height) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes idat;
    EXPECT_GE(file.size(), 8u);
    EXPECT_EQ(std::memcmp(file.data(), signature, 8), 0);
    std::vector<std::string> types;
    size_t at = 8;
    while (at + 12 <= file.size()) {
        const uint32_t length = BigEndian(&file[at]);
        if (at + 12 + length > file.size()) {
            ADD_FAILURE() << "chunk runs past the end";
            return idat;
        }
        const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        const uLong crc = crc32(0, &file[at + 4], 4 + length);
        EXPECT_EQ(BigEndian(&file[at + 8 + length]), uint32_t(crc)) << type << " CRC";
        if (type == "IHDR") {
            EXPECT_EQ(length, 13u);
            EXPECT_EQ(BigEndian(&file[at + 8]), uint32_t(width));
            EXPECT_EQ(BigEndian(&file[at + 12]), uint32_t(height));
            EXPECT_EQ(Bytes(&file[at + 16], &file[at + 21]), (Bytes{8, 2, 0, 0, 0}));
        }
        if (type == "IDAT") {
            idat.insert(idat.end(), &file[at + 8], &file[at + 8 + length]);
        }
        if (types.empty() || types.back() != type) {
            types.push_back(type);
        }
        at += 12 + length;
    }
    EXPECT_EQ(at, file.size()) << "bytes after the last chunk";
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    return idat;
}

// zlib's own inflate over the whole stream: the Adler-32 at its end is checked too.
// Returns the filtered lines.
Bytes Inflate(const Bytes& stream, size_t expected) {
    Bytes lines(expected + 1);
    uLongf size = uLongf(lines.size());
    EXPECT_EQ(uncompress(lines.data(), &size, stream.data(), uLong(stream.size())), Z_OK);
    lines.resize(size);
    EXPECT_EQ(lines.size(), expected);
    return lines;
}

struct MemoryReader {
    const Bytes* bytes;
    size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t count) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (count > reader->bytes->size() - reader->at) {
        png_error(png, "truncated");
    }
    std::memcpy(out, reader->bytes->data() + reader->at, count);
    reader->at += count;
}

void Fail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// libpng reads the file with no transformation at all: 8-bit RGB rows, top row first.
// Empty on any error.
Bytes ReadWithLibpng(const Bytes& file) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, nullptr);
    png_infop info = png_create_info_struct(png);
    Bytes pixels;
    MemoryReader reader{&file, 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    png_set_read_fn(png, &reader, ReadFromMemory);
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB || png_get_bit_depth(png, info) != 8) {
        png_error(png, "not 8-bit RGB");
    }
    const size_t rowBytes = png_get_rowbytes(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    pixels.resize(rowBytes * height);
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, pixels.data() + rowBytes * y, nullptr);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return pixels;
}

// The picture as PNG would store it: 8-bit RGB rows, top row first.
Bytes TopDownRgb(const TwDIB& image) {
    Bytes rgb;
    for (int y = image.Height() - 1; y >= 0; --y) {
        const uint8_t* p = image.Row(y);
        for (int x = 0; x < image.Width(); ++x, p += 3) {
            rgb.insert(rgb.end(), {p[2], p[1], p[0]});
        }
    }
    return rgb;
}

Bytes Written(const TwDIB& image, size_t pieceBytes = PngWriter::kPieceBytes,
              int level = SaveOptions{}.pngCompressionLevel) {
    ByteBuffer out;
    EXPECT_TRUE(PngWriter::Write(image, &out, pieceBytes, level));
    return Bytes(out.Data(), out.Data() + out.Size());
}

// Everything a reader may rely on, and the pixels back exactly through both readers.
void ExpectValidAndExact(const TwDIB& image, const Bytes& file) {
    const int w = image.Width(), h = image.Height();
    const Bytes lines =
        Inflate(CheckChunksAndJoinIdat(file, w, h), size_t(h) * (3 * size_t(w) + 1));
    for (size_t at = 0; at < lines.size(); at += 3 * size_t(w) + 1) {
        ASSERT_LE(lines[at], 4) << "filter type";
    }
    EXPECT_EQ(ReadWithLibpng(file), TopDownRgb(image));
    TwDIB back;
    ASSERT_TRUE(DecodePng(file.data(), file.size(), &back));
    EXPECT_TRUE(SameBlock(back, image)) << Describe(back) << " vs " << Describe(image);
}

// A photograph-like picture: smooth gradients with some noise, and a band of pure noise.
void MakePhotoLike(TwDIB* image, int width, int height, uint32_t seed) {
    ASSERT_TRUE(image->Create(width, height, 24));
    std::mt19937 random(seed);
    for (int row = 0; row < height; ++row) {
        uint8_t* p = image->Row(row);
        const bool noisy = row % 97 < 9;
        for (int x = 0; x < width; ++x, p += 3) {
            const int jitter = int(random() % 5);
            p[0] = uint8_t(noisy ? random() : uint32_t(x / 3 + jitter));
            p[1] = uint8_t(noisy ? random() : uint32_t(row / 2 + x / 7));
            p[2] = uint8_t(noisy ? random() : uint32_t((x * row) / 512 + jitter));
        }
    }
}

// A drawing: flat areas, lines, and one small glyph stamped again and again, as in text.
void MakeDrawing(TwDIB* image, int width, int height) {
    ASSERT_TRUE(image->Create(width, height, 24));
    std::mt19937 random(3);
    uint8_t glyph[8][8];
    for (auto& line : glyph) {
        for (uint8_t& dot : line) {
            dot = random() % 3 == 0 ? 0 : 255;
        }
    }
    for (int row = 0; row < height; ++row) {
        uint8_t* p = image->Row(row);
        for (int x = 0; x < width; ++x, p += 3) {
            uint8_t value = row < height / 3 ? 250 : 255;
            if ((row / 8) % 3 != 2 && (x / 8) % 5 != 4) {
                value = glyph[row % 8][x % 8];
            }
            if (x % 97 == 0) {
                value = 40;
            }
            p[0] = value;
            p[1] = value;
            p[2] = uint8_t(row < height / 3 ? 200 : value);
        }
    }
}

// ---- Every colour type the decoder takes: decoded, written, and the same picture back.

struct SourceCase {
    const char* name;
    int colorType;
    int bitDepth;
    bool transparency; // a tRNS chunk
    bool interlaced;
};

void AppendToBytes(png_structp png, png_bytep data, size_t count) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}
void FlushNothing(png_structp) {}

// Writes rows (top row first, packed as the kind stores them) as a PNG of that kind, with
// libpng's defaults for everything else.
Bytes WriteWithLibpng(const SourceCase& c, int width, std::vector<Bytes>& rows) {
    Bytes file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &file, AppendToBytes, FlushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(rows.size()), c.bitDepth, c.colorType,
                 c.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const int maxValue = (1 << c.bitDepth) - 1;
    if (c.colorType == PNG_COLOR_TYPE_PALETTE) {
        std::vector<png_color> palette(size_t(maxValue + 1));
        std::vector<png_byte> alpha(palette.size());
        for (size_t i = 0; i < palette.size(); ++i) {
            palette[i] = {png_byte(i * 37), png_byte(255 - i * 11), png_byte(i * 5 + 3)};
            alpha[i] = png_byte(i * 97);
        }
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
        if (c.transparency) {
            png_set_tRNS(png, info, alpha.data(), int(alpha.size()), nullptr);
        }
    } else if (c.transparency) {
        png_color_16 key{};
        key.gray = png_uint_16(maxValue / 3);
        key.red = key.green = key.blue = png_uint_16(maxValue / 3);
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    for (Bytes& row : rows) {
        pointers.push_back(row.data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}

int Channels(int colorType) {
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default: // grey, palette
        return 1;
    }
}

// A source PNG of the given kind, made with libpng: values that use every bit of the depth.
Bytes MakeSourcePng(const SourceCase& c, int width, int height) {
    const int maxValue = (1 << c.bitDepth) - 1;
    const int samplesPerRow = width * Channels(c.colorType);
    const size_t rowBytes = (size_t(samplesPerRow) * c.bitDepth + 7) / 8;
    std::vector<Bytes> rows(static_cast<size_t>(height), Bytes(rowBytes));
    std::mt19937 random(uint32_t(c.colorType * 100 + c.bitDepth));
    for (int y = 0; y < height; ++y) {
        for (int s = 0; s < samplesPerRow; ++s) {
            // Every value of the depth somewhere; the transparent key and its neighbours too.
            const int value =
                (y * 7 + s) % 5 == 0 ? maxValue / 3 : int(random() % uint32_t(maxValue + 1));
            if (c.bitDepth == 16) {
                rows[size_t(y)][size_t(s) * 2] = uint8_t(value >> 8);
                rows[size_t(y)][size_t(s) * 2 + 1] = uint8_t(value);
            } else if (c.bitDepth == 8) {
                rows[size_t(y)][size_t(s)] = uint8_t(value);
            } else {
                const int perByte = 8 / c.bitDepth;
                const int shift = 8 - c.bitDepth * (1 + s % perByte);
                rows[size_t(y)][size_t(s / perByte)] |= uint8_t(value << shift);
            }
        }
    }
    return WriteWithLibpng(c, width, rows);
}

class PngRoundTrip : public ::testing::TestWithParam<SourceCase> {};

TEST_P(PngRoundTrip, TheDecodedPictureIsWrittenAndReadBackExactly) {
    const SourceCase c = GetParam();
    const Bytes source = MakeSourcePng(c, 37, 23);
    ASSERT_FALSE(source.empty());
    TwDIB decoded;
    ASSERT_TRUE(DecodePng(source.data(), source.size(), &decoded));
    ByteBuffer out;
    ASSERT_TRUE(EncodePng(decoded, &out));
    ExpectValidAndExact(decoded, Bytes(out.Data(), out.Data() + out.Size()));
}

INSTANTIATE_TEST_SUITE_P(
    ColourTypes, PngRoundTrip,
    ::testing::Values(SourceCase{"grey1", PNG_COLOR_TYPE_GRAY, 1, false, false},
                      SourceCase{"grey2", PNG_COLOR_TYPE_GRAY, 2, false, false},
                      SourceCase{"grey4", PNG_COLOR_TYPE_GRAY, 4, false, false},
                      SourceCase{"grey8", PNG_COLOR_TYPE_GRAY, 8, false, false},
                      SourceCase{"grey16", PNG_COLOR_TYPE_GRAY, 16, false, false},
                      SourceCase{"grey8_key", PNG_COLOR_TYPE_GRAY, 8, true, false},
                      SourceCase{"grey_alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
                      SourceCase{"grey_alpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false},
                      SourceCase{"rgb8", PNG_COLOR_TYPE_RGB, 8, false, false},
                      SourceCase{"rgb16", PNG_COLOR_TYPE_RGB, 16, false, false},
                      SourceCase{"rgb8_key", PNG_COLOR_TYPE_RGB, 8, true, false},
                      SourceCase{"rgb16_key", PNG_COLOR_TYPE_RGB, 16, true, false},
                      SourceCase{"rgb8_interlaced", PNG_COLOR_TYPE_RGB, 8, false, true},
                      SourceCase{"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
                      SourceCase{"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false},
                      SourceCase{"rgba8_interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, true},
                      SourceCase{"palette1", PNG_COLOR_TYPE_PALETTE, 1, false, false},
                      SourceCase{"palette2", PNG_COLOR_TYPE_PALETTE, 2, false, false},
                      SourceCase{"palette4", PNG_COLOR_TYPE_PALETTE, 4, false, false},
                      SourceCase{"palette8", PNG_COLOR_TYPE_PALETTE, 8, false, false},
                      SourceCase{"palette8_alpha", PNG_COLOR_TYPE_PALETTE, 8, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Sizes and cuts: tiny pictures, one piece per row, pieces that end mid-window.

struct CutCase {
    int width;
    int height;
    size_t pieceBytes; // 1: every row its own piece
};

class PngPieces : public ::testing::TestWithParam<CutCase> {
protected:
    void TearDown() override { RowParallel::SetThreadCount(2); }
};

TEST_P(PngPieces, AnyCutGivesAValidExactFileWithTheSameBytesOnOneAndTwoThreads) {
    const CutCase c = GetParam();
    TwDIB image;
    MakePhotoLike(&image, c.width, c.height, uint32_t(c.width * 7 + c.height));
    RowParallel::SetThreadCount(1);
    const Bytes one = Written(image, c.pieceBytes);
    RowParallel::SetThreadCount(2);
    const Bytes two = Written(image, c.pieceBytes);
    EXPECT_EQ(one, two);
    ExpectValidAndExact(image, two);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PngPieces,
    ::testing::Values(CutCase{1, 1, PngWriter::kPieceBytes}, CutCase{1, 1, 1},
                      CutCase{1, 300, PngWriter::kPieceBytes}, CutCase{1, 300, 1},
                      CutCase{300, 1, PngWriter::kPieceBytes}, CutCase{2, 2, 1},
                      CutCase{1, 9000, 1000},    // narrow rows: the dictionary is many rows
                      CutCase{97, 61, 1},        // every row its own piece
                      CutCase{400, 300, 5000},   // a few rows a piece, window > piece
                      CutCase{3000, 40, 100000}, // a row longer than the window
                      CutCase{12000, 3, 1},      // rows of 36 KB: history of one row
                      CutCase{1500, 800, PngWriter::kPieceBytes})); // several default pieces

// A picture big enough for many default pieces, through the codec's own entry point.
TEST(PngWriterLarge, ManyPiecesOnAllThreadsMatchOneThread) {
    TwDIB image;
    MakePhotoLike(&image, 2100, 1700, 5); // about 10.7 MB of lines: 11 pieces
    ByteBuffer out;
    RowParallel::SetThreadCount(1);
    ASSERT_TRUE(EncodePng(image, &out));
    const Bytes one(out.Data(), out.Data() + out.Size());
    RowParallel::SetThreadCount(2);
    ASSERT_TRUE(EncodePng(image, &out));
    const Bytes two(out.Data(), out.Data() + out.Size());
    EXPECT_EQ(one, two);
    ExpectValidAndExact(image, two);
}

// ---- Levels: every level writes the picture exactly, with the same bytes on one and two
// threads; where a picture is cut, its pieces are joined at every level.

class PngLevels : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { RowParallel::SetThreadCount(2); }
};

TEST_P(PngLevels, EveryLevelWritesTheSamePictureOnOneAndTwoThreads) {
    const int level = GetParam();
    // A drawing above a photograph, cut into pieces of a few rows: the drawing's pieces are
    // redundant enough to be deflated again at the default levels, the photograph's not.
    TwDIB drawing, photo, image;
    MakeDrawing(&drawing, 300, 40);
    MakePhotoLike(&photo, 300, 40, 9);
    ASSERT_TRUE(image.Create(300, 80, 24));
    std::memcpy(image.Row(0), photo.Row(0), size_t(photo.RowStride()) * 40);
    std::memcpy(image.Row(40), drawing.Row(0), size_t(drawing.RowStride()) * 40);
    RowParallel::SetThreadCount(1);
    const Bytes one = Written(image, 20000, level);
    RowParallel::SetThreadCount(2);
    const Bytes two = Written(image, 20000, level);
    EXPECT_EQ(one, two);
    ExpectValidAndExact(image, two);
}

INSTANTIATE_TEST_SUITE_P(OneToNine, PngLevels, ::testing::Range(1, 10));

// The pieces are deflated apart, so a piece's matches do not reach into the piece before:
// at the default piece size that costs under 1 % of the file, even for a drawing, whose
// matches are longest.
struct CutCostCase {
    const char* name;
    void (*make)(TwDIB* image);
};

class PngCutCost : public ::testing::TestWithParam<CutCostCase> {};

TEST_P(PngCutCost, DefaultPiecesCostUnderOnePerCentOfOnePiece) {
    TwDIB image;
    GetParam().make(&image);
    const Bytes pieces = Written(image);
    const Bytes whole = Written(image, size_t{1} << 30);
    ASSERT_GT(pieces.size(), 0u);
    EXPECT_LE(double(pieces.size()), 1.01 * double(whole.size()))
        << "pieces " << pieces.size() << ", one piece " << whole.size();
    ExpectValidAndExact(image, pieces);
}

// ---- Size: no bigger than libpng's defaults (all filters, zlib's default level) made it.

Bytes WrittenByLibpngDefaults(const TwDIB& image) {
    const Bytes rgb = TopDownRgb(image);
    const size_t rowBytes = 3 * size_t(image.Width());
    std::vector<Bytes> rows;
    for (size_t at = 0; at < rgb.size(); at += rowBytes) {
        rows.emplace_back(rgb.begin() + long(at), rgb.begin() + long(at + rowBytes));
    }
    return WriteWithLibpng({"rgb8", PNG_COLOR_TYPE_RGB, 8, false, false}, image.Width(), rows);
}

struct SizeCase {
    const char* name;
    void (*make)(TwDIB* image);
};

class PngSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PngSize, NoBiggerThanLibpngDefaultsPlusFivePerCent) {
    TwDIB image;
    GetParam().make(&image);
    const Bytes ours = Written(image);
    const Bytes before = WrittenByLibpngDefaults(image);
    ASSERT_FALSE(before.empty());
    EXPECT_LE(double(ours.size()), 1.05 * double(before.size()))
        << "ours " << ours.size() << ", libpng " << before.size();
    ExpectValidAndExact(image, ours);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PngSize,
    ::testing::Values(SizeCase{"photo_like",
                               [](TwDIB* image) { MakePhotoLike(image, 900, 700, 2); }},
                      SizeCase{"drawing", [](TwDIB* image) { MakeDrawing(image, 1200, 900); }}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Pictures, PngCutCost,
    ::testing::Values(CutCostCase{"photo_like",
                                  [](TwDIB* image) { MakePhotoLike(image, 1000, 1100, 4); }},
                      CutCostCase{"drawing", [](TwDIB* image) { MakeDrawing(image, 1200, 1000); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The three choices of the settings keep their order in size, on a photograph-like picture
// and on a drawing.
TEST(PngLevelOrder, FastIsLargerThanTheDefaultAndSmallestIsSmaller) {
    TwDIB photo, drawing;
    MakePhotoLike(&photo, 400, 300, 6);
    MakeDrawing(&drawing, 400, 300);
    for (const TwDIB* image : {&photo, &drawing}) {
        const Bytes fast = Written(*image, PngWriter::kPieceBytes, 1);
        const Bytes usual = Written(*image, PngWriter::kPieceBytes, 6);
        const Bytes smallest = Written(*image, PngWriter::kPieceBytes, 9);
        EXPECT_GT(fast.size(), usual.size());
        EXPECT_GT(usual.size(), smallest.size());
    }
}

TEST(PngWriterInput, RefusesAnEmptyPicture) {
    TwDIB empty;
    ByteBuffer out;
    EXPECT_FALSE(PngWriter::Write(empty, &out));
}

} // namespace
