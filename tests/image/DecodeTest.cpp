/*
 * Checks what LoadImageFile makes of files written by Qt and by our own encoders, and what it
 * refuses. Loaded pictures are expected as 24-bit BGR with rows stored bottom-up, so pixels are
 * read through ScreenPixel or by storage row, and transparency is blended over black. Damaged,
 * truncated and oversized files, paths that are not regular files, and pictures above the pixel
 * limit of DecodeLimits must fail, and a failed load must leave its target as it was.
 */
#include "TempDir.h"
#include "TestImages.h"
#include "image/DecodeLimits.h"
#include "image/ImageCodec.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

namespace {

// Pixel (x, y) of the picture as seen on screen, y from the top.
Bgr ScreenPixel(const TwDIB& image, int x, int y) {
    // Storage rows run bottom-up, so screen row y is storage row Height - 1 - y: in a picture 2
    // rows high, y = 0 reads storage row 1.
    return PixelAt(image, x, image.Height() - 1 - y);
}

// A failed save is reported, but the path is still returned, so the load that follows fails as
// well.
std::string SaveWithQt(const QImage& image, const std::string& path, const char* format) {
    EXPECT_TRUE(image.save(QString::fromStdString(path), format)) << path;
    return path;
}

// Alpha scales each stored channel: half-transparent red gives 255 * 128 / 255 = 128 red, and
// alpha 51, one fifth, turns 200, 100, 50 into 40, 20, 10, listed blue first as Bgr{10, 20, 40}.
TEST(Decode, AlphaIsCompositedOverBlackOnStoredValues) {
    TempDir dir;
    QImage rgba(4, 1, QImage::Format_ARGB32);
    rgba.setPixel(0, 0, qRgba(255, 0, 0, 128));   // half-transparent red
    rgba.setPixel(1, 0, qRgba(255, 255, 255, 0)); // fully transparent white
    rgba.setPixel(2, 0, qRgba(10, 200, 30, 255)); // opaque
    rgba.setPixel(3, 0, qRgba(200, 100, 50, 51)); // one fifth
    TwDIB image;
    ASSERT_TRUE(LoadImageFile(SaveWithQt(rgba, dir.File("alpha.png"), "PNG"), &image));
    EXPECT_EQ(ScreenPixel(image, 0, 0), (Bgr{0, 0, 128}));
    EXPECT_EQ(ScreenPixel(image, 1, 0), (Bgr{0, 0, 0}));
    EXPECT_EQ(ScreenPixel(image, 2, 0), (Bgr{30, 200, 10}));
    EXPECT_EQ(ScreenPixel(image, 3, 0), (Bgr{10, 20, 40}));
}

// Palette entry 0 carries alpha 0 and must come out black; the opaque entry 1 keeps its green.
TEST(Decode, PaletteTransparencyIsCompositedToo) {
    TempDir dir;
    QImage indexed(2, 1, QImage::Format_Indexed8);
    indexed.setColorTable({qRgba(0, 0, 0, 0), qRgba(0, 255, 0, 255)});
    indexed.setPixel(0, 0, 0);
    indexed.setPixel(1, 0, 1);
    TwDIB image;
    ASSERT_TRUE(LoadImageFile(SaveWithQt(indexed, dir.File("palette.png"), "PNG"), &image));
    EXPECT_EQ(ScreenPixel(image, 0, 0), (Bgr{0, 0, 0}));
    EXPECT_EQ(ScreenPixel(image, 1, 0), (Bgr{0, 255, 0}));
}

TEST(Decode, GreyAndSixteenBitSourcesBecomeEightBitBgr) {
    TempDir dir;
    QImage grey(2, 2, QImage::Format_Grayscale8);
    grey.fill(0);
    grey.setPixel(1, 0, qRgb(77, 77, 77));
    QImage deep(1, 1, QImage::Format_RGBX64);
    deep.setPixelColor(0, 0, QColor::fromRgba64(65535, 32896, 0)); // 32896 -> 128
    struct {
        QImage image;
        const char* name;
        const char* format;
        int x, y;
        Bgr expected;
        // The allowed difference per channel; only the lossy JPEG case is given any.
        int tolerance;
    } cases[] = {
        {grey, "grey.png", "PNG", 1, 0, Bgr{77, 77, 77}, 0},
        {grey, "grey.tif", "TIFF", 1, 0, Bgr{77, 77, 77}, 0},
        {grey, "grey.jpg", "JPEG", 1, 0, Bgr{77, 77, 77}, 40},
        {grey, "grey.bmp", "BMP", 1, 0, Bgr{77, 77, 77}, 0},
        {deep, "deep.png", "PNG", 0, 0, Bgr{0, 128, 255}, 0},
    };
    for (const auto& c : cases) {
        TwDIB image;
        ASSERT_TRUE(LoadImageFile(SaveWithQt(c.image, dir.File(c.name), c.format), &image))
            << c.name;
        EXPECT_EQ(image.BitCount(), 24) << c.name;
        EXPECT_EQ(image.Width(), c.image.width()) << c.name;
        const Bgr got = ScreenPixel(image, c.x, c.y);
        EXPECT_NEAR(got.b, c.expected.b, c.tolerance) << c.name;
        EXPECT_NEAR(got.g, c.expected.g, c.tolerance) << c.name;
        EXPECT_NEAR(got.r, c.expected.r, c.tolerance) << c.name;
    }
}

// Storage row 0 is the bottom of the picture: the red top row must land in storage row 1 and the
// blue bottom row in row 0, in each of these formats.
TEST(Decode, TopRowOfTheFileIsTheLastStorageRow) {
    TempDir dir;
    QImage picture(1, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0)); // top
    picture.setPixel(0, 1, qRgb(0, 0, 255)); // bottom
    for (const char* name : {"o.png", "o.bmp", "o.tif"}) {
        TwDIB image;
        // substr(2) drops the "o." prefix; a null format lets Qt choose the format from the file's
        // suffix.
        const char* format = std::string(name).substr(2) == "tif" ? "TIFF" : nullptr;
        ASSERT_TRUE(LoadImageFile(SaveWithQt(picture, dir.File(name), format), &image)) << name;
        EXPECT_EQ(PixelAt(image, 0, 1), (Bgr{0, 0, 255})) << name;
        EXPECT_EQ(PixelAt(image, 0, 0), (Bgr{255, 0, 0})) << name;
    }
}

