// A JPEG's extended XMP (the APP1 pieces xmpNote:HasExtendedXMP points to) through a load
// and a save: carried whole into a JPEG result, named by the MD5 of what is written, cleaned
// of location like the main packet, dropped with its pointer where it cannot go, and read
// safely whatever the pieces say. The sources are built here piece by piece; the results
// are taken apart here and checked with exiv2 and Qt's MD5, not with the program's reader.
#include "image/metadata/ExtendedXmp.h"

#include "MetadataFixtures.h"
#include "TempDir.h"
#include "TestImages.h"
#include "image/ImageCodec.h"
#include "image/metadata/Exiv2Library.h"
#include "image/metadata/PhotoMetadata.h"

#include <QCryptographicHash>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// sizeof counts the terminating zero, so kSignatureBytes is 35: 34 characters and the zero byte
// every extension segment holds after them.
constexpr char kSignature[] = "http://ns.adobe.com/xmp/extension/"; // and its zero byte
constexpr size_t kSignatureBytes = sizeof(kSignature);
constexpr char kPointerKey[] = "Xmp.xmpNote.HasExtendedXMP";

// The 32 upper-case hex digits of the MD5, the form the guid field and the pointer take in these
// tests.
std::string Md5Hex(const std::string& bytes) {
    return QCryptographicHash::hash(QByteArray(bytes.data(), qsizetype(bytes.size())),
                                    QCryptographicHash::Md5)
        .toHex()
        .toUpper()
        .toStdString();
}

// A phone's depth map, as large as such a packet is: several segments' worth.
std::string DepthData() {
    static const char kBase64[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // 150000 characters, more than two segments' 65458-byte shares, so the packet spans three
    // pieces at full size.
    std::string data(150000, 'A');
    // A fixed seed and a linear congruential step make the same characters on every call, so a
    // test can search the result for DepthData() again. Bits 16 and up pick each character.
    uint32_t state = 12345;
    for (char& c : data) {
        state = state * 1103515245 + 12345;
        c = kBase64[(state >> 16) % 64];
    }
    return data;
}

// The latitude value that MetadataPolicy::RemoveLocation must take out of the extended packet.
const char kDronePosition[] = "+59.33258";

std::string ExtendedPacket() {
    // The depth data and the latitude live only in this packet, not in the main one.
    return std::string(R"(<x:xmpmeta xmlns:x="adobe:ns:meta/">)"
                       R"(<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)"
                       R"(<rdf:Description rdf:about="")"
                       R"( xmlns:GDepth="http://ns.google.com/photos/1.0/depthmap/")"
                       R"( xmlns:drone-dji="http://www.dji.com/drone-dji/1.0/")"
                       R"( GDepth:Mime="image/png" drone-dji:GpsLatitude=")") +
           kDronePosition + R"(" GDepth:Data=")" + DepthData() + R"("/></rdf:RDF></x:xmpmeta>)";
}

std::string MainPacket(const std::string& pointer) {
    // The main packet carries a label that every result keeps. Its HasExtendedXMP attribute is set
    // to pointer verbatim, malformed or not.
    return std::string(R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>)"
                       R"(<x:xmpmeta xmlns:x="adobe:ns:meta/">)"
                       R"(<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)"
                       R"(<rdf:Description rdf:about="")"
                       R"( xmlns:xmpNote="http://ns.adobe.com/xmp/note/")"
                       R"( xmlns:xmp="http://ns.adobe.com/xap/1.0/")"
                       R"( xmp:Label="Harbour" xmpNote:HasExtendedXMP=")") +
           pointer + R"("/></rdf:RDF></x:xmpmeta><?xpacket end="w"?>)";
}

// One extension segment's content: the 32-character guid, the whole packet's length, this piece's
// offset in it, and its bytes.
struct Piece {
    std::string guid;
    uint32_t fullLength;
    uint32_t offset;
    std::string bytes;
};

std::vector<Piece> Split(const std::string& packet, size_t pieceBytes) {
    std::vector<Piece> pieces;
    // Every piece carries the MD5 of the whole packet and its full length, and only the last may
    // be shorter. For example, about 150350 bytes at 65458 give three pieces at offsets 0, 65458
    // and 130916.
    for (size_t at = 0; at < packet.size(); at += pieceBytes) {
        pieces.push_back(Piece{Md5Hex(packet), uint32_t(packet.size()), uint32_t(at),
                               packet.substr(at, pieceBytes)});
    }
    return pieces;
}

