/*
 * Decodes the first frame of a GIF held in memory into a 24-bit image, and encodes a 24-bit image
 * as a one-frame GIF, both through giflib with callbacks over memory. DecodeGif walks the records
 * in order: a graphics control extension sets the transparent index, the first image descriptor is
 * drawn by DrawFirstFrame, and anything else ends with no picture. EncodeGif quantizes the image
 * to a palette, pads the palette to a power of two, and streams the index rows into the ByteBuffer
 * through WriteToVector.
 */
#include "../DecodeLimits.h"
#include "../TwDIB.h"
#include "ByteBuffer.h"
#include "ColorQuantizer.h"
#include "Decoders.h"
#include "Encoders.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <vector>

namespace {

// The bytes giflib reads from; position never passes size, because ReadFromMemory clamps each read
// to what is left.
struct ReadSource {
    const uint8_t* data;
    size_t size;
    size_t position;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int count) {
    auto* source = static_cast<ReadSource*>(gif->UserData);
    if (count <= 0) {
        return 0;
    }
    // A truncated file gives a short count here instead of a read past the data.
    const size_t n = std::min(static_cast<size_t>(count), source->size - source->position);
    std::memcpy(out, source->data + source->position, n);
    source->position += n;
    return static_cast<int>(n);
}

// Closes the giflib handle on every return from DecodeGif, failures after the open included.
struct GifReader {
    GifFileType* gif = nullptr;
    ~GifReader() {
        if (gif != nullptr) {
            int error = 0;
            DGifCloseFile(gif, &error);
        }
    }
};

// Skips the rest of an extension block; returns false on a read error.
bool SkipExtension(GifFileType* gif, GifByteType* block) {
    // The loop ends when DGifGetExtensionNext leaves block null after the last sub-block.
    while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) {
            return false;
        }
    }
    return true;
}

// Draws the first frame onto the logical screen. Pixels the frame does not cover, and the
// transparent colour, are transparent and so end as black over the black background.
DecodeResult DrawFirstFrame(GifFileType* gif, int transparentIndex, TwDIB* out) {
    if (DGifGetImageDesc(gif) != GIF_OK) {
        return false;
    }
    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (map == nullptr || frame.Width <= 0 || frame.Height <= 0) {
        return false;
    }
    // The frame is checked on its own first, because the line buffer is sized by its width, not by
    // the screen's.
    if (StepOutcome room = DecodeLimits::Check(uint64_t(frame.Width), uint64_t(frame.Height));
        !room) {
        return room;
    }
    int screenWidth = gif->SWidth;
    int screenHeight = gif->SHeight;
    // For example, with a screen of 0 x 0 and a frame at Left 10 that is 20 wide, the screen is 30
    // wide.
    if (screenWidth <= 0 || screenHeight <= 0) {
        // A screen of no size: show the frame as it is.
        screenWidth = frame.Left + frame.Width;
        screenHeight = frame.Top + frame.Height;
    }
    if (StepOutcome room = DecodeLimits::Check(uint64_t(screenWidth), uint64_t(screenHeight));
        !room) {
        return room;
    }
    if (!out->Create(screenWidth, screenHeight, 24)) {
        return DecodeLimits::OutOfMemory();
    }

    // Interlaced frames deliver rows in four passes.
    std::vector<int> rowOrder;
    rowOrder.reserve(size_t(frame.Height));
    // For a frame 10 rows high, the four passes give rows 0, 8, then 4, then 2, 6, then 1, 3, 5,
    // 7, 9.
    if (frame.Interlace) {
        static const int start[4] = {0, 4, 2, 1};
        static const int step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (int y = start[pass]; y < frame.Height; y += step[pass]) {
                rowOrder.push_back(y);
            }
        }
    } else {
        for (int y = 0; y < frame.Height; ++y) {
            rowOrder.push_back(y);
        }
    }

    std::vector<GifPixelType> line(size_t(frame.Width));
    for (const int frameRow : rowOrder) {
        if (DGifGetLine(gif, line.data(), frame.Width) != GIF_OK) {
            return false;
        }
        const int y = frame.Top + frameRow;
        // The frame may lie partly off the screen; those rows are still read, so the stream stays
        // in step, and then dropped.
        if (y < 0 || y >= screenHeight) {
            continue;
        }
        // Row counts from the bottom, so screen row y is Row(screenHeight - 1 - y). Each pixel is
        // stored as blue, green, red.
        uint8_t* bgr = out->Row(screenHeight - 1 - y);
        for (int x = 0; x < frame.Width; ++x) {
            const int screenX = frame.Left + x;
            const int index = line[size_t(x)];
            // An index past the map's colours is skipped and stays black, so Colors is never read
            // out of range.
            if (screenX < 0 || screenX >= screenWidth || index == transparentIndex ||
                index >= map->ColorCount) {
                continue;
            }
            const GifColorType& colour = map->Colors[index];
            bgr[3 * screenX] = colour.Blue;
            bgr[3 * screenX + 1] = colour.Green;
            bgr[3 * screenX + 2] = colour.Red;
        }
    }
    return true;
}

} // namespace