// Valid files of each format, made by our own encoders, to damage in the tests below.
std::string ValidFile(const TempDir& dir, const std::string& name) {
    // The 40 x 30 pattern is saved in the format its name's extension selects, and the bytes are
    // returned for the caller to damage.
    TwDIB image;
    MakePattern(&image, 40, 30);
    EXPECT_TRUE(SaveImageFile(&image, dir.File(name)));
    return ReadFileBytes(dir.File(name));
}

// Writes the low count bytes of value, most significant first: value 60000 with count 2 writes
// 0xEA, then 0x60.
void PutBigEndian(std::string* bytes, size_t at, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        (*bytes)[at + i] = char(value >> (8 * (count - 1 - i)));
    }
}

// Damaged and hostile files, keyed by name, each made from a valid file or by hand.
std::vector<std::pair<std::string, std::string>> BadFiles(const TempDir& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    files.emplace_back("empty.png", "");
    files.emplace_back("text.png", "this is not a picture at all");
    files.emplace_back("text.bmp", "BM but then nothing useful");
    for (const char* name : {"v.jpg", "v.png", "v.tif", "v.gif", "v.bmp"}) {
        const std::string valid = ValidFile(dir, name);
        files.emplace_back(std::string("half-") + name, valid.substr(0, valid.size() / 2));
        files.emplace_back(std::string("head-") + name, valid.substr(0, 20));
        if (std::string(name) == "v.bmp") {
            continue; // changed pixel bytes leave a valid BMP: nothing to detect
        }
        std::string garbled = valid;
        // From one third of the way in, every seventh byte is flipped with XOR 0x5A; the first
        // third, where the header starts, stays as written.
        for (size_t i = garbled.size() / 3; i < garbled.size(); i += 7) {
            garbled[i] = char(garbled[i] ^ 0x5A);
        }
        files.emplace_back(std::string("garbled-") + name, garbled);
    }
    // Headers that claim 60000 x 60000 pixels.
    std::string jpeg = ValidFile(dir, "big.jpg");
    // The JPEG frame header follows the FF C0 marker, with its 2-byte big-endian height 5 bytes
    // after the marker and its width 7 bytes after.
    const size_t sof = jpeg.find("\xFF\xC0");
    PutBigEndian(&jpeg, sof + 5, 60000, 2);
    PutBigEndian(&jpeg, sof + 7, 60000, 2);
    files.emplace_back("claims-huge.jpg", jpeg);
    std::string png = ValidFile(dir, "big.png");
    PutBigEndian(&png, 16, 60000, 4);
    PutBigEndian(&png, 20, 60000, 4);
    // Bytes 16 and 20 are the PNG's IHDR width and height; the IHDR CRC covers the chunk type and
    // its 13 data bytes, 17 bytes from offset 12, and sits at offset 29, so rewriting it leaves
    // the size claim as the only thing wrong.
    PutBigEndian(&png, 29, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)),
                 4);
    files.emplace_back("claims-huge.png", png);
    std::string gif = ValidFile(dir, "big.gif");
    // Bytes 6 to 9 hold the GIF screen's width and height, little-endian, so both become 65535.
    gif[6] = gif[7] = gif[8] = gif[9] = char(0xFF);
    files.emplace_back("claims-huge.gif", gif);
    std::string bmp = ValidFile(dir, "big.bmp");
    // BMP stores width at 18 and height at 22, little-endian, so 0x60 comes before 0xEA.
    bmp[18] = bmp[22] = char(0x60);
    bmp[19] = bmp[23] = char(0xEA); // 60000
    files.emplace_back("claims-huge.bmp", bmp);
    // A GIF with a screen and no frame at all.
    files.emplace_back("no-frames.gif", std::string("GIF89a\x02\x00\x02\x00\x00\x00\x00\x3B", 14));
    return files;
}

