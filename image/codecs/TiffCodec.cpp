#include "../DecodeLimits.h"
#include "../LargeBlock.h"
#include "../Orientation.h"
#include "../TwDIB.h"
#include "ByteBuffer.h"
#include "Decoders.h"
#include "Encoders.h"
#include "PixelConvert.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <tiffio.h>
#include <vector>

namespace {

// A growable in-memory file behind libtiff's client interface, for reading and writing.
struct MemoryFile {
    ByteBuffer* owned = nullptr;   // set when writing
    const uint8_t* data = nullptr; // set when reading
    size_t size = 0;
    size_t position = 0;

    const uint8_t* Bytes() const { return owned ? owned->Data() : data; }
};

tmsize_t MemRead(thandle_t handle, void* buffer, tmsize_t count) {
    auto* file = static_cast<MemoryFile*>(handle);
    if (count < 0 || file->position >= file->size) {
        return 0;
    }
    const size_t n = std::min(static_cast<size_t>(count), file->size - file->position);
    std::memcpy(buffer, file->Bytes() + file->position, n);
    file->position += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t MemWrite(thandle_t handle, void* buffer, tmsize_t count) {
    auto* file = static_cast<MemoryFile*>(handle);
    if (file->owned == nullptr || count < 0) {
        return -1;
    }
    const size_t end = file->position + static_cast<size_t>(count);
    if (end > file->owned->Size() && !file->owned->Resize(end)) {
        return -1;
    }
    std::memcpy(file->owned->Data() + file->position, buffer, static_cast<size_t>(count));
    file->position = end;
    file->size = std::max(file->size, end);
    return count;
}

toff_t MemSeek(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    uint64_t base = 0;
    if (whence == SEEK_CUR) {
        base = file->position;
    } else if (whence == SEEK_END) {
        base = file->size;
    }
    const uint64_t target = base + offset;
    // Reading never moves past the end; writing may, and the gap reads as zeros.
    if (target > (file->owned ? uint64_t{1} << 40 : file->size)) {
        return static_cast<toff_t>(-1);
    }
    file->position = static_cast<size_t>(target);
    if (file->owned && file->position > file->owned->Size()) {
        if (!file->owned->Resize(file->position)) {
            return static_cast<toff_t>(-1);
        }
        file->size = file->position;
    }
    return file->position;
}

int MemClose(thandle_t) {
    return 0;
}
toff_t MemSize(thandle_t handle) {
    return static_cast<MemoryFile*>(handle)->size;
}
int MemMap(thandle_t, void**, toff_t*) {
    return 0;
}
void MemUnmap(thandle_t, void*, toff_t) {}

int Silent(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

struct RasterFree {
    size_t bytes;
    void operator()(uint32_t* raster) const { LargeBlock::Release(raster, bytes); }
};

struct OptionsFreer {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

TiffPtr OpenMemory(MemoryFile* file, const char* mode) {
    std::unique_ptr<TIFFOpenOptions, OptionsFreer> options(TIFFOpenOptionsAlloc());
    if (!options) {
        return nullptr;
    }
    // Errors and warnings are per handle and silent: the caller only needs the result.
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), Silent, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), Silent, nullptr);
    // One allocation inside libtiff may not exceed what the largest accepted picture needs.
    const uint64_t cap = std::max<uint64_t>(DecodeLimits::MaxPixels() * 8, uint64_t{64} << 20);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(cap));
    return TiffPtr(TIFFClientOpenExt("memory", mode, file, MemRead, MemWrite, MemSeek, MemClose,
                                     MemSize, MemMap, MemUnmap, options.get()));
}

// The pictures the RGBA reader refuses or reads wrong, read sample by sample here: 32 and
// 64-bit floating-point RGB and grey (the RGBA reader takes integer samples only), and 8-bit
// CMYK with an alpha sample (the RGBA reader converts the inks and drops the alpha).
struct SampleLayout {
    enum class Kind { Float, CmykAlpha } kind;
    uint16_t photometric;
    uint16_t samples; // per pixel, extra samples included
    uint16_t colours; // 1 grey, 3 RGB, 4 CMYK
    uint16_t bytes;   // per sample
    int alpha;        // 0: none, else EXTRASAMPLE_ASSOCALPHA or EXTRASAMPLE_UNASSALPHA
    uint16_t kept;    // samples a pixel that are used: the colours and the alpha
    bool separate;    // one plane per sample
};

