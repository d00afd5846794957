// Joining raw deflate streams: the walk finds the final block and the end where zlib's own
// inflate finds them, for streams of every block kind (stored, fixed, dynamic) from
// libdeflate at every level and from zlib; streams made continuable and joined inflate to the
// joined data, whatever bit their end falls on; and what is not a whole stream is refused.
#include "image/codecs/DeflateJoin.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <random>
#include <set>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

using Bytes = std::vector<uint8_t>;

// zlib's inflate, stopping after every block: where the last block starts and where the
// stream ends, in bits. False when zlib does not find a whole stream.
bool ZlibFindsFinalBlock(const Bytes& stream, size_t expectedOut, DeflateJoin::FinalBlock* found) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) {
        return false;
    }
    Bytes out(expectedOut + 1);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    size_t boundary = 0;
    bool whole = false;
    for (;;) {
        const int status = inflate(&z, Z_BLOCK);
        if (status != Z_OK && status != Z_STREAM_END) {
            break;
        }
        // After an end-of-block code: bit 7 set, bit 6 when it was the final block, and the
        // low bits count the unused bits of the last byte read.
        if (z.data_type & 128) {
            const size_t position = (stream.size() - z.avail_in) * 8 - size_t(z.data_type & 7);
            if (z.data_type & 64) {
                found->headerBit = boundary;
                found->endBit = position;
                whole = z.avail_in == 0;
                break;
            }
            boundary = position;
        }
        if (status == Z_STREAM_END) {
            break;
        }
    }
    inflateEnd(&z);
    return whole;
}

Bytes Libdeflate(const Bytes& input, int level) {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
    Bytes out(libdeflate_deflate_compress_bound(compressor, input.size()));
    out.resize(libdeflate_deflate_compress(compressor, input.data(), input.size(), out.data(),
                                           out.size()));
    libdeflate_free_compressor(compressor);
    return out;
}

// zlib's raw deflate with a given strategy; with `flushEvery`, a full flush after every so
// many bytes (more blocks, stored ones among them).
Bytes Zlib(const Bytes& input, int level, int strategy, size_t flushEvery = 0) {
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy);
    Bytes out(deflateBound(&z, uLong(input.size())) + 64 * (input.size() / 1000 + 1));
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    size_t at = 0;
    do {
        const size_t take =
            flushEvery == 0 ? input.size() : std::min(flushEvery, input.size() - at);
        z.next_in = const_cast<Bytef*>(input.data() + at);
        z.avail_in = uInt(take);
        at += take;
        deflate(&z, at == input.size() ? Z_FINISH : Z_FULL_FLUSH);
    } while (at < input.size());
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Raw inflate of the whole buffer; empty unless it is one whole stream with nothing after.
Bytes Inflate(const Bytes& stream, size_t expectedOut) {
    z_stream z{};
    inflateInit2(&z, -15);
    Bytes out(expectedOut + 1);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int status = inflate(&z, Z_FINISH);
    const bool whole = status == Z_STREAM_END && z.avail_in == 0;
    out.resize(z.total_out);
    inflateEnd(&z);
    return whole ? out : Bytes{};
}

// Kinds of data that give different blocks: noise (stored), text-like (mostly literals),
// filtered-picture-like (small values, short matches) and long repeats (long matches).
Bytes MakeData(const std::string& kind, size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes data(size);
    for (size_t i = 0; i < size; ++i) {
        if (kind == "noise") {
            data[i] = uint8_t(random());
        } else if (kind == "text") {
            static const char words[] = "the quick brown fox jumps over a lazy dog ";
            data[i] = uint8_t(words[(random() % 7 == 0 ? random() : i) % (sizeof words - 1)]);
        } else if (kind == "filtered") {
            const int value = int(random() % 9) - 4;
            data[i] = uint8_t(i % 301 == 0 ? 2 : value);
        } else { // repeats
            data[i] = i < 700 ? uint8_t(random()) : data[i - 700 + (i % 3)];
        }
    }
    return data;
}

struct StreamCase {
    std::string name;
    std::string data;
    size_t size;
    int level; // libdeflate's; -1: zlib's fixed codes, -2: zlib with full flushes
};

std::vector<StreamCase> StreamCases() {
    std::vector<StreamCase> cases;
    for (const char* data : {"noise", "text", "filtered", "repeats"}) {
        for (int level : {0, 1, 2, 6, 9, 12}) {
            cases.push_back(
                {std::string(data) + "_libdeflate" + std::to_string(level), data, 150000, level});
        }
        cases.push_back({std::string(data) + "_zlib_fixed", data, 40000, -1});
        cases.push_back({std::string(data) + "_zlib_flushes", data, 40000, -2});
    }
    cases.push_back({"empty", "noise", 0, 6});
    cases.push_back({"one_byte", "noise", 1, 6});
    return cases;
}

Bytes Compress(const StreamCase& c, const Bytes& data) {
    if (c.level == -1) {
        return Zlib(data, 6, Z_FIXED);
    }
    if (c.level == -2) {
        return Zlib(data, 6, Z_DEFAULT_STRATEGY, 7000);
    }
    return Libdeflate(data, c.level);
}

class DeflateStreams : public ::testing::TestWithParam<StreamCase> {};