void PutBigEndian(std::string* out, uint32_t value, int bytes) {
    // Writes the low `bytes` bytes of value, most significant first: 2 for the segment length, 4
    // for the full length and offset.
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        out->push_back(char(value >> shift));
    }
}

uint32_t BigEndian(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    // Reads four bytes starting at `at`, most significant first. The caller keeps at + 4 within
    // bytes.
    for (size_t i = 0; i < 4; ++i) {
        value = value << 8 | uint8_t(bytes[at + i]);
    }
    return value;
}

// The JPEG with the pieces as extension segments after its first segment (JFIF's).
std::string WithPieces(const std::string& jpeg, const std::vector<Piece>& pieces) {
    // The first segment starts at offset 2, after the start marker. Its length field at offsets 4
    // and 5 counts itself, so 4 plus it is where the next segment starts.
    const size_t afterFirst = 4 + (size_t(uint8_t(jpeg[4])) << 8 | uint8_t(jpeg[5]));
    std::string segments;
    for (const Piece& piece : pieces) {
        const std::string body = std::string(kSignature, kSignatureBytes) + piece.guid;
        segments += "\xFF\xE1";
        // The length counts its own two bytes, the signature, the guid, the two 4-byte fields and
        // the data. At 65458 data bytes this is 2 + 35 + 32 + 8 + 65458 = 65535.
        PutBigEndian(&segments, uint32_t(2 + body.size() + 8 + piece.bytes.size()), 2);
        segments += body;
        PutBigEndian(&segments, piece.fullLength, 4);
        PutBigEndian(&segments, piece.offset, 4);
        segments += piece.bytes;
    }
    // Pieces go in exactly as given, reordered, repeated or damaged as a case made them.
    return jpeg.substr(0, afterFirst) + segments + jpeg.substr(afterFirst);
}

// The extension segments before the picture data, in file order, and the largest segment.
std::vector<Piece> PiecesIn(const std::string& jpeg, size_t* largestSegment = nullptr) {
    std::vector<Piece> pieces;
    // Skips the start marker and walks segment by segment until the start of scan (0xDA) or bytes
    // that aren't a marker.
    size_t at = 2;
    while (at + 4 <= jpeg.size() && uint8_t(jpeg[at]) == 0xFF && uint8_t(jpeg[at + 1]) != 0xDA) {
        const size_t length = size_t(uint8_t(jpeg[at + 2])) << 8 | uint8_t(jpeg[at + 3]);
        // length counts its own two bytes, so the payload is length - 2 bytes.
        const std::string payload = jpeg.substr(at + 4, length - 2);
        if (uint8_t(jpeg[at + 1]) == 0xE1 &&
            payload.compare(0, kSignatureBytes, std::string(kSignature, kSignatureBytes)) == 0) {
            // Layout after the signature: a 32-byte guid, the full length at +32, the offset at
            // +36, and data from +40.
            pieces.push_back(Piece{
                payload.substr(kSignatureBytes, 32), BigEndian(payload, kSignatureBytes + 32),
                BigEndian(payload, kSignatureBytes + 36), payload.substr(kSignatureBytes + 40)});
            // The caller sets *largestSegment before the call. Each size counted here includes the
            // 2-byte marker, so a full segment gives 65537.
            if (largestSegment != nullptr) {
                *largestSegment = std::max(*largestSegment, 2 + length);
            }
        }
        at += 2 + length;
    }
    return pieces;
}

// The packet the pieces make, when they make one whole (in order of their offsets).
std::string Joined(std::vector<Piece> pieces) {
    // Sorting by offset lets shuffled pieces join. Each piece must then start where the previous
    // one ended and name the same full length.
    std::sort(pieces.begin(), pieces.end(),
              [](const Piece& a, const Piece& b) { return a.offset < b.offset; });
    std::string packet;
    for (const Piece& piece : pieces) {
        EXPECT_EQ(piece.offset, packet.size()) << "the pieces follow each other";
        EXPECT_EQ(piece.fullLength, pieces.front().fullLength);
        packet += piece.bytes;
    }
    // An empty set joins to an empty string and passes this check.
    EXPECT_EQ(packet.size(), pieces.empty() ? 0 : pieces.front().fullLength);
    return packet;
}