DecodeResult DecodeGif(const uint8_t* data, size_t size, TwDIB* out) {
    ReadSource source{data, size, 0};
    int error = 0;
    GifReader reader;
    reader.gif = DGifOpen(&source, ReadFromMemory, &error);
    if (reader.gif == nullptr) {
        return false;
    }
    int transparentIndex = -1;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(reader.gif, &record) != GIF_OK) {
            return false;
        }
        if (record == IMAGE_DESC_RECORD_TYPE) {
            return DrawFirstFrame(reader.gif, transparentIndex, out);
        }
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(reader.gif, &code, &block) != GIF_OK) {
                return false;
            }
            // block[0] is the block's length: at least 4 bytes are needed to reach the flags in
            // block[1] and the index in block[4]. Bit 0 of the flags says the index is in use. A
            // later control block overrides an earlier one.
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
                transparentIndex = (block[1] & 0x01) ? block[4] : -1;
            }
            if (!SkipExtension(reader.gif, block)) {
                return false;
            }
            continue;
        }
        // The trailer (or anything unknown) before any frame: there is no picture.
        return false;
    }
}

namespace {

int WriteToVector(GifFileType* gif, const GifByteType* data, int count) {
    auto* out = static_cast<ByteBuffer*>(gif->UserData);
    // A failed append is reported to giflib as zero bytes written.
    return out->Append(data, size_t(count)) ? count : 0;
}

} // namespace

EncodeResult EncodeGif(const TwDIB& image, ByteBuffer* out, const SaveOptions&) {
    const int width = image.Width();
    const int height = image.Height();
    // GIF stores its widths and heights in 16-bit fields.
    if (width > 65535 || height > 65535) {
        return false;
    }
    QuantizedImage quantized;
    if (!QuantizeImage(image, &quantized)) {
        return false;
    }
    // GIF colour maps have a power-of-two size; unused entries stay black.
    int bits = 1;
    // A palette of 5 colours gives bits 3 and a map of 8. A palette of 1 or 2 colours keeps bits
    // at 1.
    while ((1 << bits) < int(quantized.palette.size())) {
        ++bits;
    }
    std::vector<GifColorType> colours(size_t(1) << bits, GifColorType{0, 0, 0});
    for (size_t i = 0; i < quantized.palette.size(); ++i) {
        colours[i] = GifColorType{quantized.palette[i].red, quantized.palette[i].green,
                                  quantized.palette[i].blue};
    }
    ColorMapObject* map = GifMakeMapObject(1 << bits, colours.data());
    if (map == nullptr) {
        return false;
    }
    out->Clear();
    int error = 0;
    GifFileType* gif = EGifOpen(out, WriteToVector, &error);
    // Each step runs only while every step before it has succeeded.
    bool ok = gif != nullptr && EGifPutScreenDesc(gif, width, height, bits, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < height; ++y) {
        // Row y of the index buffer starts at y * width.
        ok = EGifPutLine(gif, quantized.indices.data() + size_t(y) * width, width) == GIF_OK;
    }
    // The handle is closed even after a failed step, and a failed close also fails the encode.
    if (gif != nullptr && EGifCloseFile(gif, &error) != GIF_OK) {
        ok = false;
    }
    GifFreeMapObject(map);
    return ok;
}
