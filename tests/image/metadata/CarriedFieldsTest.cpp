// Fields a photo carries outside its pixels that a result of the same kind keeps: the print
// resolution (a JPEG's JFIF density, a TIFF's own resolution tags) and a PNG's gamma,
// chromaticities, sRGB intent and texts. Each source is made here with the library of its
// format, processed as an export does (load, save), and its result read back with libtiff,
// libpng or exiv2, not with the program's reader; its pixels are compared with the
// picture the source was made from.
#include "TempDir.h"
#include "TestImages.h"
#include "image/ImageCodec.h"
#include "image/metadata/PhotoMetadata.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <png.h>
#include <tiffio.h>
#include <vector>

namespace {

// Every writer here fills exactly kWidth by kHeight pixels. TopDownRgb of the made picture gives
// 48 * 32 * 3 = 4608 bytes, the size each read-back must match.
constexpr int kWidth = 48;
constexpr int kHeight = 32;

// Smooth, so that a JPEG generation changes it little.
void MakeSmooth(TwDIB* image) {
    // A 24-bit picture whose rows are stored bottom-up as blue, green, red bytes, the layout
    // TopDownRgb reads. The largest values, 40 + 3 * 47 = 181, 60 + 4 * 31 = 184 and 90 + 47 + 31
    // = 168, stay below 256. So no channel wraps, and every step between neighbours is a few
    // levels.
    ASSERT_TRUE(image->Create(kWidth, kHeight, 24));
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = image->Row(y);
        for (int x = 0; x < kWidth; ++x) {
            row[3 * x] = uint8_t(40 + 3 * x);
            row[3 * x + 1] = uint8_t(60 + 4 * y);
            row[3 * x + 2] = uint8_t(90 + x + y);
        }
    }
}

// Top-down RGB bytes of a bottom-up picture.
std::vector<uint8_t> TopDownRgb(const TwDIB& image) {
    std::vector<uint8_t> rgb;
    // Walks from the last stored row to the first to turn bottom-up storage into top-down order.
    // It swaps each pixel's blue, green, red bytes into red, green, blue, so the buffer lines up
    // byte for byte with what libtiff, libpng and Qt give.
    for (int y = image.Height() - 1; y >= 0; --y) {
        const uint8_t* bgr = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            rgb.insert(rgb.end(), {bgr[3 * x + 2], bgr[3 * x + 1], bgr[3 * x]});
        }
    }
    return rgb;
}

// What was read back from a result: pixels (top-down RGB) and named fields as text.
struct ReadBack {
    // Left empty when the reader fails, which the size assertion in the test then reports.
    std::vector<uint8_t> rgb;
    // The test compares this whole map with the expected one, so a reader that finds a field no
    // case expects makes that case fail.
    std::map<std::string, std::string> fields;
};

ReadBack ReadTiff(const std::string& path) {
    ReadBack back;
    // A file that libtiff can't open gives an empty ReadBack, with no pixels and no fields.
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (tif == nullptr) {
        return back;
    }
    uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    // One packed 32-bit value per pixel. The product is taken in size_t so it can't overflow 32
    // bits.
    std::vector<uint32_t> raster(size_t(width) * height);
    // Asks libtiff for a top-down raster, the order TopDownRgb gives. If the read fails, rgb stays
    // empty.
    if (TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 0)) {
        for (const uint32_t p : raster) {
            back.rgb.insert(back.rgb.end(),
                            {uint8_t(TIFFGetR(p)), uint8_t(TIFFGetG(p)), uint8_t(TIFFGetB(p))});
        }
    }
    float x = 0, y = 0;
    uint16_t unit = 0;
    // The field is written only when both resolutions exist. %g prints 240.0 as "240" and 300.0 as
    // "300", so the stored rationals compare as the plain numbers the cases list.
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) && TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y)) {
        char text[64];
        std::snprintf(text, sizeof text, "%g x %g", double(x), double(y));
        back.fields["resolution"] = text;
    }
    // The TIFF unit code as a number: 2 for inch, 3 for centimetre.
    if (TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &unit)) {
        back.fields["unit"] = std::to_string(unit);
    }
    TIFFClose(tif);
    return back;
}

