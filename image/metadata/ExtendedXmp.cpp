/*
 * Reassembles and writes the extended XMP packet that a JPEG spreads over APP1 extension segments.
 * Read takes the head segments that JpegSegments::Head finds and keeps those whose 32-digit
 * identifier matches the requested one, ignoring case. It checks their lengths and offsets before
 * allocating, then places each piece at its offset and accepts the packet only when its MD5 equals
 * the identifier. Insert rebuilds the file: the start marker, every head segment except old
 * extension ones, fresh pieces right after the first main XMP segment, and then the rest of the
 * file from the first scan on.
 */
#include "ExtendedXmp.h"

#include "JpegSegments.h"
#include "Md5.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace ExtendedXmp {

namespace {

// Both signatures end with their zero byte.
constexpr char kMainSignature[] = "http://ns.adobe.com/xap/1.0/";
constexpr size_t kMainSignatureBytes = sizeof(kMainSignature);
constexpr char kSignature[] = "http://ns.adobe.com/xmp/extension/";
constexpr size_t kSignatureBytes = sizeof(kSignature);
// With the 35-byte signature, a piece's header below is 35 + 32 + 8 = 75 bytes, which leaves 65535
// - 2 - 75 = 65458 packet bytes per segment.
constexpr size_t kGuidBytes = 32;
// Signature, identifier, full length and offset (each four bytes, big-endian).
constexpr size_t kHeaderBytes = kSignatureBytes + kGuidBytes + 8;
// A segment's length field counts itself and at most 65535 bytes in all.
constexpr size_t kMaxPieceBytes = 65535 - 2 - kHeaderBytes;

// Reads four bytes without a bounds check; Read calls it only on payloads already known to hold at
// least kHeaderBytes.
uint32_t BigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Writes the low `bytes` bytes of value, most significant first: 65535 with 2 gives FF FF.
void PutBigEndian(std::vector<uint8_t>* out, uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        out->push_back(uint8_t(value >> shift));
    }
}

bool IsGuid(const std::string& text) {
    return text.size() == kGuidBytes &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(uint8_t(c)); });
}

std::string Upper(std::string text) {
    for (char& c : text) {
        c = char(std::toupper(uint8_t(c)));
    }
    return text;
}

bool IsExtension(const uint8_t* data, const JpegSegments::Segment& segment) {
    return segment.marker == 0xE1 && segment.PayloadSize() >= kSignatureBytes &&
           std::memcmp(data + segment.payloadStart, kSignature, kSignatureBytes) == 0;
}

bool IsMainXmp(const uint8_t* data, const JpegSegments::Segment& segment) {
    return segment.marker == 0xE1 && segment.PayloadSize() >= kMainSignatureBytes &&
           std::memcmp(data + segment.payloadStart, kMainSignature, kMainSignatureBytes) == 0;
}

struct Piece {
    uint32_t fullLength;
    uint32_t offset;
    const uint8_t* bytes;
    size_t size;
};

} // namespace

std::string Guid(const std::vector<uint8_t>& packet) {
    return Md5::UpperHex(packet.data(), packet.size());
}