// The main XMP packet's properties as exiv2 reads them from a file.
Exiv2::XmpData XmpOf(const std::string& path) {
    // Prepared before exiv2 opens any file, as WriteSource also does.
    PhotoMetadataIo::PrepareExiv2();
    auto image = Exiv2::ImageFactory::open(path);
    image->readMetadata();
    return image->xmpData();
}

std::string ValueOf(const Exiv2::XmpData& xmp, const char* key) {
    const auto it = xmp.findKey(Exiv2::XmpKey(key));
    // An empty string when the key is missing.
    return it == xmp.end() ? std::string() : it->toString();
}

// A 40 x 30 JPEG whose main packet points to `pointer`, with the pieces given.
std::string WriteSource(const TempDir& dir, const std::string& pointer,
                        const std::vector<Piece>& pieces) {
    const std::string path = dir.File("source.jpg");
    TwDIB picture;
    MakePattern(&picture, 40, 30);
    // The program's plain save gives the JFIF-first JPEG that WithPieces expects.
    EXPECT_TRUE(SaveImageFile(&picture, path));
    PhotoMetadataIo::PrepareExiv2();
    auto image = Exiv2::ImageFactory::open(path);
    image->readMetadata();
    image->setXmpPacket(MainPacket(pointer));
    // With true, exiv2 writes the packet string as given instead of serialising parsed XmpData, so
    // the pointer text reaches the file unchanged.
    image->writeXmpFromPacket(true);
    image->writeMetadata();
    // The pieces go in last, spliced after the first segment of the file exiv2 wrote.
    WriteFileBytes(path, WithPieces(ReadFileBytes(path), pieces));
    return path;
}

struct Saved {
    std::vector<uint8_t> carried; // what the load kept of the extended packet
    std::string result;           // the result's path
};

Saved LoadAndSave(const TempDir& dir, const std::string& source, const std::string& extension,
                  MetadataPolicy policy = MetadataPolicy::KeepAll) {
    Saved saved;
    TwDIB loaded;
    PhotoMetadata metadata;
    // EXPECT rather than ASSERT, so a failing load or save still returns saved with its paths, and
    // later checks report what is missing.
    EXPECT_TRUE(LoadImageFile(source, &loaded, &metadata));
    // Copied before the save, so it shows what the load kept of the packet, whatever the save then
    // writes.
    saved.carried = metadata.xmpExtended;
    saved.result = dir.File("result." + extension);
    SaveOptions options;
    options.metadataPolicy = policy;
    FailureReason reason;
    // reason.Text() explains a failed save in the message.
    EXPECT_TRUE(SaveImageFile(&loaded, saved.result, &metadata, &reason, options)) << reason.Text();
    return saved;
}

TEST(ExtendedXmp, AJpegResultCarriesThePacketWholeUnderItsMd5) {
    TempDir dir;
    const std::string packet = ExtendedPacket();
    // Pieces of another size than a writer that fills its segments makes.
    const std::string source = WriteSource(dir, Md5Hex(packet), Split(packet, 40000));
    const Saved saved = LoadAndSave(dir, source, "jpg");
    // The load must have put the whole packet back together from the 40000-byte pieces.
    EXPECT_EQ(std::string(saved.carried.begin(), saved.carried.end()), packet);

    size_t largest = 0;
    const std::vector<Piece> pieces = PiecesIn(ReadFileBytes(saved.result), &largest);
    ASSERT_FALSE(pieces.empty());
    EXPECT_LE(largest, 65537u) << "a segment: its marker and at most 65535 bytes";
    EXPECT_EQ(Joined(pieces), packet);
    for (const Piece& piece : pieces) {
        // Every piece of the result is named by the MD5 of the packet as written, here the
        // unchanged one.
        EXPECT_EQ(piece.guid, Md5Hex(packet));
    }
    const Exiv2::XmpData xmp = XmpOf(saved.result);
    // The main packet's pointer in the result is that same upper-case MD5, and its label is still
    // there.
    EXPECT_EQ(ValueOf(xmp, kPointerKey), Md5Hex(packet));
    EXPECT_EQ(ValueOf(xmp, "Xmp.xmp.Label"), "Harbour");
    // And the result reads back as it was written: a second generation carries it too.
    TwDIB again;
    PhotoMetadata metadata;
    // Loading the result again gives the same packet.
    ASSERT_TRUE(LoadImageFile(saved.result, &again, &metadata));
    EXPECT_EQ(std::string(metadata.xmpExtended.begin(), metadata.xmpExtended.end()), packet);
}

