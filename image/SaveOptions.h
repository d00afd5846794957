#pragma once

#include "image/metadata/MetadataPolicy.h"

struct WritePlacement;

// The settings each encoder writes a file with. The defaults are the settings the program
// has always written with, so a save that gives no options writes as it always did.
// A field belongs to one format and is ignored by the others.

// A JPEG's colour resolution: full, half across (4:2:2), half down (4:4:0), half both ways.
// The settings choose 4:4:4 or 4:2:0; the others keep a source's own when it is encoded again.
enum class JpegSubsampling { Yuv444, Yuv422, Yuv420, Yuv440 };
enum class TiffCompression { None, Lzw, Deflate };

struct SaveOptions {
    int jpegQuality = 75; // 1 to 100
    JpegSubsampling jpegSubsampling = JpegSubsampling::Yuv420;
    // How hard a PNG is compressed, on zlib's scale: 1 fastest, 6 the default, 9 smallest
    // (codecs/PngWriter.cpp says what each level does).
    int pngCompressionLevel = 6;
    TiffCompression tiffCompression = TiffCompression::Lzw;
    int webpQuality = 80; // 1 to 100
    bool webpLossless = false;
    int avifQuality = 60; // 1 to 100
    // The AV1 encoder's speed, 0 (slowest, smallest) to 9.
    int avifSpeed = 8;
    // What of the source's metadata the file carries (every format that carries any).
    MetadataPolicy metadataPolicy = MetadataPolicy::KeepAll;
    // Where the file may go (codecs/SafeFileWriter.h): what a batch's plan expects at the
    // target. Null: whatever is there is replaced, as a single save always did.
    const WritePlacement* placement = nullptr;

    // Every field: a field added here is compared wherever options are, with no list to
    // extend.
    bool operator==(const SaveOptions&) const = default;
};