bool SampleLayoutOf(TIFF* tif, SampleLayout* layout) {
    uint16_t bits = 0, format = SAMPLEFORMAT_UINT, samples = 0, photometric = 0, planar = 0;
    uint16_t extraCount = 0;
    uint16_t* extra = nullptr;
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) {
        return false;
    }
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    const int alpha =
        extraCount > 0 && extra != nullptr &&
                (extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA)
            ? extra[0]
            : 0;
    uint16_t colours = 0;
    if (format == SAMPLEFORMAT_IEEEFP && (bits == 32 || bits == 64) &&
        (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_RGB)) {
        layout->kind = SampleLayout::Kind::Float;
        colours = photometric == PHOTOMETRIC_RGB ? 3 : 1;
    } else if (photometric == PHOTOMETRIC_SEPARATED && alpha != 0 && bits == 8 &&
               format == SAMPLEFORMAT_UINT) {
        uint16_t inkSet = INKSET_CMYK;
        TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inkSet);
        if (inkSet != INKSET_CMYK) {
            return false;
        }
        layout->kind = SampleLayout::Kind::CmykAlpha;
        colours = 4;
    } else {
        return false;
    }
    // The alpha is the sample right after the colours; further samples are passed over (a
    // few at most: a row of thousands of samples a pixel is no photograph).
    if (samples < colours || samples - colours != extraCount || extraCount > 4 ||
        TIFFIsTiled(tif)) {
        return false;
    }
    layout->photometric = photometric;
    layout->samples = samples;
    layout->colours = colours;
    layout->bytes = uint16_t(bits / 8);
    layout->alpha = alpha;
    layout->separate = planar == PLANARCONFIG_SEPARATE;
    layout->kept = uint16_t(colours + (alpha != 0 ? 1 : 0));
    return true;
}

// A floating-point sample in 8 bits: 0.0 is black and 1.0 full intensity, as libtiff-based
// readers take them; values outside 0..1 (a scene's highlights, negative noise) are
// clamped, then v x 255 is rounded to the nearest level (+0.5 and truncated, as every pixel
// value here is rounded; ImageMagick and vips truncate, and differ by one level at most).
// Not-a-number is black. The stored values are taken as they are, never linearised.
uint8_t FloatTo8(double v) {
    if (!(v > 0.0)) {
        return 0;
    }
    if (v >= 1.0) {
        return 255;
    }
    return static_cast<uint8_t>(v * 255.0 + 0.5);
}

uint8_t SampleTo8(const SampleLayout& layout, const uint8_t* at) {
    if (layout.kind == SampleLayout::Kind::CmykAlpha) {
        return *at;
    }
    if (layout.bytes == 4) {
        float v;
        std::memcpy(&v, at, sizeof v);
        return FloatTo8(double(v));
    }
    double v;
    std::memcpy(&v, at, sizeof v);
    return FloatTo8(v);
}

// One pixel's colour over black, from its 8-bit samples (the colours, then the alpha).
void PixelOverBlack(const SampleLayout& layout, const uint8_t* s, uint8_t* bgr) {
    const unsigned a = layout.alpha != 0 ? s[layout.colours] : 255;
    unsigned r = 0, g = 0, b = 0;
    if (layout.kind == SampleLayout::Kind::CmykAlpha) {
        // Associated inks are multiplied by the alpha: divided out before they are mixed.
        unsigned ink[4];
        for (int i = 0; i < 4; ++i) {
            ink[i] = s[i];
            if (layout.alpha == EXTRASAMPLE_ASSOCALPHA) {
                ink[i] = a == 0 ? 0 : std::min(255u, (ink[i] * 255 + a / 2) / a);
            }
        }
        // The inks as the RGBA reader mixes an opaque CMYK picture.
        const unsigned k = 255 - ink[3];
        r = k * (255 - ink[0]) / 255;
        g = k * (255 - ink[1]) / 255;
        b = k * (255 - ink[2]) / 255;
        bgr[0] = PixelConvert::OverBlack(b, a);
        bgr[1] = PixelConvert::OverBlack(g, a);
        bgr[2] = PixelConvert::OverBlack(r, a);
        return;
    }
    r = s[0];
    g = layout.colours == 3 ? s[1] : r;
    b = layout.colours == 3 ? s[2] : r;
    // Associated colour is the picture over black already.
    if (layout.alpha == EXTRASAMPLE_UNASSALPHA) {
        r = PixelConvert::OverBlack(r, a);
        g = PixelConvert::OverBlack(g, a);
        b = PixelConvert::OverBlack(b, a);
    }
    bgr[0] = uint8_t(b);
    bgr[1] = uint8_t(g);
    bgr[2] = uint8_t(r);
}