TEST(ExtendedXmp, RemovingLocationWritesTheChangedPacketUnderItsNewMd5) {
    TempDir dir;
    const std::string packet = ExtendedPacket();
    // 65458-byte pieces fill each source segment, as a writer that packs them would.
    const std::string source = WriteSource(dir, Md5Hex(packet), Split(packet, 65458));
    const Saved saved = LoadAndSave(dir, source, "jpg", MetadataPolicy::RemoveLocation);

    const std::vector<Piece> pieces = PiecesIn(ReadFileBytes(saved.result));
    ASSERT_FALSE(pieces.empty());
    const std::string written = Joined(pieces);
    // The latitude attribute and its value are gone, while the 150000 depth characters are found
    // whole.
    EXPECT_EQ(written.find("GpsLatitude"), std::string::npos);
    EXPECT_EQ(written.find(kDronePosition), std::string::npos);
    EXPECT_NE(written.find(DepthData()), std::string::npos) << "the depth map stays";
    // A changed packet gets a new MD5, and both the pieces' guid and the main pointer follow it.
    EXPECT_NE(Md5Hex(written), Md5Hex(packet));
    for (const Piece& piece : pieces) {
        EXPECT_EQ(piece.guid, Md5Hex(written));
    }
    EXPECT_EQ(ValueOf(XmpOf(saved.result), kPointerKey), Md5Hex(written));
}

TEST(ExtendedXmp, FormatsWithoutAPlaceForItDropItWithItsPointer) {
    TempDir dir;
    const std::string packet = ExtendedPacket();
    const std::string source = WriteSource(dir, Md5Hex(packet), Split(packet, 65458));
    // Each of these formats keeps the main packet (its label reads back), but neither the pointer
    // nor any byte of the extended packet.
    for (const char* extension : {"png", "tif", "webp"}) {
        const Saved saved = LoadAndSave(dir, source, extension);
        const Exiv2::XmpData xmp = XmpOf(saved.result);
        EXPECT_EQ(ValueOf(xmp, "Xmp.xmp.Label"), "Harbour") << extension;
        EXPECT_EQ(xmp.findKey(Exiv2::XmpKey(kPointerKey)), xmp.end()) << extension;
        EXPECT_EQ(ReadFileBytes(saved.result).find("GDepth"), std::string::npos) << extension;
    }
    // Nothing but the colour profile: no XMP, so no pieces either.
    const Saved bare = LoadAndSave(dir, source, "jpg", MetadataPolicy::OnlyColourProfile);
    // MetadataPolicy::OnlyColourProfile drops the main XMP, and no extension segment is written
    // without it.
    EXPECT_TRUE(PiecesIn(ReadFileBytes(bare.result)).empty());
}

struct PieceCase {
    const char* name;
    // Changes the pointer or the pieces of a well-made set.
    std::function<void(std::string* pointer, std::vector<Piece>* pieces)> change;
    bool whole; // the set is still whole and must be carried
};

class ExtendedXmpPieces : public ::testing::TestWithParam<PieceCase> {};

