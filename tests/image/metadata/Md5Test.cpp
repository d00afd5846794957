// The MD5 that names a JPEG's extended XMP packet: the test suite of RFC 1321, and the
// lengths around a block's end, where the padding takes one block or two, against Qt's.
#include "image/metadata/Md5.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string Of(const std::string& text) {
    return Md5::UpperHex(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST(Md5, TheReferenceSuite) {
    EXPECT_EQ(Of(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(Of("a"), "0CC175B9C0F1B6A831C399E269772661");
    EXPECT_EQ(Of("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Of("message digest"), "F96B697D7CB7938D525A2F31AAF161D0");
    EXPECT_EQ(Of("abcdefghijklmnopqrstuvwxyz"), "C3FCD3D76192E4007DFB496CCA67E13B");
    EXPECT_EQ(Of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
              "D174AB98D277D9F5A5611C2C9F419D9F");
    EXPECT_EQ(Of("1234567890123456789012345678901234567890123456789012345678901234567890"
                 "1234567890"),
              "57EDF4A22BE3C955AC49DA2E2107B67A");
}

TEST(Md5, EveryLengthAroundTheBlockEndAgreesWithQt) {
    for (size_t length : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
        std::string text(length, '\0');
        for (size_t i = 0; i < length; ++i) {
            text[i] = char(i * 37 + 11);
        }
        const QByteArray expected =
            QCryptographicHash::hash(QByteArray(text.data(), qsizetype(length)),
                                     QCryptographicHash::Md5)
                .toHex()
                .toUpper();
        EXPECT_EQ(Of(text), expected.toStdString()) << length;
    }
}

} // namespace