TEST(Decode, BadFilesFailAndLeaveTheTargetUntouched) {
    TempDir dir;
    // Each target holds two known grey bytes first, which must survive the failed load unchanged.
    for (const auto& [name, bytes] : BadFiles(dir)) {
        const std::string path = dir.File("bad-" + name);
        WriteFileBytes(path, bytes);
        TwDIB target;
        MakeGrey(&target, 2, 1, {11, 22});
        EXPECT_FALSE(LoadImageFile(path, &target)) << name;
        EXPECT_EQ(FirstBytes(target), (std::vector<int>{11, 22})) << name;
    }
}

TEST(Decode, PathsThatAreNotFilesFail) {
    TempDir dir;
    const std::string fifo = dir.File("pipe.png");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO opened for reading with no writer would block, so the loader has to turn it away
    // without waiting for data.
    for (const std::string& path : {dir.File("missing.png"), dir.Path(), fifo, std::string()}) {
        TwDIB target;
        EXPECT_FALSE(LoadImageFile(path, &target)) << path;
        EXPECT_TRUE(target.IsEmpty());
    }
    EXPECT_FALSE(LoadImageFile(dir.File("x.png"), nullptr));
}

TEST(Decode, DeclaredSizeAboveTheLimitIsRefused) {
    TempDir dir;
    TwDIB image;
    MakePattern(&image, 100, 100);
    const char* names[] = {"l.jpg", "l.png", "l.tif", "l.gif", "l.bmp"};
    for (const char* name : names) {
        ASSERT_TRUE(SaveImageFile(&image, dir.File(name)));
    }
    // 100 x 100 is 10000 pixels: a limit one below refuses every format, a limit equal to it lets
    // every one load, so a picture exactly at the limit is allowed.
    DecodeLimits::SetMaxPixels(9999);
    for (const char* name : names) {
        TwDIB target;
        EXPECT_FALSE(LoadImageFile(dir.File(name), &target)) << name;
    }
    DecodeLimits::SetMaxPixels(10000);
    for (const char* name : names) {
        TwDIB target;
        EXPECT_TRUE(LoadImageFile(dir.File(name), &target)) << name;
    }
    // The limit is process-wide; the checks above use EXPECT rather than ASSERT so this reset is
    // always reached.
    DecodeLimits::SetMaxPixels(DecodeLimits::kDefaultMaxPixels);
}

} // namespace