TEST_P(ExtendedXmpPieces, AnIncompleteSetIsDroppedWithItsPointerAndAWholeOneKept) {
    TempDir dir;
    const std::string packet = ExtendedPacket();
    std::string pointer = Md5Hex(packet);
    std::vector<Piece> pieces = Split(packet, 65458);
    // A packet of about 150350 bytes in 65458-byte shares makes three pieces, which the changes
    // below index.
    ASSERT_EQ(pieces.size(), 3u);
    // The change runs before the source is written, so the file holds the altered pointer or
    // pieces.
    GetParam().change(&pointer, &pieces);
    const std::string source = WriteSource(dir, pointer, pieces);
    const Saved saved = LoadAndSave(dir, source, "jpg");

    const Exiv2::XmpData xmp = XmpOf(saved.result);
    EXPECT_EQ(ValueOf(xmp, "Xmp.xmp.Label"), "Harbour") << "the main packet stays";
    const std::vector<Piece> written = PiecesIn(ReadFileBytes(saved.result));
    if (GetParam().whole) {
        // A whole set is carried unchanged. The load keeps the original packet, the result's
        // pieces join to it, and the pointer is its upper-case MD5, even when the source pointer
        // was lower-case.
        EXPECT_EQ(std::string(saved.carried.begin(), saved.carried.end()), packet);
        EXPECT_EQ(Joined(written), packet);
        EXPECT_EQ(ValueOf(xmp, kPointerKey), Md5Hex(packet));
    } else {
        // A broken set is dropped entirely: nothing is kept, no piece is written and the pointer
        // goes too, while the main packet stays.
        EXPECT_TRUE(saved.carried.empty());
        EXPECT_TRUE(written.empty());
        EXPECT_EQ(xmp.findKey(Exiv2::XmpKey(kPointerKey)), xmp.end());
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, ExtendedXmpPieces,
                         ::testing::Values(PieceCase{"InOrder",
                                                     [](std::string*, std::vector<Piece>*) {},
                                                     true},
                                           PieceCase{"Shuffled",
                                                     [](std::string*, std::vector<Piece>* p) {
                                                         // The first and last pieces trade places in the
                                                         // file; their offsets still let them join.
                                                         std::swap((*p)[0], (*p)[2]);
                                                     },
                                                     true},
                                           PieceCase{"OnePieceTwice",
                                                     [](std::string*, std::vector<Piece>* p) {
                                                         // The middle piece appears a second time, after the
                                                         // last one.
                                                         p->push_back((*p)[1]);
                                                     },
                                                     true},
                                           PieceCase{"PointerInSmallLetters",
                                                     [](std::string* pointer, std::vector<Piece>*) {
                                                         // Lower-case hex of the right MD5, which still
                                                         // counts as whole.
                                                         std::transform(
                                                             pointer->begin(), pointer->end(),
                                                             pointer->begin(), [](char c) {
                                                                 return char(std::tolower(c));
                                                             });
                                                     },
                                                     true},
                                           PieceCase{"NoPieces",
                                                     [](std::string*, std::vector<Piece>* p) {
                                                         // The pointer stays, but no extension segment is
                                                         // written at all.
                                                         p->clear();
                                                     },
                                                     false},
                                           PieceCase{"APieceMissing",
                                                     [](std::string*, std::vector<Piece>* p) {
                                                         // Removing the middle piece leaves a gap between
                                                         // offsets 65458 and 130916.
                                                         p->erase(p->begin() + 1);
                                                     },
                                                     false},
                                           PieceCase{"TheLastPieceShort",
                                                     [](std::string*, std::vector<Piece>* p) {
                                                         // The last piece is one byte short, so the bytes no
                                                         // longer reach the full length.
                                                         p->back().bytes.pop_back();
                                                     },
                                                     false},
                                           PieceCase{"AnotherPacketsPieces",
                                                     [](std::string*, std::vector<Piece>* p) {
                                                         for (Piece& piece : *p) {
                                                             // Every guid names a packet other than the one the
                                                             // main pointer names.
                                                             piece.guid = Md5Hex("another packet");
                                                         }
                                                     },
                                                     false},
                                           PieceCase{
                                               "APieceDamaged",
                                               [](std::string*, std::vector<Piece>* p) {
                                                   (*p)[1].bytes[100] ^= 0x20;
                                               },
                                               false},
                                           PieceCase{
                                               "PointerNotAnMd5",
                                               [](std::string* pointer, std::vector<Piece>* p) {
                                                   *pointer = "../../etc/passwd";
                                                   // The pointer is a path-like string, not 32 hex
                                                   // digits, and every guid is 32 dots that match no
                                                   // MD5.
                                                   for (Piece& piece : *p) {
                                                       piece.guid = std::string(32, '.');
                                                   }
                                               },
                                               false},
                                           PieceCase{"LengthOfFourGigabytes",
                                                     [](std::string*, std::vector<Piece>* p) {
                                                         for (Piece& piece : *p) {
                                                             // A full length of 2^32 - 1 that the pieces come
                                                             // nowhere near filling.
                                                             piece.fullLength = 0xFFFFFFFF;
                                                         }
                                                     },
                                                     false},
                                           PieceCase{"LengthZero",
                                                     [](std::string*, std::vector<Piece>* p) {
                                                         for (Piece& piece : *p) {
                                                             // A full length of zero while the pieces still carry
                                                             // data.
                                                             piece.fullLength = 0;
                                                         }
                                                     },
                                                     false},
                                           PieceCase{"LengthsDisagree",
                                                     [](std::string*, std::vector<Piece>* p) {
                                                         (*p)[2].fullLength += 1;
                                                     },
                                                     false},
                                           PieceCase{"OffsetBeyondTheEnd",
                                                     [](std::string*, std::vector<Piece>* p) {
                                                         (*p)[2].offset = 0xFFFFFF00;
                                                     },
                                                     false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A segment holds 65535 bytes at most, its length field included: a packet one byte
// longer than a segment's share takes two.
TEST(ExtendedXmp, ThePiecesFillTheirSegmentsAndNoMore) {
    TempDir dir;
    TwDIB picture;
    MakePattern(&picture, 8, 8);
    const std::string path = dir.File("plain.jpg");
    ASSERT_TRUE(SaveImageFile(&picture, path));
    PhotoMetadataIo::PrepareExiv2();
    auto image = Exiv2::ImageFactory::open(path);
    image->readMetadata();
    // A placeholder pointer of 32 hex digits gives the file the main packet Insert needs.
    image->setXmpPacket(MainPacket("0123456789ABCDEF0123456789ABCDEF"));
    image->writeXmpFromPacket(true);
    image->writeMetadata();
    const std::string jpeg = ReadFileBytes(path);
    const auto* bytes = reinterpret_cast<const uint8_t*>(jpeg.data());
    // A segment's share of data is 65535 minus the 2-byte length, the 35-byte signature, the
    // 32-byte guid and two 4-byte fields, which is 65458.
    constexpr size_t kShare = 65535 - 2 - kSignatureBytes - 32 - 8;
    // One byte, exactly one share, and one byte more, which must split into two pieces.
    for (const size_t length : {size_t{1}, kShare, kShare + 1}) {
        const std::vector<uint8_t> packet(length, 'x');
        const std::string guid = ExtendedXmp::Guid(packet);
        std::vector<uint8_t> out;
        // Insert writes the JPEG with the pieces into out, naming them by the guid given.
        ASSERT_TRUE(ExtendedXmp::Insert(bytes, jpeg.size(), packet, guid, &out));
        size_t largest = 0;
        const std::vector<Piece> pieces = PiecesIn(std::string(out.begin(), out.end()), &largest);
        EXPECT_EQ(pieces.size(), length > kShare ? 2u : 1u) << length;
        EXPECT_LE(largest, 65537u) << length;
        EXPECT_EQ(Joined(pieces), std::string(length, 'x'));
        // Read with the packet's own length as the limit returns the packet; with a limit one byte
        // lower it returns nothing.
        EXPECT_EQ(ExtendedXmp::Read(out.data(), out.size(), guid, length), packet);
        EXPECT_TRUE(ExtendedXmp::Read(out.data(), out.size(), guid, length - 1).empty())
            << "longer than allowed";
    }
    // Without a main packet to follow, nothing is placed.
    std::vector<uint8_t> out;
    TwDIB plain;
    MakePattern(&plain, 8, 8);
    // A JPEG saved with no XMP at all, so Insert has no main packet to follow.
    ASSERT_TRUE(SaveImageFile(&plain, dir.File("bare.jpg")));
    const std::string bare = ReadFileBytes(dir.File("bare.jpg"));
    EXPECT_FALSE(ExtendedXmp::Insert(reinterpret_cast<const uint8_t*>(bare.data()), bare.size(),
                                     {1, 2, 3}, std::string(32, 'A'), &out));
    // A refused Insert leaves out empty.
    EXPECT_TRUE(out.empty());
}

} // namespace