// Reads the picture strip row by row, each plane from its first row to its last (libtiff
// reads a strip's rows in order only, so every row is decoded once), into 8-bit samples,
// then mixes those into the bitmap. Rows are stored top first; the caller turns them by
// the Orientation tag.
DecodeResult DecodeSamples(TIFF* tif, const SampleLayout& layout, uint32_t width, uint32_t height,
                           TwDIB* out) {
    const size_t pixels = size_t(width) * height;
    const tmsize_t scanline = TIFFScanlineSize(tif);
    const size_t perLine = layout.separate ? 1 : layout.samples;
    if (scanline <= 0 || uint64_t(scanline) < uint64_t(width) * perLine * layout.bytes) {
        return false;
    }
    std::vector<uint8_t> samples;
    std::vector<uint8_t> line;
    try {
        samples.resize(pixels * layout.kept);
        line.resize(size_t(scanline));
    } catch (const std::bad_alloc&) {
        return DecodeLimits::OutOfMemory();
    }
    // Planes past the alpha are never used, and not read.
    const int planes = layout.separate ? layout.kept : 1;
    for (int plane = 0; plane < planes; ++plane) {
        for (uint32_t y = 0; y < height; ++y) {
            if (TIFFReadScanline(tif, line.data(), y, uint16_t(plane)) < 0) {
                return false;
            }
            uint8_t* to = samples.data() + size_t(y) * width * layout.kept;
            for (uint32_t x = 0; x < width; ++x) {
                if (layout.separate) {
                    to[size_t(x) * layout.kept + plane] =
                        SampleTo8(layout, line.data() + size_t(x) * layout.bytes);
                    continue;
                }
                for (uint16_t i = 0; i < layout.kept; ++i) {
                    to[size_t(x) * layout.kept + i] = SampleTo8(
                        layout, line.data() + (size_t(x) * layout.samples + i) * layout.bytes);
                }
            }
        }
    }
    line = {};
    if (!out->Create(int(width), int(height), 24)) {
        return DecodeLimits::OutOfMemory();
    }
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* from = samples.data() + size_t(y) * width * layout.kept;
        uint8_t* bgr = out->Row(int(height - 1 - y));
        for (uint32_t x = 0; x < width; ++x) {
            PixelOverBlack(layout, from + size_t(x) * layout.kept, bgr + 3 * size_t(x));
        }
    }
    return true;
}

} // namespace

DecodeResult DecodeTiff(const uint8_t* data, size_t size, TwDIB* out) {
    MemoryFile file;
    file.data = data;
    file.size = size;
    TiffPtr tif = OpenMemory(&file, "rm");
    if (!tif) {
        return false;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height)) {
        return false;
    }
    if (StepOutcome room = DecodeLimits::Check(width, height, kTiffWorkBytes); !room) {
        return room;
    }
    SampleLayout layout{};
    if (SampleLayoutOf(tif.get(), &layout)) {
        // Up to five 8-bit samples a pixel are held while the picture is made.
        if (StepOutcome room = DecodeLimits::Check(width, height, kTiffWorkBytes + 1); !room) {
            return room;
        }
        if (DecodeResult decoded = DecodeSamples(tif.get(), layout, width, height, out); !decoded) {
            out->Free();
            return decoded;
        }
        uint16_t stored = ORIENTATION_TOPLEFT;
        TIFFGetFieldDefaulted(tif.get(), TIFFTAG_ORIENTATION, &stored);
        if (!TurnUpright(stored, out)) {
            return DecodeLimits::OutOfMemory();
        }
        return true;
    }
    char message[1024];
    if (!TIFFRGBAImageOK(tif.get(), message)) {
        return false;
    }
    // The raster starts as zeros (transparent black), so a pixel the reader might leave
    // unwritten is black and never a byte of earlier memory.
    const size_t rasterBytes = size_t(width) * height * sizeof(uint32_t);
    std::unique_ptr<uint32_t, RasterFree> raster(
        static_cast<uint32_t*>(LargeBlock::AllocateZeroed(rasterBytes)), RasterFree{rasterBytes});
    if (!raster || !out->Create(int(width), int(height), 24)) {
        return DecodeLimits::OutOfMemory();
    }
    // The RGBA reader handles every photometric interpretation, bit depth and palette, and
    // hands back colour already multiplied by alpha, which is the picture over black. Rows
    // come bottom first, as the bitmap stores them; any read error stops it.
    if (!TIFFReadRGBAImageOriented(tif.get(), width, height, raster.get(), ORIENTATION_BOTLEFT,
                                   1)) {
        return false;
    }
    for (uint32_t row = 0; row < height; ++row) {
        const uint32_t* in = raster.get() + size_t(row) * width;
        uint8_t* bgr = out->Row(int(row));
        for (uint32_t x = 0; x < width; ++x, bgr += 3) {
            bgr[0] = static_cast<uint8_t>(TIFFGetB(in[x]));
            bgr[1] = static_cast<uint8_t>(TIFFGetG(in[x]));
            bgr[2] = static_cast<uint8_t>(TIFFGetR(in[x]));
        }
    }
    raster.reset();
    // The RGBA reader honours the Orientation tag only as far as mirrors go: it takes 5 to
    // 8 for 1 to 4 (the same mirrors without the swap of rows and columns). What is left
    // to turn the picture upright is the diagonal mirror that, composed with those mirrors,
    // gives the tag's full meaning: 5 and 7 need the main diagonal, 6 and 8 the other.
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_ORIENTATION, &orientation);
    int diagonal = 0;
    if (orientation == ORIENTATION_LEFTTOP || orientation == ORIENTATION_RIGHTBOT) {
        diagonal = 5;
    } else if (orientation == ORIENTATION_RIGHTTOP || orientation == ORIENTATION_LEFTBOT) {
        diagonal = 7;
    }
    // The turn needs a second picture; only the memory for it can fail.
    if (diagonal != 0 && !TurnUpright(diagonal, out)) {
        return DecodeLimits::OutOfMemory();
    }
    return true;
}