ReadBack ReadQt(const std::string& path) {
    ReadBack back;
    QImage image(QString::fromStdString(path));
    // RGB888 gives three bytes a pixel whatever the file's own layout. An unreadable file yields
    // an empty image and so no pixels.
    image = image.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        // Copies only 3 * width bytes of each line, leaving out any padding Qt keeps at a scan
        // line's end.
        back.rgb.insert(back.rgb.end(), line, line + 3 * image.width());
    }
    return back;
}

// A JPEG's JFIF density, straight from its first segment.
ReadBack ReadJpeg(const std::string& path) {
    ReadBack back = ReadQt(path);
    const std::string bytes = ReadFileBytes(path);
    // The JFIF APP0 segment must come first. Its identifier sits at offset 6, after the start
    // marker (2 bytes), the APP0 marker (2) and its length (2). The size check keeps offsets 13 to
    // 17 inside the file.
    if (bytes.size() > 18 && bytes.compare(6, 5, std::string("JFIF\0", 5)) == 0) {
        const auto at = [&](size_t i) { return unsigned(uint8_t(bytes[i])); };
        // Offset 13 is the density unit, 14-15 and 16-17 the big-endian X and Y densities, written
        // as "unit: X x Y". For example bytes 1, 0x01 0x2C, 0x00 0x96 give "1: 300 x 150".
        back.fields["jfif"] = std::to_string(at(13)) + ": " + std::to_string(at(14) << 8 | at(15)) +
                              " x " + std::to_string(at(16) << 8 | at(17));
    }
    auto image = Exiv2::ImageFactory::open(path);
    image->readMetadata();
    const Exiv2::ExifData& exif = image->exifData();
    // Only the X resolution is read. The field appears only when the unit is present too, as
    // "240/1 3" for 240 per centimetre.
    const auto x = exif.findKey(Exiv2::ExifKey("Exif.Image.XResolution"));
    const auto unit = exif.findKey(Exiv2::ExifKey("Exif.Image.ResolutionUnit"));
    if (x != exif.end() && unit != exif.end()) {
        back.fields["exif"] = x->toString() + " " + unit->toString();
    }
    return back;
}

ReadBack ReadPng(const std::string& path) {
    ReadBack back = ReadQt(path);
    // Pixels come from ReadQt above; libpng is used here only for the side chunks.
    FILE* file = std::fopen(path.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_infop end = png_create_info_struct(png);
    // On a read error libpng jumps back here. The ReadBack then goes back with ReadQt's pixels and
    // no chunk fields.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, &end);
        std::fclose(file);
        return back;
    }
    png_init_io(png, file);
    // Reads the file through to its end with no transforms, so chunks placed after the image data
    // land in info as well.
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_fixed_point gamma = 0;
    // Fixed-point gamma is gamma times 100000: 100000 is 1.0, 45455 about 1/2.2.
    if (png_get_gAMA_fixed(png, info, &gamma)) {
        back.fields["gAMA"] = std::to_string(gamma);
    }
    // Stays -1, and no field is written, when the file has no sRGB chunk.
    int intent = -1;
    if (png_get_sRGB(png, info, &intent)) {
        back.fields["sRGB"] = std::to_string(intent);
    }
    png_fixed_point wx, wy, rx, ry, gx, gy, bx, by;
    // The key holds white x, white y, red x and blue y, each times 100000, in that order, as the
    // cases' expected strings list them.
    if (png_get_cHRM_fixed(png, info, &wx, &wy, &rx, &ry, &gx, &gy, &bx, &by)) {
        back.fields["cHRM"] = std::to_string(wx) + " " + std::to_string(wy) + " " +
                              std::to_string(rx) + " " + std::to_string(by);
    }
    png_textp texts = nullptr;
    const int count = png_get_text(png, info, &texts, nullptr);
    for (int i = 0; i < count; ++i) {
        // No compression maps to tEXt, zTXt compression to zTXt. Any other compression value is
        // taken as iTXt, compressed or not.
        const char* kind = texts[i].compression == PNG_TEXT_COMPRESSION_NONE   ? "tEXt"
                           : texts[i].compression == PNG_TEXT_COMPRESSION_zTXt ? "zTXt"
                                                                               : "iTXt";
        // An iTXt entry reports its length in itxt_length with text_length zero, so the length
        // falls back to it. Keys take the form "tEXt Title".
        back.fields[std::string(kind) + " " + texts[i].key] = std::string(
            texts[i].text, texts[i].text_length ? texts[i].text_length : texts[i].itxt_length);
    }
    png_destroy_read_struct(&png, &info, &end);
    std::fclose(file);
    return back;
}

