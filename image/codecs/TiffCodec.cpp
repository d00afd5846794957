#include "../DecodeLimits.h"
#include "../LargeBlock.h"
#include "../Orientation.h"
#include "../TwDIB.h"
#include "ByteBuffer.h"
#include "Decoders.h"
#include "Encoders.h"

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

} // namespace

bool DecodeTiff(const uint8_t* data, size_t size, TwDIB* out) {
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
        !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height) ||
        !DecodeLimits::Acceptable(width, height, kTiffWorkBytes)) {
        return false;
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
    return diagonal == 0 || TurnUpright(diagonal, out) || DecodeLimits::OutOfMemory();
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

} // namespace

bool EncodeTiff(const TwDIB& image, ByteBuffer* out, const SaveOptions& options) {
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
        TIFFSetField(t, TIFFTAG_COMPRESSION, TiffCompressionTag(options.tiffCompression));
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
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
