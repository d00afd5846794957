// Files made to hurt: run-length BMPs that skip pixels or stop early, formats that are not
// ours under our names, and damaged files of every format decoded twice over memory that
// earlier work has left dirty.
#include "TempDir.h"
#include "TestImages.h"
#include "image/ImageCodec.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Appends the low `count` bytes of value, least significant first; for example, 0x1234 with count
// 2 gives 0x34, then 0x12.
void PutLittleEndian(std::string* bytes, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes->push_back(char(value >> (8 * i)));
    }
}

// A BMP with a 40-byte header, the colour table (B, G, R) and the given pixel data.
std::string MakeBmp(int width, int height, int bits, int compression, const std::vector<Bgr>& table,
                    const std::string& pixels) {
    // The fields are written in order: header size 40, width, height (a negative height is stored
    // in two's complement), one plane, bits, compression, pixel data size, 2835 for both
    // resolutions, colours used as the table size, and 0 important colours.
    std::string info;
    PutLittleEndian(&info, 40, 4);
    PutLittleEndian(&info, uint32_t(width), 4);
    PutLittleEndian(&info, uint32_t(height), 4);
    PutLittleEndian(&info, 1, 2);
    PutLittleEndian(&info, uint32_t(bits), 2);
    PutLittleEndian(&info, uint32_t(compression), 4);
    PutLittleEndian(&info, uint32_t(pixels.size()), 4);
    PutLittleEndian(&info, 2835, 4);
    PutLittleEndian(&info, 2835, 4);
    PutLittleEndian(&info, uint32_t(table.size()), 4);
    PutLittleEndian(&info, 0, 4);
    for (const Bgr& entry : table) {
        info += {char(entry.b), char(entry.g), char(entry.r), 0};
    }
    // The file header holds "BM", the total size, four reserved zero bytes and the offset of the
    // pixels. A three-entry table makes info 52 bytes, so the pixels start at 66.
    std::string file = "BM";
    PutLittleEndian(&file, uint32_t(14 + info.size() + pixels.size()), 4);
    PutLittleEndian(&file, 0, 4);
    PutLittleEndian(&file, uint32_t(14 + info.size()), 4);
    return file + info + pixels;
}

// A BMP with any header size from 40 to 124: the bit masks go after a 40-byte header, or
// into the longer header at its place for them.
std::string MakeMaskedBmp(uint32_t headerSize, int width, int height, int bits, int compression,
                          const std::vector<uint32_t>& masks, const std::string& pixels) {
    std::string info;
    for (const uint32_t field : {headerSize, uint32_t(width), uint32_t(height)}) {
        PutLittleEndian(&info, field, 4);
    }
    PutLittleEndian(&info, 1, 2);
    PutLittleEndian(&info, uint32_t(bits), 2);
    // Compression and data size, then four zero fields (both resolutions, colours used, important
    // colours), which complete 40 bytes.
    for (const uint32_t field : {uint32_t(compression), uint32_t(pixels.size()), 0u, 0u, 0u, 0u}) {
        PutLittleEndian(&info, field, 4);
    }
    // The masks go at offset 40 of the info. After a 40-byte header they extend it; in a 56-byte
    // header the four masks fill bytes 40 to 55 exactly.
    for (const uint32_t mask : masks) {
        PutLittleEndian(&info, mask, 4);
    }
    // The padding applies only when the header is longer than what has been written, so masks
    // after a 40-byte header are kept.
    info.resize(std::max<size_t>(info.size(), headerSize), '\0');
    std::string file = "BM";
    PutLittleEndian(&file, uint32_t(14 + info.size() + pixels.size()), 4);
    PutLittleEndian(&file, 0, 4);
    PutLittleEndian(&file, uint32_t(14 + info.size()), 4);
    return file + info + pixels;
}

std::string Codes(std::initializer_list<int> bytes) {
    std::string codes;
    for (const int byte : bytes) {
        codes.push_back(char(byte));
    }
    return codes;
}