// Sources.

std::string JfifOnlyJpeg(const TempDir& dir, const TwDIB& picture) {
    // The program's plain save gives a JFIF file whose APP0 is the first segment. The check below
    // guards the fixed offsets the patch relies on.
    const std::string path = dir.File("jfif.jpg");
    EXPECT_TRUE(SaveImageFile(&picture, path));
    std::string bytes = ReadFileBytes(path);
    EXPECT_EQ(bytes.compare(6, 5, std::string("JFIF\0", 5)), 0);
    // Overwrites the density in place, since the JFIF fields sit at fixed offsets. Unit 1 is dots
    // per inch, 0x012C is 300 and 0x0096 is 150. The byte count stays the same, so no segment
    // length changes and the rest of the file is untouched.
    bytes[13] = 1;                         // dots per inch
    bytes[14] = 1, bytes[15] = char(0x2C); // 300
    bytes[16] = 0, bytes[17] = char(0x96); // 150
    WriteFileBytes(path, bytes);
    return path;
}

// The same, with an EXIF block that names no resolution: the result goes through exiv2.
std::string JfifDpiAndExifJpeg(const TempDir& dir, const TwDIB& picture) {
    // Starts from the patched JFIF file and adds one EXIF tag that isn't a resolution. The case
    // built on it expects the result's JFIF 300 x 150 and no exif field.
    const std::string path = JfifOnlyJpeg(dir, picture);
    auto image = Exiv2::ImageFactory::open(path);
    image->readMetadata();
    image->exifData()["Exif.Photo.DateTimeOriginal"] = "2023:04:05 06:07:08";
    image->writeMetadata();
    return path;
}

std::string TiffWithResolution(const TempDir& dir, const TwDIB& picture) {
    const std::string path = dir.File("scan.tif");
    // A TIFF written straight with libtiff: 8-bit RGB with contiguous samples.
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // 240 by 120 per centimetre (unit 3). TiffResolutionIntoTiff expects this back unchanged, and
    // TiffResolutionIntoJpegExif expects it as 240/1 with unit 3.
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 240.0);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 120.0);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
    const std::vector<uint8_t> rgb = TopDownRgb(picture);
    for (int y = 0; y < kHeight; ++y) {
        // One scanline per row from the top-down RGB buffer. The cast is needed only because
        // TIFFWriteScanline takes a non-const pointer.
        TIFFWriteScanline(tif, const_cast<uint8_t*>(rgb.data()) + 3 * kWidth * y, uint32_t(y), 0);
    }
    TIFFClose(tif);
    return path;
}

