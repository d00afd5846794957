#include "DeflateJoin.h"

#include <cstring>

namespace {

// Codes up to this length are read with one look-up. Longer ones are rare by their nature
// (a code of n bits stands for a symbol seen about once in 2^n) and are read bit by bit.
constexpr int kTableBits = 11;
constexpr uint32_t kTableSize = 1u << kTableBits;
constexpr int kMaxCodeBits = 15;
constexpr int kLiteralLengthSymbols = 288;
constexpr int kDistanceSymbols = 32;
constexpr int kMostLengths = 286 + 30; // literal/length codes, then distance codes

enum class Kind : uint8_t { Literal, Length, EndOfBlock, Distance, Longer, Invalid };

// What one look-up gives: the bits to skip (the code and the symbol's extra bits) and the
// kind of symbol.
struct Entry {
    uint8_t bits = 0;
    Kind kind = Kind::Invalid;
};

constexpr uint8_t kLengthExtraBits[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint8_t kDistanceExtraBits[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block gives the code lengths of its code-length code.
constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                          11, 4,  12, 3, 13, 2, 14, 1, 15};

enum class Alphabet { LiteralLength, Distance, CodeLength };

Entry EntryFor(Alphabet alphabet, int symbol, int codeBits) {
    switch (alphabet) {
    case Alphabet::LiteralLength:
        if (symbol < 256) {
            return {uint8_t(codeBits), Kind::Literal};
        }
        if (symbol == 256) {
            return {uint8_t(codeBits), Kind::EndOfBlock};
        }
        if (symbol <= 285) {
            return {uint8_t(codeBits + kLengthExtraBits[symbol - 257]), Kind::Length};
        }
        return {};
    case Alphabet::Distance:
        if (symbol < 30) {
            return {uint8_t(codeBits + kDistanceExtraBits[symbol]), Kind::Distance};
        }
        return {};
    case Alphabet::CodeLength:
        return {uint8_t(codeBits), Kind::Literal}; // the caller reads the symbol itself
    }
    return {};
}

uint32_t Reversed(uint32_t code, int bits) {
    uint32_t reversed = 0;
    for (int i = 0; i < bits; ++i, code >>= 1) {
        reversed = reversed << 1 | (code & 1);
    }
    return reversed;
}

// A canonical Huffman code as deflate defines it: the table for the short codes, and the
// code lengths' counts and the symbols in code order for the rest.
class Code {
public:
    // False for lengths that promise more codes than there is room for.
    bool Build(const uint8_t* lengths, int symbols, Alphabet alphabet) {
        this->alphabet = alphabet;
        uint16_t offsets[kMaxCodeBits + 2] = {};
        std::memset(counts, 0, sizeof counts);
        for (int symbol = 0; symbol < symbols; ++symbol) {
            ++counts[lengths[symbol]];
        }
        counts[0] = 0;
        int left = 1;
        for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
            left = (left << 1) - counts[bits];
            if (left < 0) {
                return false;
            }
        }
        for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
            offsets[bits + 1] = uint16_t(offsets[bits] + counts[bits]);
        }
        // The code-length code is read bit by bit (Decode): a few hundred codes a block.
        const bool tabled = alphabet != Alphabet::CodeLength;
        if (tabled) {
            for (Entry& entry : table) {
                entry = {};
            }
        }
        uint32_t next[kMaxCodeBits + 1] = {};
        uint32_t code = 0;
        for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
            code = (code + counts[bits - 1]) << 1;
            next[bits] = code;
        }
        for (int symbol = 0; symbol < symbols; ++symbol) {
            const int bits = lengths[symbol];
            if (bits == 0) {
                continue;
            }
            ordered[offsets[bits]++] = uint16_t(symbol);
            const uint32_t value = next[bits]++;
            if (!tabled) {
                continue;
            }
            if (bits <= kTableBits) {
                const Entry entry = EntryFor(alphabet, symbol, bits);
                for (uint32_t at = Reversed(value, bits); at < kTableSize; at += 1u << bits) {
                    table[at] = entry;
                }
            } else {
                table[Reversed(value >> (bits - kTableBits), kTableBits)] = {0, Kind::Longer};
            }
        }
        return true;
    }

    Entry Look(uint32_t bits) const { return table[bits & (kTableSize - 1)]; }

    // The code at the start of `bits` (the stream's next bits, first in the lowest), bit by
    // bit: the symbol, and in *codeBits its length; -1 when no code starts there.
    int Decode(uint32_t bits, int* codeBits) const {
        int code = 0;
        int first = 0;
        int index = 0;
        for (int length = 1; length <= kMaxCodeBits; ++length, bits >>= 1) {
            code |= int(bits & 1);
            const int count = counts[length];
            if (code - first < count) {
                *codeBits = length;
                return ordered[index + code - first];
            }
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

    Entry Longer(uint32_t bits) const {
        int codeBits = 0;
        const int symbol = Decode(bits, &codeBits);
        return symbol < 0 ? Entry{} : EntryFor(alphabet, symbol, codeBits);
    }

private:
    Alphabet alphabet = Alphabet::LiteralLength;
    uint16_t counts[kMaxCodeBits + 1] = {};
    uint16_t ordered[kLiteralLengthSymbols] = {};
    Entry table[kTableSize];
};

// The stream's bits, lowest of each byte first, through a 64-bit buffer. Past the end it
// reads zeros, a few bytes' worth at most; Overran() tells.
class BitReader {
public:
    BitReader(const uint8_t* data, size_t size) : data(data), size(size) {}

    // At least 56 bits in the buffer afterwards; false once the reader is well past the end,
    // so that no walk over zeros goes on for long.
    bool Refill() {
        if (next <= size && size - next >= 8) {
            uint64_t word;
            std::memcpy(&word, data + next, 8);
            // The first byte lowest (little-endian). Bits above the count may already hold
            // the next byte's: the same bits again.
            buffer |= word << count;
            next += size_t(63 - count) >> 3;
            count |= 56;
            return true;
        }
        while (count < 56) {
            const uint64_t byte = next < size ? data[next] : 0;
            buffer |= byte << count;
            ++next;
            count += 8;
        }
        return next <= size + 8;
    }
    uint32_t Peek(int bits) const { return uint32_t(buffer & ((uint64_t{1} << bits) - 1)); }
    void Skip(int bits) {
        buffer >>= bits;
        count -= bits;
    }
    int Buffered() const { return count; }
    size_t Position() const { return next * 8 - size_t(count); }
    bool Overran() const { return Position() > size * 8; }

    // To the next byte boundary, then `bytes` whole bytes on; false past the end.
    bool SkipBytes(size_t bytes) {
        Skip(count & 7);
        const size_t at = Position() / 8;
        if (at > size || size - at < bytes) {
            return false;
        }
        next = at + bytes;
        buffer = 0;
        count = 0;
        return true;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t next = 0; // the next byte to load
    uint64_t buffer = 0;
    int count = 0; // bits in the buffer
};

const Code& FixedLiteralLengthCode() {
    static const Code code = [] {
        uint8_t lengths[kLiteralLengthSymbols];
        std::memset(lengths, 8, 144);
        std::memset(lengths + 144, 9, 112);
        std::memset(lengths + 256, 7, 24);
        std::memset(lengths + 280, 8, 8);
        Code fixed;
        fixed.Build(lengths, kLiteralLengthSymbols, Alphabet::LiteralLength);
        return fixed;
    }();
    return code;
}

const Code& FixedDistanceCode() {
    static const Code code = [] {
        uint8_t lengths[kDistanceSymbols];
        std::memset(lengths, 5, sizeof lengths);
        Code fixed;
        fixed.Build(lengths, kDistanceSymbols, Alphabet::Distance);
        return fixed;
    }();
    return code;
}

// A dynamic block's header: its two codes.
bool ReadCodes(BitReader& in, Code* literalLength, Code* distance) {
    in.Refill();
    const int literalLengths = int(in.Peek(5)) + 257;
    in.Skip(5);
    const int distances = int(in.Peek(5)) + 1;
    in.Skip(5);
    const int codeLengthCodes = int(in.Peek(4)) + 4;
    in.Skip(4);
    if (literalLengths > 286 || distances > 30) {
        return false;
    }
    uint8_t codeLengthLengths[19] = {};
    for (int i = 0; i < codeLengthCodes; ++i) {
        if (in.Buffered() < 3) {
            in.Refill();
        }
        codeLengthLengths[kCodeLengthOrder[i]] = uint8_t(in.Peek(3));
        in.Skip(3);
    }
    Code codeLengthCode;
    if (!codeLengthCode.Build(codeLengthLengths, 19, Alphabet::CodeLength)) {
        return false;
    }
    uint8_t lengths[kMostLengths] = {};
    const int wanted = literalLengths + distances;
    for (int have = 0; have < wanted;) {
        if (!in.Refill()) { // a code of at most 7 bits and at most 7 extra bits
            return false;
        }
        int codeBits = 0;
        const int symbol = codeLengthCode.Decode(in.Peek(kMaxCodeBits), &codeBits);
        if (symbol < 0) {
            return false;
        }
        in.Skip(codeBits);
        int repeat = 1;
        uint8_t value = uint8_t(symbol);
        if (symbol == 16) {
            if (have == 0) {
                return false;
            }
            value = lengths[have - 1];
            repeat = 3 + int(in.Peek(2));
            in.Skip(2);
        } else if (symbol == 17) {
            value = 0;
            repeat = 3 + int(in.Peek(3));
            in.Skip(3);
        } else if (symbol == 18) {
            value = 0;
            repeat = 11 + int(in.Peek(7));
            in.Skip(7);
        }
        if (repeat > wanted - have) {
            return false;
        }
        std::memset(lengths + have, value, size_t(repeat));
        have += repeat;
    }
    if (in.Overran() || lengths[256] == 0) { // a block needs its end code
        return false;
    }
    return literalLength->Build(lengths, literalLengths, Alphabet::LiteralLength) &&
           distance->Build(lengths + literalLengths, distances, Alphabet::Distance);
}

bool SkipCodesWith(BitReader& in, const Code& literalLength, const Code& distance) {
    for (;;) {
        if (!in.Refill()) {
            return false;
        }
        Entry entry = literalLength.Look(in.Peek(kTableBits));
        if (entry.kind == Kind::Literal) {
            in.Skip(entry.bits);
            entry = literalLength.Look(in.Peek(kTableBits));
            if (entry.kind == Kind::Literal) {
                in.Skip(entry.bits);
                entry = literalLength.Look(in.Peek(kTableBits));
                if (entry.kind == Kind::Literal) {
                    in.Skip(entry.bits);
                    continue;
                }
            }
            // A length and its distance take at most 15 + 5 + 15 + 13 bits. (The entry
            // looked up stays right: a refill adds bits above those in the buffer.)
            if (in.Buffered() < 48 && !in.Refill()) {
                return false;
            }
        }
        if (entry.kind == Kind::Longer) {
            entry = literalLength.Longer(in.Peek(kMaxCodeBits));
        }
        in.Skip(entry.bits);
        if (entry.kind == Kind::Literal) {
            continue;
        }
        if (entry.kind == Kind::EndOfBlock) {
            return true;
        }
        if (entry.kind != Kind::Length) {
            return false;
        }
        entry = distance.Look(in.Peek(kTableBits));
        if (entry.kind == Kind::Longer) {
            entry = distance.Longer(in.Peek(kMaxCodeBits));
        }
        if (entry.kind != Kind::Distance) {
            return false;
        }
        in.Skip(entry.bits);
    }
}

// Skips a Huffman block's codes up to and including its end code. Most codes of a filtered
// picture are literals: up to three of them (at most 15 bits each) are skipped for each
// refill of the buffer. The reader is a local copy, so that it stays in registers: the
// tables' bytes could otherwise be its bytes for all the compiler knows.
bool SkipCodes(BitReader& reader, const Code& literalLength, const Code& distance) {
    BitReader in = reader;
    const bool ended = SkipCodesWith(in, literalLength, distance);
    reader = in;
    return ended;
}

} // namespace

namespace DeflateJoin {

bool FindFinalBlock(const uint8_t* stream, size_t size, FinalBlock* found) {
    BitReader in(stream, size);
    Code literalLength; // a dynamic block's codes, made anew for each
    Code distance;
    for (;;) {
        in.Refill();
        const size_t header = in.Position();
        const bool last = in.Peek(1) != 0;
        const uint32_t type = in.Peek(3) >> 1;
        in.Skip(3);
        bool ok = false;
        if (type == 0) { // stored: LEN, NLEN and LEN bytes from the next byte boundary
            in.Skip(in.Buffered() & 7);
            in.Refill();
            const uint32_t length = in.Peek(16);
            const uint32_t complement = in.Peek(32) >> 16;
            in.Skip(32);
            ok = (length ^ 0xFFFFu) == complement && in.SkipBytes(length);
        } else if (type == 1) {
            ok = SkipCodes(in, FixedLiteralLengthCode(), FixedDistanceCode());
        } else if (type == 2) {
            ok = ReadCodes(in, &literalLength, &distance) && SkipCodes(in, literalLength, distance);
        }
        if (!ok || in.Overran()) {
            return false;
        }
        if (last) {
            const size_t end = in.Position();
            if (size == 0 || end <= (size - 1) * 8) {
                return false; // bytes after the stream
            }
            found->headerBit = header;
            found->endBit = end;
            return true;
        }
    }
}

bool MakeContinuable(std::vector<uint8_t>* stream) {
    FinalBlock final;
    if (!FindFinalBlock(stream->data(), stream->size(), &final)) {
        return false;
    }
    (*stream)[final.headerBit / 8] &= uint8_t(~(1u << (final.headerBit % 8)));
    const unsigned used = unsigned(final.endBit % 8); // bits of the last byte in use
    if (used == 0) {
        return true;
    }
    stream->back() &= uint8_t((1u << used) - 1);
    // An empty stored block: three zero bits (not final, stored), zero bits to the byte
    // boundary, then LEN 0 and NLEN 0xFFFF. Its three bits fit after the end, or run into a
    // byte of their own.
    if (8 - used < 3) {
        stream->push_back(0);
    }
    static const uint8_t emptyStored[4] = {0x00, 0x00, 0xFF, 0xFF};
    stream->insert(stream->end(), emptyStored, emptyStored + 4);
    return true;
}

} // namespace DeflateJoin
