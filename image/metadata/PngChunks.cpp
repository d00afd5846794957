/*
 * Builds PNG chunks and splices them into an existing PNG byte stream, using zlib for the CRC and
 * the compression. Make frames data as a chunk, and KeywordCompressed forms a keyword-plus-zlib
 * body for Make to wrap. InsertAfterHeader copies a file with new chunks placed after IHDR and
 * chosen types dropped, while SideChunks gathers colour and text chunks from a source PNG. Both
 * walk the chunk sequence with the same length bounds and never touch pixel data.
 */
#include "PngChunks.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

namespace PngChunks {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void PutBigEndian(std::vector<uint8_t>* out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out->push_back(uint8_t(value >> shift));
    }
}

// Reads four bytes as a big-endian value; the caller guarantees that four bytes are readable.
uint32_t BigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

} // namespace

std::vector<uint8_t> Make(const char type[4], const std::vector<uint8_t>& data) {
    std::vector<uint8_t> chunk;
    // Twelve bytes of framing: four of length, four of type and four of CRC. For example, 13 bytes
    // of data give a 25-byte chunk.
    chunk.reserve(data.size() + 12);
    PutBigEndian(&chunk, uint32_t(data.size()));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The CRC covers the type and the data, not the length.
    const uLong crc = crc32_z(crc32_z(0L, Z_NULL, 0), chunk.data() + 4, chunk.size() - 4);
    PutBigEndian(&chunk, uint32_t(crc));
    return chunk;
}

std::vector<uint8_t> KeywordCompressed(const std::string& keyword, const uint8_t* data,
                                       size_t size) {
    // compressBound gives the worst-case size, and compress2 lowers compressedSize to the bytes it
    // actually wrote, which the insert below copies.
    uLongf compressedSize = compressBound(uLong(size));
    std::vector<uint8_t> compressed(compressedSize);
    if (compress2(compressed.data(), &compressedSize, data, uLong(size), Z_DEFAULT_COMPRESSION) !=
        Z_OK) {
        return {};
    }
    std::vector<uint8_t> body(keyword.begin(), keyword.end());
    body.push_back(0); // end of the keyword
    body.push_back(0); // compression method: zlib
    body.insert(body.end(), compressed.begin(), compressed.begin() + long(compressedSize));
    return body;
}

bool InsertAfterHeader(const uint8_t* png, size_t size,
                       const std::vector<std::vector<uint8_t>>& chunks,
                       const std::vector<std::string>& replaced, std::vector<uint8_t>* out) {
    // 8 + 12 + 13 = 33, so the walk of the remaining chunks starts right after IHDR's CRC.
    constexpr size_t kHeaderEnd = 8 + 12 + 13; // signature, then IHDR with its 13 bytes
    if (png == nullptr || size < kHeaderEnd || std::memcmp(png, kSignature, 8) != 0 ||
        BigEndian(png + 8) != 13 || std::memcmp(png + 12, "IHDR", 4) != 0) {
        return false;
    }
    size_t added = 0;
    for (const auto& chunk : chunks) {
        added += chunk.size();
    }
    std::vector<uint8_t> result;
    result.reserve(size + added);
    // The signature and IHDR are copied as they stand, then the new chunks in their given order,
    // before any chunk of the source.
    result.insert(result.end(), png, png + kHeaderEnd);
    for (const auto& chunk : chunks) {
        result.insert(result.end(), chunk.begin(), chunk.end());
    }
    size_t at = kHeaderEnd;
    while (at < size) {
        // Fewer than 12 bytes left cannot hold a chunk's framing, so a trailing fragment fails the
        // whole copy.
        if (size - at < 12) {
            return false;
        }
        const size_t length = BigEndian(png + at);
        // Comparing against the bytes left, rather than forming at + 12 + length, keeps the test
        // from overflowing.
        if (length > size - at - 12) {
            return false;
        }
        const std::string type(reinterpret_cast<const char*>(png + at + 4), 4);
        if (std::find(replaced.begin(), replaced.end(), type) == replaced.end()) {
            result.insert(result.end(), png + at, png + at + 12 + length);
        }
        at += 12 + length;
    }
    // Swapping in only after the whole walk succeeds leaves `out` untouched on every failure.
    out->swap(result);
    return true;
}

std::vector<std::vector<uint8_t>> SideChunks(const uint8_t* png, size_t size, size_t maxBytes) {
    static const char* const kTypes[] = {"gAMA", "cHRM", "sRGB", "tEXt", "zTXt", "iTXt"};
    std::vector<std::vector<uint8_t>> chunks;
    if (png == nullptr || size < 8 || std::memcmp(png, kSignature, 8) != 0) {
        return chunks;
    }
    size_t total = 0;
    size_t at = 8;
    // Unlike InsertAfterHeader, a short or overlong chunk ends the walk here, and what was
    // gathered so far is kept.
    while (size - at >= 12) {
        const size_t length = BigEndian(png + at);
        if (length > size - at - 12) {
            break;
        }
        const uint8_t* type = png + at + 4;
        const uint8_t* data = type + 4;
        const size_t whole = 12 + length;
        if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        const bool wanted = std::any_of(std::begin(kTypes), std::end(kTypes), [&](const char* t) {
            return std::memcmp(type, t, 4) == 0;
        });
        const bool text = type[0] == 't' || type[0] == 'z' || type[0] == 'i';
        // The keyword runs to the first zero or to the end of the data. It matters only for the
        // three text types.
        const std::string keyword(reinterpret_cast<const char*>(data),
                                  strnlen(reinterpret_cast<const char*>(data), length));
        const bool carriedElsewhere =
            text && (keyword == "XML:com.adobe.xmp" || keyword.rfind("Raw profile type", 0) == 0);
        // A chunk whose stored CRC does not match is skipped, and the walk goes on.
        const uLong crc = crc32_z(crc32_z(0L, Z_NULL, 0), type, 4 + length);
        if (wanted && !carriedElsewhere && uint32_t(crc) == BigEndian(data + length)) {
            // total never exceeds maxBytes, so this subtraction cannot wrap. The first chunk that
            // does not fit ends the walk, and no smaller later chunk is tried.
            if (whole > maxBytes - total) {
                break;
            }
            chunks.emplace_back(png + at, png + at + whole);
            total += whole;
        }
        at += whole;
    }
    return chunks;
}

} // namespace PngChunks
