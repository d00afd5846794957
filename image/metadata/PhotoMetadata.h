#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// What a photo carries besides its pixels, taken from the file it was loaded from so that
// the result written over it (or beside it) keeps it: the EXIF block (capture date, camera,
// exposure, GPS), the XMP packet, the IPTC datasets and the ICC colour profile. Each is a
// block of bytes in the form the metadata library reads and writes; an empty block means
// the file had none, or none that could be read.
//
// The blocks are stored already made fit for a picture that has been turned upright: the
// EXIF orientation (and XMP's copy of it) is "normal", the EXIF thumbnail is gone, and the
// tags that describe the source's pixel layout are gone. Only the pixel dimensions are left
// to set when a result is written.
//
// Threading: a plain value; copy it freely, share a const one between threads.
// The print resolution the source declared: pixels per unit across and down, as
// fractions, with the unit numbered as TIFF and EXIF number it (2 inch, 3 centimetre).
// Results of a format that keeps the resolution outside its EXIF block (a TIFF's own tags,
// a JPEG's JFIF header) are given it there.
struct PrintResolution {
    uint16_t unit = 0; // 0: none declared with a unit
    uint32_t xNumerator = 0, xDenominator = 1;
    uint32_t yNumerator = 0, yDenominator = 1;
    bool inExif = false; // the EXIF block carries it too

    bool Known() const {
        return (unit == 2 || unit == 3) && xNumerator != 0 && xDenominator != 0 &&
               yNumerator != 0 && yDenominator != 0;
    }
};

struct PhotoMetadata {
    std::vector<uint8_t> exif; // TIFF-structured EXIF, byte order mark first
    std::vector<uint8_t> xmp;  // the XMP packet (UTF-8 text)
    // A JPEG's extended XMP packet, whole and checked against its identifier; empty when the
    // source had none or an incomplete one. The main packet above never holds the pointer to
    // it (xmpNote:HasExtendedXMP): a JPEG result names it afresh, other formats cannot hold
    // it and go without both.
    std::vector<uint8_t> xmpExtended;
    std::vector<uint8_t> iptc; // IPTC IIM datasets
    std::vector<uint8_t> icc;  // the ICC profile as a whole
    PrintResolution resolution;
    // A PNG's colour and text chunks, each whole (length, type, data, CRC): gAMA, cHRM,
    // sRGB, tEXt, zTXt and iTXt, except the XMP and the raw profiles carried above. Only a
    // PNG result takes them; their values describe the stored pixels, which no conversion
    // changes.
    std::vector<std::vector<uint8_t>> pngChunks;

    size_t PngChunkBytes() const {
        size_t bytes = 0;
        for (const auto& chunk : pngChunks) {
            bytes += chunk.size();
        }
        return bytes;
    }
    bool Empty() const {
        return exif.empty() && xmp.empty() && xmpExtended.empty() && iptc.empty() && icc.empty() &&
               !resolution.Known() && pngChunks.empty();
    }
    size_t TotalBytes() const {
        return exif.size() + xmp.size() + xmpExtended.size() + iptc.size() + icc.size() +
               PngChunkBytes();
    }
    void Clear() { *this = PhotoMetadata(); }
};