TEST_P(DeflateStreams, TheWalkFindsTheFinalBlockAndTheEndWhereZlibDoes) {
    const StreamCase& c = GetParam();
    const Bytes data = MakeData(c.data, c.size, 7);
    const Bytes stream = Compress(c, data);
    DeflateJoin::FinalBlock expected, found;
    ASSERT_TRUE(ZlibFindsFinalBlock(stream, data.size(), &expected));
    ASSERT_TRUE(DeflateJoin::FindFinalBlock(stream.data(), stream.size(), &found));
    EXPECT_EQ(found.headerBit, expected.headerBit);
    EXPECT_EQ(found.endBit, expected.endBit);
}

TEST_P(DeflateStreams, ContinuableStreamsJoinedInflateToTheJoinedData) {
    const StreamCase& c = GetParam();
    Bytes joined, expected;
    for (uint32_t part = 0; part < 3; ++part) {
        const Bytes data = MakeData(c.data, c.size / (part + 1), 11 + part);
        Bytes stream = Compress(c, data);
        if (part < 2) {
            ASSERT_TRUE(DeflateJoin::MakeContinuable(&stream));
        }
        joined.insert(joined.end(), stream.begin(), stream.end());
        expected.insert(expected.end(), data.begin(), data.end());
    }
    EXPECT_EQ(Inflate(joined, expected.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeflateStreams, ::testing::ValuesIn(StreamCases()),
                         [](const auto& info) { return info.param.name; });

// A stream's end can fall on any bit of its last byte. The empty stored block takes the
// spare bits after the end, or runs into a byte of its own when fewer than three are
// spare, or is left out on a byte boundary: every case is met here and joins.
TEST(DeflateJoinEnds, EveryBitOfTheLastByteJoins) {
    std::set<size_t> endBits;
    Bytes joined, expected;
    for (size_t size = 1; size < 400 && endBits.size() < 8; ++size) {
        const Bytes data = MakeData("text", size, uint32_t(size));
        Bytes stream = Libdeflate(data, 6);
        DeflateJoin::FinalBlock found;
        ASSERT_TRUE(DeflateJoin::FindFinalBlock(stream.data(), stream.size(), &found));
        endBits.insert(found.endBit % 8);
        ASSERT_TRUE(DeflateJoin::MakeContinuable(&stream));
        joined.insert(joined.end(), stream.begin(), stream.end());
        expected.insert(expected.end(), data.begin(), data.end());
    }
    EXPECT_EQ(endBits.size(), 8u) << "not every end bit was met";
    const Bytes last = MakeData("filtered", 5000, 1);
    const Bytes lastStream = Libdeflate(last, 6);
    joined.insert(joined.end(), lastStream.begin(), lastStream.end());
    expected.insert(expected.end(), last.begin(), last.end());
    EXPECT_EQ(Inflate(joined, expected.size()), expected);
}

// ---- What is not one whole stream is refused, and nothing is changed.

TEST(DeflateJoinRefuses, CutShortLengthenedOrInvalidStreams) {
    const Bytes stream = Libdeflate(MakeData("filtered", 20000, 3), 6);
    DeflateJoin::FinalBlock found;
    ASSERT_TRUE(DeflateJoin::FindFinalBlock(stream.data(), stream.size(), &found));

    const Bytes cut(stream.begin(), stream.end() - 1);
    EXPECT_FALSE(DeflateJoin::FindFinalBlock(cut.data(), cut.size(), &found));
    Bytes longer = stream;
    longer.push_back(0);
    EXPECT_FALSE(DeflateJoin::FindFinalBlock(longer.data(), longer.size(), &found));
    EXPECT_FALSE(DeflateJoin::FindFinalBlock(nullptr, 0, &found));
    const Bytes reservedType = {0x07}; // final, block type 3
    EXPECT_FALSE(DeflateJoin::FindFinalBlock(reservedType.data(), reservedType.size(), &found));
    const Bytes badStored = {0x01, 0x05, 0x00, 0x00, 0x00}; // LEN 5, NLEN not its complement
    EXPECT_FALSE(DeflateJoin::FindFinalBlock(badStored.data(), badStored.size(), &found));
    // A stream that is not final at its end.
    Bytes notFinal = stream;
    notFinal[found.headerBit / 8] &= uint8_t(~(1u << (found.headerBit % 8)));
    EXPECT_FALSE(DeflateJoin::FindFinalBlock(notFinal.data(), notFinal.size(), &found));

    Bytes unchanged = cut;
    EXPECT_FALSE(DeflateJoin::MakeContinuable(&unchanged));
    EXPECT_EQ(unchanged, cut);
}

// Any bytes are walked safely and quickly: random ones, and streams with bits flipped.
TEST(DeflateJoinRefuses, AnyBytesAreWalkedSafely) {
    std::mt19937 random(5);
    const Bytes stream = Libdeflate(MakeData("text", 3000, 9), 6);
    DeflateJoin::FinalBlock found;
    for (int trial = 0; trial < 3000; ++trial) {
        Bytes bytes;
        if (trial % 2 == 0) {
            bytes.resize(random() % 200);
            for (uint8_t& byte : bytes) {
                byte = uint8_t(random());
            }
        } else {
            bytes = stream;
            bytes[random() % bytes.size()] ^= uint8_t(1u << (random() % 8));
        }
        if (DeflateJoin::FindFinalBlock(bytes.data(), bytes.size(), &found)) {
            EXPECT_LE(found.endBit, bytes.size() * 8);
            EXPECT_GT(found.endBit, (bytes.size() - 1) * 8);
            EXPECT_LT(found.headerBit, found.endBit);
        }
    }
}

} // namespace
