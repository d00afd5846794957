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
struct PhotoMetadata {
    std::vector<uint8_t> exif; // TIFF-structured EXIF, byte order mark first
    std::vector<uint8_t> xmp;  // the XMP packet (UTF-8 text)
    std::vector<uint8_t> iptc; // IPTC IIM datasets
    std::vector<uint8_t> icc;  // the ICC profile as a whole

    bool Empty() const { return exif.empty() && xmp.empty() && iptc.empty() && icc.empty(); }
    size_t TotalBytes() const { return exif.size() + xmp.size() + iptc.size() + icc.size(); }
    void Clear() { *this = PhotoMetadata(); }
};