// These are the compression codes written into the header; the cases below also pair each with the
// other depth.
constexpr int kRle8 = 1;
constexpr int kRle4 = 2;
const Bgr kBlack{0, 0, 0};
// Entry 0 is not black, so a pixel left at index 0 would show.
const std::vector<Bgr> kTable{{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};

struct RleCase {
    const char* name;
    std::string file;
    // Expected pixels, storage rows from the bottom; empty when the file must be refused.
    std::vector<std::vector<Bgr>> rows;
};

std::vector<RleCase> RleCases() {
    // a, b and c are table indexes 0, 1 and 2.
    const Bgr a = kTable[0], b = kTable[1], c = kTable[2];
    // 4 x 3 pixels: two of row 0, then a move to (1, 1), one pixel, the end. Everything else
    // is skipped and black.
    const std::string skipping = Codes({2, 1, 0, 0, 0, 2, 1, 0, 1, 2, 0, 1});
    // 60 x 40 pixels, one run per row, then the end: whole, and with most of it missing.
    std::string tall;
    for (int row = 0; row < 40; ++row) {
        // A run of 60 pixels of index row % 3, then 0,0 to end the line. After all 40 rows the
        // data is 162 bytes, including the final 0,1.
        tall += Codes({60, row % 3, 0, 0});
    }
    tall += Codes({0, 1});
    std::vector<std::vector<Bgr>> tallRows(40);
    for (int row = 0; row < 40; ++row) {
        tallRows[size_t(row)].assign(60, kTable[size_t(row % 3)]);
    }
    return {
        {"rle8-skips-and-ends-early",
         MakeBmp(4, 3, 8, kRle8, kTable, skipping),
         {{b, b, kBlack, kBlack}, {kBlack, c, kBlack, kBlack}, {kBlack, kBlack, kBlack, kBlack}}},
        {"rle8-end-of-line-only",
         MakeBmp(3, 2, 8, kRle8, kTable, Codes({1, 2, 0, 0, 0, 0})),
         {{c, kBlack, kBlack}, {kBlack, kBlack, kBlack}}},
        {"rle8-absolute-odd-count-padded",
         MakeBmp(3, 1, 8, kRle8, kTable, Codes({0, 3, 2, 0, 1, 0, 0, 1})),
         {{c, a, b}}},
        {"rle8-run-past-row-end-is-clipped",
         MakeBmp(3, 1, 8, kRle8, kTable, Codes({5, 1, 0, 1})),
         {{b, b, b}}},
        {"rle8-index-beyond-table-is-black",
         MakeBmp(2, 1, 8, kRle8, kTable, Codes({1, 7, 1, 200, 0, 1})),
         {{kBlack, kBlack}}},
        {"rle8-last-pixel-without-end-code",
         MakeBmp(2, 1, 8, kRle8, kTable, Codes({2, 2})),
         {{c, c}}},
        {"rle8-delta-past-the-top",
         MakeBmp(2, 2, 8, kRle8, kTable, Codes({1, 1, 0, 2, 0, 9})),
         {{b, kBlack}, {kBlack, kBlack}}},
        {"rle4-runs-and-absolute-nibbles",
         MakeBmp(5, 2, 4, kRle4, kTable,
                 Codes({3, 0x12, 0, 0, 0, 5, 0x12, 0x01, 0x20, 0x00, 0, 1})),
         {{b, c, b, kBlack, kBlack}, {b, c, a, b, c}}},
        {"rle8-whole-tall", MakeBmp(60, 40, 8, kRle8, kTable, tall), tallRows},
        // Refused: the data ends while rows are still to come.
        {"rle8-truncated-after-first-row",
         MakeBmp(4, 3, 8, kRle8, kTable, Codes({4, 1, 0, 0})),
         {}},
        {"rle8-80-percent-missing",
         MakeBmp(60, 40, 8, kRle8, kTable, tall.substr(0, tall.size() / 5)),
         {}},
        {"rle8-absolute-run-cut-short", MakeBmp(4, 1, 8, kRle8, kTable, Codes({0, 4, 1, 1})), {}},
        {"rle8-delta-cut-short", MakeBmp(4, 2, 8, kRle8, kTable, Codes({0, 2, 1})), {}},
        {"rle8-no-data", MakeBmp(4, 2, 8, kRle8, kTable, ""), {}},
        // Refused: run-length pictures are bottom-up, at the depth of their codes.
        {"rle8-top-down", MakeBmp(2, -1, 8, kRle8, kTable, Codes({2, 1, 0, 1})), {}},
        {"rle8-at-4-bits", MakeBmp(2, 1, 4, kRle8, kTable, Codes({2, 1, 0, 1})), {}},
        {"rle4-at-8-bits", MakeBmp(2, 1, 8, kRle4, kTable, Codes({2, 1, 0, 1})), {}},
        {"rle8-table-beyond-file",
         MakeBmp(2, 1, 8, kRle8, std::vector<Bgr>(300), "").substr(0, 80),
         {}},
    };
}

class RunLengthBmp : public ::testing::TestWithParam<RleCase> {};

TEST_P(RunLengthBmp, DecodesSkippedPixelsAsBlackAndRefusesMissingRows) {
    const RleCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.File("picture.bmp");
    WriteFileBytes(path, c.file);
    TwDIB image;
    const bool loaded = LoadImageFile(path, &image);
    // A refused file must also leave the target image empty, not partly filled.
    if (c.rows.empty()) {
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(image.IsEmpty());
        return;
    }
    ASSERT_TRUE(loaded);
    ASSERT_EQ(image.Height(), int(c.rows.size()));
    ASSERT_EQ(image.Width(), int(c.rows[0].size()));
    // PixelAt takes storage rows counted from the bottom, the same order as the expected rows.
    for (int row = 0; row < image.Height(); ++row) {
        for (int x = 0; x < image.Width(); ++x) {
            EXPECT_EQ(PixelAt(image, x, row), c.rows[size_t(row)][size_t(x)])
                << "x " << x << ", row " << row;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, RunLengthBmp, ::testing::ValuesIn(RleCases()),
                         [](const auto& info) { return TestName(info.param.name); });

struct BmpCase {
    const char* name;
    std::string file;
    std::vector<Bgr> pixels; // storage order; empty when the file must be refused
};

// Writes each value in `bytes` little-endian bytes, packing 16- or 32-bit pixels.
std::string Words(std::initializer_list<uint32_t> values, int bytes) {
    std::string out;
    for (const uint32_t value : values) {
        PutLittleEndian(&out, value, bytes);
    }
    return out;
}

std::vector<BmpCase> BmpCases() {
    const Bgr white{255, 255, 255};
    return {
        // 5-5-5 without masks; 31 steps scale to 255, 16 of 31 to 132.
        {"rgb16-555",
         MakeMaskedBmp(40, 2, 1, 16, 0, {}, Words({0x7FFF, 0x0010}, 2)),
         {white, {132, 0, 0}}},
        {"bitfields16-565",
         MakeMaskedBmp(40, 3, 1, 16, 3, {0xF800, 0x07E0, 0x001F},
                       Words({0xF800, 0x0400, 0x001F}, 2) + std::string(2, '\0')),
         {{0, 0, 255}, {0, 130, 0}, {255, 0, 0}}},
        {"rgb32-top-byte-ignored",
         MakeMaskedBmp(40, 1, 1, 32, 0, {}, Words({0x00102030}, 4)),
         {{0x30, 0x20, 0x10}}},
        {"alphabitfields32-v3-header",
         MakeMaskedBmp(56, 2, 1, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                       Words({0x80FF0000, 0x00FFFFFF}, 4)),
         {{0, 0, 128}, {0, 0, 0}}},
        {"alphabitfields32-after-header",
         MakeMaskedBmp(40, 1, 1, 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                       Words({0xFF0000FF}, 4)),
         {{255, 0, 0}}},
        {"rgb24-top-down",
         MakeMaskedBmp(40, 1, -2, 24, 0, {}, std::string("\x01\x02\x03\0\x04\x05\x06\0", 8)),
         {{4, 5, 6}, {1, 2, 3}}},
        {"bitfields-at-24-bits",
         MakeMaskedBmp(40, 1, 1, 24, 3, {1, 2, 4}, std::string(4, '\0')),
         {}},
        {"bitfields-masks-missing", MakeMaskedBmp(40, 1, 1, 16, 3, {}, "").substr(0, 56), {}},
        {"rgb16-truncated", MakeMaskedBmp(40, 4, 4, 16, 0, {}, std::string(30, '\x11')), {}},
        {"embedded-png", MakeMaskedBmp(40, 1, 1, 24, 5, {}, "\x89PNG\r\n\x1A\n"), {}},
        {"depth-7", MakeMaskedBmp(40, 1, 1, 7, 0, {}, std::string(4, '\0')), {}},
    };
}

class BmpVariants : public ::testing::TestWithParam<BmpCase> {};

TEST_P(BmpVariants, DecodeEveryDepthAndMaskExactly) {
    const BmpCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.File("variant.bmp");
    WriteFileBytes(path, c.file);
    TwDIB image;
    const bool loaded = LoadImageFile(path, &image);
    if (c.pixels.empty()) {
        EXPECT_FALSE(loaded);
        return;
    }
    ASSERT_TRUE(loaded);
    // The product check lets the flat pixel list fix the total count; the loop then indexes it as
    // row * width + x.
    ASSERT_EQ(image.Width() * image.Height(), int(c.pixels.size()));
    for (int row = 0; row < image.Height(); ++row) {
        for (int x = 0; x < image.Width(); ++x) {
            EXPECT_EQ(PixelAt(image, x, row), c.pixels[size_t(row * image.Width() + x)])
                << "x " << x << ", row " << row;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Headers, BmpVariants, ::testing::ValuesIn(BmpCases()),
                         [](const auto& info) { return TestName(info.param.name); });

// BMPs that Qt writes (1-bit, 8-bit with a table, 24-bit) decode to the pixels Qt reads.
TEST(BmpVariants, FilesWrittenByQtDecodeAsQtReadsThem) {
    QImage colour(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            colour.setPixel(x, y, qRgb(x * 30, y * 50, (x + y) * 20));
        }
    }
    // One colour picture and its 1-bit, 8-bit indexed and 8-bit grey conversions, each saved as
    // BMP by Qt.
    const QImage pictures[] = {colour, colour.convertToFormat(QImage::Format_Mono),
                               colour.convertToFormat(QImage::Format_Indexed8),
                               colour.convertToFormat(QImage::Format_Grayscale8)};
    TempDir dir;
    for (const QImage& picture : pictures) {
        const std::string path = dir.File("qt.bmp");
        ASSERT_TRUE(picture.save(QString::fromStdString(path), "BMP"));
        const QImage expected(QString::fromStdString(path), "BMP");
        ASSERT_FALSE(expected.isNull());
        TwDIB image;
        ASSERT_TRUE(LoadImageFile(path, &image)) << picture.format();
        ASSERT_EQ(image.Width(), 7);
        ASSERT_EQ(image.Height(), 5);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 7; ++x) {
                const QRgb want = expected.pixel(x, y);
                // Qt counts y from the top and TwDIB rows from the bottom, so y maps to row 4 - y.
                EXPECT_EQ(PixelAt(image, x, 4 - y), (Bgr{qBlue(want), qGreen(want), qRed(want)}))
                    << picture.format() << " at " << x << ", " << y;
            }
        }
    }
}

// Files of formats the program is not for, under every name it writes, and its own formats
// under each other's names.
struct FormatCase {
    const char* name;
    std::function<std::string()> bytes; // empty text: this machine cannot make such a file
    bool ours;
};

// Returns an empty string when Qt has no writer for the format, which makes that case skip.
std::string WrittenByQt(const char* format) {
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(qRgb(200, 30, 60));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.canWrite() || !writer.write(picture)) {
        return "";
    }
    return data.toStdString();
}

// SaveImageFile picks the format from the name's extension; the written bytes are then read back.
std::string WrittenByUs(const char* name) {
    TempDir dir;
    TwDIB image;
    MakePattern(&image, 4, 3);
    EXPECT_TRUE(SaveImageFile(&image, dir.File(name)));
    return ReadFileBytes(dir.File(name));
}

std::vector<FormatCase> FormatCases() {
    return {
        {"svg-drawing-a-local-file",
         [] {
             return std::string("<svg xmlns='http://www.w3.org/2000/svg' "
                                "xmlns:xlink='http://www.w3.org/1999/xlink' width='4' height='3'>"
                                "<image xlink:href='file:///etc/hostname' width='4' height='3'/>"
                                "<rect width='4' height='3' fill='red'/></svg>");
         },
         false},
        {"xpm", [] { return WrittenByQt("xpm"); }, false},
        {"xbm", [] { return WrittenByQt("xbm"); }, false},
        {"ppm", [] { return WrittenByQt("ppm"); }, false},
        {"ico", [] { return WrittenByQt("ico"); }, false},
        {"webp", [] { return WrittenByQt("webp"); }, true},
        {"tga", [] { return WrittenByQt("tga"); }, false},
        {"wbmp", [] { return WrittenByQt("wbmp"); }, false},
        {"jpeg", [] { return WrittenByUs("a.jpg"); }, true},
        {"png", [] { return WrittenByUs("a.png"); }, true},
        {"gif", [] { return WrittenByUs("a.gif"); }, true},
        {"tiff", [] { return WrittenByUs("a.tif"); }, true},
        {"bmp", [] { return WrittenByUs("a.bmp"); }, true},
    };
}

class FormatWhitelist : public ::testing::TestWithParam<FormatCase> {};

// Each file is loaded under every name, including one with no extension. A load succeeds exactly
// for the program's own formats.
TEST_P(FormatWhitelist, OnlyOurFormatsAreReadWhateverTheName) {
    const FormatCase& c = GetParam();
    const std::string bytes = c.bytes();
    if (bytes.empty()) {
        GTEST_SKIP() << "no writer for " << c.name << " on this machine";
    }
    TempDir dir;
    for (const char* name : {"holiday.png", "holiday.jpg", "holiday.bmp", "holiday.gif",
                             "holiday.tif", "holiday.svg", "holiday"}) {
        const std::string path = dir.File(name);
        WriteFileBytes(path, bytes);
        TwDIB image;
        MakeGrey(&image, 1, 1, {7});
        // The target starts as a 1 x 1 grey 7 pixel. A refused load must leave it unchanged.
        EXPECT_EQ(LoadImageFile(path, &image), c.ours) << name;
        if (!c.ours) {
            EXPECT_EQ(FirstBytes(image), std::vector<int>{7}) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatWhitelist, ::testing::ValuesIn(FormatCases()),
                         [](const auto& info) { return TestName(info.param.name); });

// JPEG files whose picture is complete but whose end is not: readable; files with rows or
// scans missing: refused.
std::string QtJpeg(bool progressive) {
    // A 64 x 48 gradient at quality 90, written baseline or progressive.
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            picture.setPixel(x, y, qRgb(x * 4, y * 5, (x ^ y) * 3));
        }
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.setQuality(90);
    EXPECT_TRUE(writer.write(picture));
    return data.toStdString();
}

struct JpegCase {
    const char* name;
    std::function<std::string(const std::string& baseline, const std::string& progressive)> make;
    bool fromProgressive;
    bool readable;
};

std::vector<JpegCase> JpegCases() {
    // Drops the last two bytes, which in a whole file are the end-of-image marker.
    auto withoutEnd = [](const std::string& file) { return file.substr(0, file.size() - 2); };
    // Two stray bytes before the second DQT or the SOF marker, where other readers skip them.
    auto strayBeforeMarker = [](const std::string& file, const char* marker) {
        // The search starts at offset 2 to skip the start-of-image marker. The two stray bytes go
        // just before the first match.
        const size_t at = file.find(marker, 2);
        return file.substr(0, at) + std::string("\x12\x34", 2) + file.substr(at);
    };
    return {
        {"baseline-whole", [](const std::string& b, const std::string&) { return b; }, false, true},
        {"baseline-without-end-marker",
         [=](const std::string& b, const std::string&) { return withoutEnd(b); }, false, true},
        {"baseline-stray-bytes-before-sof",
         [=](const std::string& b, const std::string&) { return strayBeforeMarker(b, "\xFF\xC0"); },
         false, true},
        {"baseline-stray-bytes-before-sos",
         [=](const std::string& b, const std::string&) { return strayBeforeMarker(b, "\xFF\xDA"); },
         false, true},
        {"baseline-rows-missing",
         [](const std::string& b, const std::string&) { return b.substr(0, b.size() * 7 / 10); },
         false, false},
        {"progressive-without-end-marker",
         [=](const std::string&, const std::string& p) { return withoutEnd(p); }, true, true},
        {"progressive-last-scan-missing",
         [](const std::string&, const std::string& p) { return p.substr(0, p.rfind("\xFF\xDA")); },
         true, false},
        {"progressive-cut-inside-a-scan",
         [](const std::string&, const std::string& p) { return p.substr(0, p.size() * 6 / 10); },
         true, false},
    };
}

class JpegEnds : public ::testing::TestWithParam<JpegCase> {};

TEST_P(JpegEnds, ACompletePictureIsReadWhateverFollowsIt) {
    // The whole file must load. The case file must load exactly when it is marked readable, and
    // then give the same block as the whole file.
    const JpegCase& c = GetParam();
    const std::string baseline = QtJpeg(false);
    const std::string progressive = QtJpeg(true);
    TempDir dir;
    WriteFileBytes(dir.File("whole.jpg"), c.fromProgressive ? progressive : baseline);
    WriteFileBytes(dir.File("case.jpg"), c.make(baseline, progressive));
    TwDIB whole;
    ASSERT_TRUE(LoadImageFile(dir.File("whole.jpg"), &whole));
    TwDIB image;
    ASSERT_EQ(LoadImageFile(dir.File("case.jpg"), &image), c.readable);
    if (c.readable) {
        EXPECT_TRUE(SameBlock(image, whole));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, JpegEnds, ::testing::ValuesIn(JpegCases()),
                         [](const auto& info) { return TestName(info.param.name); });

// Leaves freed heap blocks of many sizes filled with one byte value, so that a decoder that
// hands out memory it never wrote shows that byte.
void DirtyTheHeap(uint8_t value) {
    std::vector<void*> blocks;
    // Sizes run from 16 to 65536 in 13 doublings. Each is also used with a third added (16 gives
    // 21), four blocks apiece, 104 blocks in all. All are freed so that later allocations can
    // reuse the filled memory.
    for (size_t size = 16; size <= (size_t{1} << 16); size *= 2) {
        for (int n = 0; n < 4; ++n) {
            for (const size_t odd : {size, size + size / 3}) {
                void* block = std::malloc(odd);
                std::memset(block, value, odd);
                blocks.push_back(block);
            }
        }
    }
    for (void* block : blocks) {
        std::free(block);
    }
}

// Hostile files of every format: valid ones, cut at many points, and with flipped bits.
std::vector<std::pair<std::string, std::string>> HostileFiles() {
    // The valid set is the five formats saved by the program, every run-length case (refused ones
    // included) and a translucent PNG written by Qt.
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::pair<std::string, std::string>> valid;
    for (const char* name : {"v.jpg", "v.png", "v.gif", "v.tif", "v.bmp"}) {
        valid.emplace_back(name, WrittenByUs(name));
    }
    for (const RleCase& c : RleCases()) {
        valid.emplace_back(std::string(c.name) + ".bmp", c.file);
    }
    QImage alpha(5, 4, QImage::Format_ARGB32);
    alpha.fill(qRgba(90, 180, 20, 100));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    alpha.save(&buffer, "PNG");
    valid.emplace_back("alpha.png", png.toStdString());

    for (const auto& [name, bytes] : valid) {
        files.emplace_back(name, bytes);
        // Each file is also cut to 20, 50, 80 and 95 percent of its length.
        for (const int percent : {20, 50, 80, 95}) {
            files.emplace_back("cut" + std::to_string(percent) + "-" + name,
                               bytes.substr(0, bytes.size() * size_t(percent) / 100));
        }
        std::string flipped = bytes;
        // From byte 13, every eleventh byte has bit i % 8 flipped; for example, byte 13 flips bit
        // 5 and byte 24 flips bit 0.
        for (size_t i = 13; i < flipped.size(); i += 11) {
            flipped[i] = char(flipped[i] ^ (1 << (i % 8)));
        }
        files.emplace_back("flipped-" + name, flipped);
    }
    return files;
}

// The same file gives the same picture (or the same refusal) on every run, whatever the
// memory it is decoded into held before.
TEST(HostileFiles, DecodeTheSameOverDirtyMemory) {
    TempDir dir;
    int loaded = 0;
    for (const auto& [name, bytes] : HostileFiles()) {
        const std::string path = dir.File(name);
        WriteFileBytes(path, bytes);
        TwDIB first;
        TwDIB second;
        // The two loads run over heap memory filled with different values, so any pixel read from
        // unwritten memory differs between first and second.
        DirtyTheHeap(0xA5);
        const bool firstOk = LoadImageFile(path, &first);
        DirtyTheHeap(0x5A);
        const bool secondOk = LoadImageFile(path, &second);
        EXPECT_EQ(firstOk, secondOk) << name;
        EXPECT_TRUE(SameBlock(first, second)) << name;
        // Five saved files, the nine accepted run-length cases and the alpha PNG make 15 loads
        // that must succeed; cut or flipped files may add more.
        loaded += firstOk ? 1 : 0;
    }
    // The valid files among them load.
    EXPECT_GE(loaded, 15);
}

// A truncated BMP of the old OS/2 kind is refused like the others.
TEST(HostileFiles, TruncatedOldHeaderBmpIsRefused) {
    // The file header has size 0 and a pixel offset of 26, which is 14 bytes plus a 12-byte header
    // with 2-byte width and height, one plane and 24 bits.
    std::string file = "BM";
    PutLittleEndian(&file, 0, 4);
    PutLittleEndian(&file, 0, 4);
    PutLittleEndian(&file, 26, 4);
    PutLittleEndian(&file, 12, 4);
    PutLittleEndian(&file, 4, 2); // width
    PutLittleEndian(&file, 4, 2); // height
    PutLittleEndian(&file, 1, 2);
    PutLittleEndian(&file, 24, 2);
    TempDir dir;
    const std::string path = dir.File("old.bmp");
    // Four rows of four 3-byte pixels need 48 bytes, already a multiple of four. The first write
    // holds 38, one row short, and is refused; the second holds all 48 and loads.
    WriteFileBytes(path, file + std::string(4 * 12 - 10, '\x40'));
    TwDIB image;
    EXPECT_FALSE(LoadImageFile(path, &image));
    WriteFileBytes(path, file + std::string(4 * 12, '\x40'));
    ASSERT_TRUE(LoadImageFile(path, &image));
    EXPECT_EQ(PixelAt(image, 3, 3), (Bgr{0x40, 0x40, 0x40}));
}

} // namespace