std::vector<uint8_t> Read(const uint8_t* data, size_t size, const std::string& guid,
                          size_t maxBytes) {
    if (!IsGuid(guid)) {
        return {};
    }
    const std::string wanted = Upper(guid);
    // A head broken further on still gives the segments before the fault; the digest
    // decides whether they make a whole packet.
    std::vector<JpegSegments::Segment> segments;
    size_t headEnd = 0;
    JpegSegments::Head(data, size, &segments, &headEnd);
    std::vector<Piece> pieces;
    uint64_t found = 0;
    for (const JpegSegments::Segment& segment : segments) {
        // Payloads too short for the whole header are skipped before the identifier and the
        // numbers are read from them.
        if (!IsExtension(data, segment) || segment.PayloadSize() < kHeaderBytes) {
            continue;
        }
        const uint8_t* payload = data + segment.payloadStart;
        const std::string id(reinterpret_cast<const char*>(payload + kSignatureBytes), kGuidBytes);
        if (Upper(id) != wanted) {
            continue; // another packet's, perhaps one left behind by an earlier edit
        }
        const uint8_t* numbers = payload + kSignatureBytes + kGuidBytes;
        pieces.push_back(Piece{BigEndian(numbers), BigEndian(numbers + 4), payload + kHeaderBytes,
                               segment.PayloadSize() - kHeaderBytes});
        // Overlapping pieces are counted twice here, so this total only rules out too few bytes;
        // the coverage pass below decides whether the packet is complete.
        found += pieces.back().size;
    }
    if (pieces.empty()) {
        return {};
    }
    const uint64_t fullLength = pieces.front().fullLength;
    // Pieces that together cannot fill the packet are not read at all: a length field
    // alone never decides how much is allocated.
    if (fullLength == 0 || fullLength > maxBytes || found < fullLength) {
        return {};
    }
    for (const Piece& piece : pieces) {
        // The sum is taken in 64 bits so that an offset near UINT32_MAX plus a size cannot wrap.
        if (piece.fullLength != fullLength || uint64_t(piece.offset) + piece.size > fullLength) {
            return {};
        }
    }
    std::sort(pieces.begin(), pieces.end(),
              [](const Piece& a, const Piece& b) { return a.offset < b.offset; });
    // Once the pieces are sorted by offset, each must start at or before the end reached so far,
    // and overlaps are allowed. Pieces (0, 65458) and (65458, 34542) reach 65458 and then 100000.
    uint64_t covered = 0;
    for (const Piece& piece : pieces) {
        if (piece.offset > covered) {
            return {}; // a piece is missing
        }
        covered = std::max(covered, uint64_t(piece.offset) + piece.size);
    }
    if (covered != fullLength) {
        return {};
    }
    std::vector<uint8_t> packet(static_cast<size_t>(fullLength));
    for (const Piece& piece : pieces) {
        if (piece.size > 0) {
            std::memcpy(packet.data() + piece.offset, piece.bytes, piece.size);
        }
    }
    if (Guid(packet) != wanted) {
        return {}; // pieces of another packet under this name, or damaged ones
    }
    return packet;
}

bool Insert(const uint8_t* data, size_t size, const std::vector<uint8_t>& packet,
            const std::string& guid, std::vector<uint8_t>* out) {
    std::vector<JpegSegments::Segment> segments;
    size_t headEnd = 0;
    // The full length goes into a four-byte field, hence the UINT32_MAX limit; unlike Read, a head
    // that Head cannot parse to the end is refused.
    if (packet.empty() || packet.size() > UINT32_MAX || guid.size() != kGuidBytes ||
        !JpegSegments::Head(data, size, &segments, &headEnd) ||
        std::none_of(segments.begin(), segments.end(),
                     [&](const auto& segment) { return IsMainXmp(data, segment); })) {
        return false;
    }
    // Rounds up: a 100000-byte packet makes two pieces of 65458 and 34542 bytes, and each segment
    // adds 4 marker and length bytes to its header.
    const size_t pieces = (packet.size() + kMaxPieceBytes - 1) / kMaxPieceBytes;
    // The copy begins with the start-of-image marker, which Head has already checked.
    std::vector<uint8_t> result(data, data + 2);
    result.reserve(size + packet.size() + pieces * (4 + kHeaderBytes));
    bool placed = false;
    for (const JpegSegments::Segment& segment : segments) {
        if (IsExtension(data, segment)) {
            continue;
        }
        result.insert(result.end(), data + segment.start, data + segment.end);
        // Only the first main XMP segment is followed by the pieces.
        if (placed || !IsMainXmp(data, segment)) {
            continue;
        }
        placed = true;
        for (size_t offset = 0; offset < packet.size(); offset += kMaxPieceBytes) {
            const size_t piece = std::min(kMaxPieceBytes, packet.size() - offset);
            result.insert(result.end(), {0xFF, 0xE1});
            // The length field counts itself and the header: a full piece gives 2 + 75 + 65458 =
            // 65535.
            PutBigEndian(&result, uint32_t(2 + kHeaderBytes + piece), 2);
            result.insert(result.end(), kSignature, kSignature + kSignatureBytes);
            result.insert(result.end(), guid.begin(), guid.end());
            PutBigEndian(&result, uint32_t(packet.size()), 4);
            PutBigEndian(&result, uint32_t(offset), 4);
            result.insert(result.end(), packet.begin() + long(offset),
                          packet.begin() + long(offset + piece));
        }
    }
    // Everything from headEnd on, starting at the first scan or the end marker, is copied byte for
    // byte.
    result.insert(result.end(), data + headEnd, data + size);
    // out changes only here, on success.
    out->swap(result);
    return true;
}

} // namespace ExtendedXmp
