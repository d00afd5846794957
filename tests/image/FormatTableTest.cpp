// The format table and the lists made from it: every row is recognised by its own first
// bytes and found by each of its extensions, and the texts that name the formats read as
// they always have.
#include "image/FormatTable.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(FormatTable, EveryMagicNamesItsOwnRow) {
    for (const ImageFormat& format : FormatTable::Formats()) {
        for (std::string_view magic : format.magic) {
            if (magic.empty()) {
                continue;
            }
            std::string file(magic);
            file += std::string(32, 'x');
            const auto* data = reinterpret_cast<const uint8_t*>(file.data());
            EXPECT_EQ(FormatTable::Recognise(data, file.size()), &format) << format.description;
            // One byte short of the signature is no picture.
            EXPECT_EQ(FormatTable::Recognise(data, magic.size() - 1), nullptr)
                << format.description;
        }
    }
    const std::string svg = "<svg xmlns=";
    EXPECT_EQ(FormatTable::Recognise(reinterpret_cast<const uint8_t*>(svg.data()), svg.size()),
              nullptr);
}

TEST(FormatTable, EveryExtensionInAnyCaseNamesItsRowAndItsEncoder) {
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
            ASSERT_TRUE(FindEncoderForPath("/a/b." + upper, &encoder)) << upper;
            EXPECT_EQ(encoder, format.encoder);
            EXPECT_EQ(&FormatTable::OfEncoder(encoder), &format);
        }
    }
}

TEST(FormatTable, ListsForPeopleReadAsBefore) {
    EXPECT_EQ(FormatTable::Descriptions(" and "), "JPEG, PNG, BMP, GIF and TIFF");
    EXPECT_EQ(FormatTable::Descriptions(", "), "JPEG, PNG, BMP, GIF, TIFF");
    EXPECT_EQ(FormatTable::Extensions(".", " "), ".jpg .jpeg .jpe .png .bmp .gif .tif .tiff");
    EXPECT_EQ(FormatTable::Extensions("", "|"), "jpg|jpeg|jpe|png|bmp|gif|tif|tiff");
    EXPECT_EQ(FormatTable::MimeTypes(";"), "image/jpeg;image/png;image/bmp;image/gif;image/tiff;");
    EXPECT_EQ(FailureReason::Of(FileFailure::UnknownFormat).Text(),
              "Not a picture in a known format (JPEG, PNG, GIF, TIFF or BMP).");
    EXPECT_EQ(FailureReason::Of(FileFailure::NoEncoder).Text(),
              "No picture format can be written under this extension (bmp, jpg, jpeg, jpe, gif, "
              "tif, tiff, png).");
}

} // namespace