// A linear-light PNG (gamma 1.0), or one that names sRGB (with its usual gamma).
std::string PngWithSideChunks(const TempDir& dir, const TwDIB& picture, bool srgb) {
    const std::string path = dir.File("side.png");
    FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Fixed-point gamma: 45455 is about 1/2.2 for the sRGB file, 100000 is 1.0 for the linear one.
    png_set_gAMA_fixed(png, info, srgb ? 45455 : 100000);
    // White point and red, green, blue primaries, each x and y times 100000, written the same in
    // both variants.
    png_set_cHRM_fixed(png, info, 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000);
    if (srgb) {
        // Saturation intent, which ReadPng reports as 2. The linear file gets no sRGB chunk, so
        // its case expects no sRGB key.
        png_set_sRGB(png, info, PNG_sRGB_INTENT_SATURATION);
    }
    // Three texts, one in each chunk kind: tEXt, zTXt and an uncompressed iTXt whose text has a
    // non-ASCII UTF-8 character.
    png_text texts[3] = {};
    // Mutable arrays because png_text holds non-const char pointers. Each sizeof minus one leaves
    // out the terminating zero.
    char titleKey[] = "Title", title[] = "Harbour at dawn";
    char commentKey[] = "Comment", comment[] = "Boats leaving, compressed";
    char descKey[] = "Description", desc[] = "Bateaux \xc3\xa0 l'aube";
    texts[0] = {PNG_TEXT_COMPRESSION_NONE, titleKey, title, sizeof title - 1, 0, nullptr, nullptr};
    texts[1] = {
        PNG_TEXT_COMPRESSION_zTXt, commentKey, comment, sizeof comment - 1, 0, nullptr, nullptr};
    // An iTXt gives its length in itxt_length and leaves text_length at zero, the split ReadPng
    // undoes.
    texts[2] = {PNG_ITXT_COMPRESSION_NONE, descKey, desc, 0, sizeof desc - 1, nullptr, nullptr};
    png_set_text(png, info, texts, 3);
    // The header, gamma, chromaticities, sRGB and texts all go out before the rows.
    png_write_info(png, info);
    const std::vector<uint8_t> rgb = TopDownRgb(picture);
    for (int y = 0; y < kHeight; ++y) {
        png_write_row(png, rgb.data() + 3 * kWidth * y);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return path;
}

struct CarryCase {
    const char* name;
    // Builds the source file in the temp dir from the picture and returns its path.
    std::function<std::string(const TempDir&, const TwDIB&)> source;
    // File name of the result inside the same temp dir. The reader in read is the one for its
    // kind.
    const char* result;
    std::function<ReadBack(const std::string&)> read;
    std::map<std::string, std::string> fields; // equal, and no other field of these kinds
    double meanTolerance;                      // mean difference of the pixel bytes
};

// Lets gtest print a case by its name.
void PrintTo(const CarryCase& c, std::ostream* os) {
    *os << c.name;
}

class Carried : public ::testing::TestWithParam<CarryCase> {};

TEST_P(Carried, FieldsEqualAndPixelsClose) {
    const CarryCase& c = GetParam();
    TwDIB picture;
    // The same picture feeds the source and the comparison, so pixels are checked against what the
    // source was made from, not against the source file.
    MakeSmooth(&picture);
    TempDir dir;
    const std::string source = c.source(dir, picture);
    TwDIB loaded;
    PhotoMetadata metadata;
    // The metadata gathered by the load is handed unchanged to the save, as an export does.
    ASSERT_TRUE(LoadImageFile(source, &loaded, &metadata));
    const std::string result = dir.File(c.result);
    ASSERT_TRUE(SaveImageFile(&loaded, result, &metadata));

    const ReadBack back = c.read(result);
    // Whole-map equality: each expected field must match, and no other field may be present.
    EXPECT_EQ(back.fields, c.fields);
    const std::vector<uint8_t> want = TopDownRgb(picture);
    // A reader that failed returns no pixels. Stopping here keeps the loop below from reading past
    // the end of back.rgb.
    ASSERT_EQ(back.rgb.size(), want.size());
    double total = 0;
    for (size_t i = 0; i < want.size(); ++i) {
        // Mean absolute difference per byte. Lossless TIFF and PNG cases allow 0, and cases with a
        // JPEG on either side allow kJpegTolerance.
        total += std::abs(int(back.rgb[i]) - int(want[i]));
    }
    EXPECT_LE(total / double(want.size()), c.meanTolerance);
}

// Two JPEG generations of the smooth picture stay within 2 levels on average.
constexpr double kJpegTolerance = 2.0;

// Test names come from each case's name field.
INSTANTIATE_TEST_SUITE_P(
    Sources, Carried,
    ::testing::Values(
        CarryCase{"JfifDpiIntoJpeg",
                  JfifOnlyJpeg,
                  "r.jpg",
                  ReadJpeg,
                  {{"jfif", "1: 300 x 150"}},
                  kJpegTolerance},
        CarryCase{"JfifDpiBesideExifIntoJpeg",
                  JfifDpiAndExifJpeg,
                  "r.jpg",
                  ReadJpeg,
                  {{"jfif", "1: 300 x 150"}},
                  kJpegTolerance},
        CarryCase{"JfifDpiIntoTiff",
                  JfifOnlyJpeg,
                  "r.tif",
                  ReadTiff,
                  {{"resolution", "300 x 150"}, {"unit", "2"}},
                  kJpegTolerance},
        CarryCase{"TiffResolutionIntoTiff",
                  TiffWithResolution,
                  "r.tif",
                  ReadTiff,
                  {{"resolution", "240 x 120"}, {"unit", "3"}},
                  0.0},
        CarryCase{"TiffResolutionIntoJpegExif",
                  TiffWithResolution,
                  "r.jpg",
                  ReadJpeg,
                  // The JFIF header keeps its aspect-only density; the EXIF block says it.
                  {{"jfif", "0: 1 x 1"}, {"exif", "240/1 3"}},
                  kJpegTolerance},
        CarryCase{"LinearPngIntoPng",
                  [](const TempDir& d, const TwDIB& p) { return PngWithSideChunks(d, p, false); },
                  "r.png",
                  ReadPng,
                  {{"gAMA", "100000"},
                   {"cHRM", "31270 32900 64000 6000"},
                   {"tEXt Title", "Harbour at dawn"},
                   {"zTXt Comment", "Boats leaving, compressed"},
                   {"iTXt Description", "Bateaux \xc3\xa0 l'aube"}},
                  0.0},
        CarryCase{"SrgbPngIntoPng",
                  [](const TempDir& d, const TwDIB& p) { return PngWithSideChunks(d, p, true); },
                  "r.png",
                  ReadPng,
                  {{"gAMA", "45455"},
                   {"sRGB", "2"},
                   {"cHRM", "31270 32900 64000 6000"},
                   {"tEXt Title", "Harbour at dawn"},
                   {"zTXt Comment", "Boats leaving, compressed"},
                   {"iTXt Description", "Bateaux \xc3\xa0 l'aube"}},
                  0.0}),
    [](const auto& info) { return std::string(info.param.name); });

// A PNG's gamma says how its stored values are meant; a result in a format without one
// keeps the stored values as they are (nothing is converted), and a JPEG result carries
// no gamma.
TEST(Carried, PngGammaIsNotAppliedToTheStoredValuesOfAJpegResult) {
    TwDIB picture;
    MakeSmooth(&picture);
    TempDir dir;
    TwDIB loaded;
    PhotoMetadata metadata;
    // The linear PNG (gamma 1.0, no sRGB) is loaded. A maximum difference of 0 shows the load kept
    // the stored values with no gamma change.
    ASSERT_TRUE(LoadImageFile(PngWithSideChunks(dir, picture, false), &loaded, &metadata));
    EXPECT_EQ(MaxDifference(loaded, picture), 0);
    // Saves as JPEG with the metadata the PNG load gathered.
    ASSERT_TRUE(SaveImageFile(&loaded, dir.File("r.jpg"), &metadata));
    const std::string bytes = ReadFileBytes(dir.File("r.jpg"));
    // The PNG's title text must not appear anywhere in the JPEG's bytes.
    EXPECT_EQ(bytes.find("Harbour at dawn"), std::string::npos);
}

} // namespace

