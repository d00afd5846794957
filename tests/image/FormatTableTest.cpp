// The format table and the lists made from it: every row is recognised by its own first
// bytes and found by each of its extensions, and the texts that name the formats read as
// they always have.
#include "image/FormatTable.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// For each non-empty signature, the signature followed by filler must be recognised as that very
// row, compared by address. The same bytes cut one byte short must be recognised as no row.
TEST(FormatTable, EveryMagicNamesItsOwnRow) {
    for (const ImageFormat& format : FormatTable::Formats()) {
        for (std::string_view magic : format.magic) {
            if (magic.empty()) {
                continue;
            }
            std::string file(magic);
            // The 32 filler bytes give Recognise data past the signature, so only the signature
            // itself decides the match.
            file += std::string(32, 'x');
            const auto* data = reinterpret_cast<const uint8_t*>(file.data());
            EXPECT_EQ(FormatTable::Recognise(data, file.size()), &format) << format.description;
            // One byte short of the signature is no picture.
            EXPECT_EQ(FormatTable::Recognise(data, magic.size() - 1), nullptr)
                << format.description;
        }
    }
    // An SVG opening is text that no row's signature matches, so it must not be recognised.
    const std::string svg = "<svg xmlns=";
    EXPECT_EQ(FormatTable::Recognise(reinterpret_cast<const uint8_t*>(svg.data()), svg.size()),
              nullptr);
}

// Each row's first extension must be non-empty. Every extension, in lower and upper case, must
// lead back to its row through OfExtension, and through the encoder when the row is writable.
TEST(FormatTable, EveryExtensionInAnyCaseNamesItsRowAndItsEncoder) {
    // A read-only row (HEIC, HEIF) names no encoder: its extensions cannot be written.
    for (const ImageFormat& format : FormatTable::Formats()) {
        EXPECT_FALSE(format.extensions.front().empty()) << format.description;
        for (std::string_view extension : format.extensions) {
            if (extension.empty()) {
                continue;
            }
            std::string upper(extension);
            for (char& c : upper) {
                c = char(std::toupper(static_cast<unsigned char>(c)));
            }
            EXPECT_EQ(FormatTable::OfExtension(extension), &format);
            EXPECT_EQ(FormatTable::OfExtension(upper), &format);
            EncoderId encoder{};
            if (!format.Writable()) {
                // For a row that cannot be written, no encoder is found for a path ending in its
                // extension, and savedAs is Jpeg.
                EXPECT_FALSE(FindEncoderForPath("/a/b." + upper, &encoder)) << upper;
                EXPECT_EQ(format.savedAs, EncoderId::Jpeg) << upper;
                continue;
            }
            // Only the extension after the last dot matters here, so a made-up directory is
            // enough.
            ASSERT_TRUE(FindEncoderForPath("/a/b." + upper, &encoder)) << upper;
            EXPECT_EQ(encoder, format.encoder);
            // OfEncoder must map the encoder back to the same row, so row and encoder form a
            // one-to-one pair.
            EXPECT_EQ(&FormatTable::OfEncoder(encoder), &format);
        }
    }
}

TEST(FormatTable, ListsForPeopleNameEveryFormat) {
    // The lists follow table order. Descriptions puts its separator only between the last two
    // names, and any earlier pairs are joined by ", ".
    EXPECT_EQ(FormatTable::Descriptions(" and "),
              "JPEG, PNG, BMP, GIF, TIFF, WebP, HEIC, HEIF and AVIF");
    EXPECT_EQ(FormatTable::Descriptions(", "), "JPEG, PNG, BMP, GIF, TIFF, WebP, HEIC, HEIF, AVIF");
    // Extensions puts the prefix before each extension and the separator between them.
    EXPECT_EQ(FormatTable::Extensions(".", " "),
              ".jpg .jpeg .jpe .png .bmp .gif .tif .tiff .webp .heic .heif .hif .avif");
    EXPECT_EQ(FormatTable::Extensions("", "|"),
              "jpg|jpeg|jpe|png|bmp|gif|tif|tiff|webp|heic|heif|hif|avif");
    // MimeTypes puts the separator after every type, the last one included.
    EXPECT_EQ(FormatTable::MimeTypes(";"), "image/jpeg;image/png;image/bmp;image/gif;image/tiff;"
                                           "image/webp;image/heic;image/heif;image/avif;");
    // The failure texts list formats in their own fixed order, separate from table order.
    EXPECT_EQ(FailureReason::Of(FileFailure::UnknownFormat).Text(),
              "Not a picture in a known format (JPEG, PNG, GIF, TIFF, BMP, WebP, HEIC, AVIF or "
              "HEIF).");
    // Only what can be written: HEIC and HEIF are read only.
    EXPECT_EQ(FailureReason::Of(FileFailure::NoEncoder).Text(),
              "No picture format can be written under this extension (bmp, jpg, jpeg, jpe, gif, "
              "tif, tiff, png, webp, avif).");
}

TEST(FormatTable, ContainerFormatsAreRecognisedByTheirBrands) {
    struct Case {
        std::string head;
        const char* expected; // null: none
    };
    // Builds an ftyp box: a 4-byte big-endian size with only the low byte set, "ftyp", the major
    // brand, a zero minor version and the compatible brands. Sixteen zero bytes follow the box.
    // For "heic" with "mif1heic" the body is 4 + 4 + 8 = 16 bytes, so the size is 24.
    const auto ftyp = [](const std::string& major, const std::string& compatible) {
        const std::string body = major + std::string(4, '\0') + compatible;
        // The size counts the box alone, not the zero bytes appended after it.
        const size_t size = 8 + body.size();
        return std::string{'\0', '\0', '\0', char(size)} + "ftyp" + body + std::string(16, '\0');
    };
    // RIFF files are told apart by the form type at offset 8. For ftyp, a major brand of heic,
    // heix or avif picks its format, mif1 or msf1 gives HEIF, and a video major brand gives none
    // even when a picture brand is listed as compatible.
    const std::vector<Case> cases = {
        {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16) + std::string(16, '\0'), "WebP"},
        {std::string("RIFF\x10\0\0\0WAVEfmt ", 16) + std::string(16, '\0'), nullptr},
        {ftyp("heic", "mif1heic"), "HEIC"},
        {ftyp("heix", "mif1heix"), "HEIC"},
        {ftyp("avif", "mif1miaf"), "AVIF"},
        {ftyp("mif1", "heic"), "HEIF"},
        {ftyp("msf1", "avis"), "HEIF"},
        {ftyp("isom", "mp41"), nullptr}, // a video
        {ftyp("mp41", "heic"), nullptr}, // a brand among others, no picture container
    };
    for (const Case& c : cases) {
        const ImageFormat* format =
            FormatTable::Recognise(reinterpret_cast<const uint8_t*>(c.head.data()), c.head.size());
        if (c.expected == nullptr) {
            // Bytes 4 to 11 show the size and form type of a RIFF file, or "ftyp" and the major
            // brand.
            EXPECT_EQ(format, nullptr) << c.head.substr(4, 8);
        } else {
            ASSERT_NE(format, nullptr) << c.expected;
            EXPECT_EQ(format->description, c.expected);
        }
    }
}

} // namespace