namespace {

uint16_t TiffCompressionTag(TiffCompression compression) {
    switch (compression) {
    case TiffCompression::None:
        return COMPRESSION_NONE;
    case TiffCompression::Deflate:
        return COMPRESSION_ADOBE_DEFLATE;
    case TiffCompression::Lzw:
        break;
    }
    return COMPRESSION_LZW;
}

// LZW starts a new dictionary, and Deflate a new window, with every strip: strips of a
// row or two (libtiff's default of 8 KB) cost a photo a few percent. Strips of about
// 1 MB of samples compress as well as any, and stay small to read. The uncompressed
// layout keeps the default strips, which compression does not concern.
uint32_t RowsPerStrip(uint16_t compression, uint32_t width, TIFF* t) {
    if (compression == COMPRESSION_NONE) {
        return TIFFDefaultStripSize(t, 0);
    }
    const uint64_t rowBytes = std::max<uint64_t>(uint64_t(width) * 3, 1);
    return uint32_t(std::clamp<uint64_t>((uint64_t{1} << 20) / rowBytes, 1, 1024));
}

} // namespace

EncodeResult EncodeTiff(const TwDIB& image, ByteBuffer* out, const SaveOptions& options) {
    out->Clear();
    MemoryFile file;
    file.owned = out;
    {
        TiffPtr tif = OpenMemory(&file, "w");
        if (!tif) {
            return false;
        }
        const uint32_t width = uint32_t(image.Width());
        const uint32_t height = uint32_t(image.Height());
        TIFF* t = tif.get();
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        const uint16_t compression = TiffCompressionTag(options.tiffCompression);
        TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
        // A photo's neighbouring samples differ little; LZW and Deflate find few repeats in
        // the samples themselves (a photo comes out larger than uncompressed) and many in
        // their differences. Every TIFF reader undoes the horizontal predictor.
        if (compression == COMPRESSION_LZW || compression == COMPRESSION_ADOBE_DEFLATE) {
            TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        }
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, RowsPerStrip(compression, width, t));
        std::vector<uint8_t> rgb(size_t(width) * 3);
        for (uint32_t y = 0; y < height; ++y) {
            const uint8_t* bgr = image.Row(int(height - 1 - y));
            for (uint32_t x = 0; x < width; ++x) {
                rgb[3 * x] = bgr[3 * x + 2];
                rgb[3 * x + 1] = bgr[3 * x + 1];
                rgb[3 * x + 2] = bgr[3 * x];
            }
            if (TIFFWriteScanline(t, rgb.data(), y, 0) < 0) {
                return false;
            }
        }
        // The directory is written on flush; a failure there is a failed save.
        if (!TIFFFlush(t)) {
            return false;
        }
    }
    return out->Resize(file.size);
}

bool SetTiffResolution(ByteBuffer* tiff, uint16_t unit, double x, double y) {
    // libtiff unlinks the old directory in the header and links the new one at the end; the
    // header and the size taken back undo a rewrite that fails halfway.
    const size_t size = tiff->Size();
    uint8_t header[16] = {};
    if (size < sizeof header) {
        return false;
    }
    std::memcpy(header, tiff->Data(), sizeof header);
    MemoryFile file;
    file.owned = tiff;
    file.size = size;
    bool done = false;
    {
        TiffPtr tif = OpenMemory(&file, "r+");
        if (tif) {
            TIFF* t = tif.get();
            done = TIFFSetField(t, TIFFTAG_XRESOLUTION, x) &&
                   TIFFSetField(t, TIFFTAG_YRESOLUTION, y) &&
                   TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, unit) && TIFFRewriteDirectory(t);
            done = done && TIFFFlush(t);
        }
    }
    if (done && tiff->Resize(file.size)) {
        return true;
    }
    tiff->Resize(size);
    std::memcpy(tiff->Data(), header, sizeof header);
    return false;
}