namespace {

// Maker notes: one exiv2 knows (Canon's, which it decodes tag by tag and writes again) and
// one it does not (kept as the bytes they are). Each source JPEG gets its note through
// exiv2; the result's note is read back the same way.
struct MakerNoteCase {
    const char* name;
    // Each key is written with exiv2 before the load and looked up again in the result.
    std::map<std::string, std::string> tags; // written, and expected back
};

void PrintTo(const MakerNoteCase& c, std::ostream* os) {
    *os << c.name;
}

class MakerNote : public ::testing::TestWithParam<MakerNoteCase> {};

TEST_P(MakerNote, IsCarriedWhole) {
    const MakerNoteCase& c = GetParam();
    TwDIB picture;
    MakeSmooth(&picture);
    TempDir dir;
    const std::string source = dir.File("camera.jpg");
    // The source JPEG is first written by the program, then exiv2 adds the tags to it.
    ASSERT_TRUE(SaveImageFile(&picture, source));
    {
        // The block's scope ends exiv2's handle on the file before the program loads it.
        auto image = Exiv2::ImageFactory::open(source);
        image->readMetadata();
        Exiv2::ExifData& exif = image->exifData();
        // One more EXIF tag, written in every case, so there is an EXIF block besides the note.
        exif["Exif.Photo.DateTimeOriginal"] = "2023:04:05 06:07:08";
        for (const auto& [key, value] : c.tags) {
            // The raw note is given as decimal byte values separated by spaces, which an
            // undefined-type Value reads as bytes. Its toString gives the same text back, and the
            // check below compares that text.
            if (key == "Exif.Photo.MakerNote") {
                Exiv2::Value::AutoPtr bytes = Exiv2::Value::create(Exiv2::undefined);
                bytes->read(value);
                exif.add(Exiv2::ExifKey(key), bytes.get());
            } else {
                // Every other tag is set from its text through operator[].
                exif[key] = value;
            }
        }
        image->writeMetadata();
    }
    TwDIB loaded;
    PhotoMetadata metadata;
    // Only the program's load and save stand between the written note and the read-back.
    ASSERT_TRUE(LoadImageFile(source, &loaded, &metadata));
    const std::string result = dir.File("r.jpg");
    ASSERT_TRUE(SaveImageFile(&loaded, result, &metadata));

    auto image = Exiv2::ImageFactory::open(result);
    image->readMetadata();
    const Exiv2::ExifData& exif = image->exifData();
    for (const auto& [key, value] : c.tags) {
        // Every written tag must come back with the same text. ASSERT stops at the first one that
        // is missing.
        const auto found = exif.findKey(Exiv2::ExifKey(key));
        ASSERT_NE(found, exif.end()) << key;
        EXPECT_EQ(found->toString(), value) << key;
    }
}

// In Known, the Make comes with maker-note keys that exiv2 decodes one by one. In Unknown, the
// Make has no decoder and the note is raw bytes.
INSTANTIATE_TEST_SUITE_P(
    Notes, MakerNote,
    ::testing::Values(MakerNoteCase{"Known",
                                    {{"Exif.Image.Make", "Canon"},
                                     {"Exif.Image.Model", "Canon EOS 5D"},
                                     {"Exif.Canon.OwnerName", "Quillmar tester"},
                                     {"Exif.Canon.FirmwareVersion", "Firmware Version 1.1.1"},
                                     {"Exif.Canon.ModelID", "2147484307"},
                                     {"Exif.Canon.SerialNumber", "1234567"},
                                     {"Exif.CanonSi.ISOSpeed", "160"},
                                     {"Exif.CanonCs.Macro", "2"},
                                     {"Exif.Canon.AFInfo", "12 2 9 5 5184 3456 5184 3456"}}},
                      MakerNoteCase{
                          "Unknown",
                          {{"Exif.Image.Make", "Quillmar Optics"},
                           {"Exif.Photo.MakerNote",
                            "81 77 78 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 "
                            "23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40"}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
