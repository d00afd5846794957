#include "../DecodeLimits.h"
#include "../TwDIB.h"
#include "ByteBuffer.h"
#include "Decoders.h"
#include "Encoders.h"
#include "PixelConvert.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>
#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>
#include <webp/mux.h>

namespace {

struct DemuxDeleter {
    void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};
using Demux = std::unique_ptr<WebPDemuxer, DemuxDeleter>;

Demux OpenDemux(const uint8_t* data, size_t size) {
    WebPData whole{data, size};
    return Demux(WebPDemux(&whole));
}

// Decodes one VP8/VP8L bitstream (a still file, or an animation's first frame) into the
// picture at (left, top), composited over black. The picture was made black beforehand.
DecodeResult DecodeInto(const uint8_t* data, size_t size, int left, int top, TwDIB* out) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config) ||
        WebPGetFeatures(data, size, &config.input) != VP8_STATUS_OK) {
        return false;
    }
    const int width = config.input.width;
    const int height = config.input.height;
    if (width <= 0 || height <= 0 || left < 0 || top < 0 || left + width > out->Width() ||
        top + height > out->Height()) {
        return false;
    }
    config.options.use_threads = 1;
    const int outHeight = out->Height();
    if (!config.input.has_alpha) {
        // Straight into the picture's rows: the decoder writes bottom-up when flipped, and
        // the frame's place is the window of the picture it covers.
        config.options.flip = 1;
        config.output.colorspace = MODE_BGR;
        config.output.is_external_memory = 1;
        config.output.u.RGBA.rgba = out->Row(outHeight - top - height) + size_t(3) * left;
        config.output.u.RGBA.stride = out->RowStride();
        config.output.u.RGBA.size =
            size_t(out->RowStride()) * size_t(height - 1) + size_t(3) * size_t(width);
        const bool ok = WebPDecode(data, size, &config) == VP8_STATUS_OK;
        WebPFreeDecBuffer(&config.output);
        return ok;
    }
    // With alpha, the decoder gives straight (not premultiplied) RGBA, composited here as
    // every other format's is.
    std::vector<uint8_t> rgba;
    try {
        rgba.resize(size_t(width) * size_t(height) * 4);
    } catch (const std::bad_alloc&) {
        return DecodeLimits::OutOfMemory();
    }
    config.output.colorspace = MODE_RGBA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = rgba.data();
    config.output.u.RGBA.stride = width * 4;
    config.output.u.RGBA.size = rgba.size();
    const bool ok = WebPDecode(data, size, &config) == VP8_STATUS_OK;
    WebPFreeDecBuffer(&config.output);
    if (!ok) {
        return false;
    }
    for (int y = 0; y < height; ++y) {
        PixelConvert::RgbaOverBlackToBgr(rgba.data() + size_t(width) * 4 * y,
                                         out->Row(outHeight - 1 - top - y) + size_t(3) * left,
                                         width);
    }
    return true;
}

bool CopyChunk(WebPDemuxer* demux, const char* fourcc, std::vector<uint8_t>* block) {
    WebPChunkIterator chunk;
    if (!WebPDemuxGetChunk(demux, fourcc, 1, &chunk)) {
        return false;
    }
    block->assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
    WebPDemuxReleaseChunkIterator(&chunk);
    return true;
}

} // namespace

DecodeResult DecodeWebp(const uint8_t* data, size_t size, TwDIB* out) {
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(data, size, &features) != VP8_STATUS_OK) {
        return false;
    }
    // The canvas a header declares is checked before anything of its size is allocated.
    const unsigned work = features.has_alpha ? kWebpAlphaWorkBytes : 0;
    if (features.width <= 0 || features.height <= 0) {
        return false;
    }
    if (StepOutcome room =
            DecodeLimits::Check(uint64_t(features.width), uint64_t(features.height), work);
        !room) {
        return room;
    }
    if (!features.has_animation) {
        if (!out->Create(features.width, features.height, 24)) {
            return DecodeLimits::OutOfMemory();
        }
        return DecodeInto(data, size, 0, 0, out);
    }
    // An animation shows its first frame, in its place on the canvas; the rest of the
    // canvas is transparent, so black.
    Demux demux = OpenDemux(data, size);
    if (!demux) {
        return false;
    }
    const int width = int(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH));
    const int height = int(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT));
    if (width != features.width || height != features.height) {
        return false;
    }
    WebPIterator frame;
    if (!WebPDemuxGetFrame(demux.get(), 1, &frame)) {
        return false;
    }
    bool ok = out->Create(width, height, 24);
    if (!ok) {
        WebPDemuxReleaseIterator(&frame);
        return DecodeLimits::OutOfMemory();
    }
    DecodeResult decoded =
        DecodeInto(frame.fragment.bytes, frame.fragment.size, frame.x_offset, frame.y_offset, out);
    WebPDemuxReleaseIterator(&frame);
    return decoded;
}

bool WebpMetadataBlocks(const uint8_t* data, size_t size, std::vector<uint8_t>* exif,
                        std::vector<uint8_t>* xmp, std::vector<uint8_t>* icc) {
    Demux demux = OpenDemux(data, size);
    if (!demux) {
        return false;
    }
    const uint32_t flags = WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS);
    if ((flags & EXIF_FLAG) != 0) {
        CopyChunk(demux.get(), "EXIF", exif);
    }
    if ((flags & XMP_FLAG) != 0) {
        CopyChunk(demux.get(), "XMP ", xmp);
    }
    if ((flags & ICCP_FLAG) != 0) {
        CopyChunk(demux.get(), "ICCP", icc);
    }
    return true;
}

namespace {

int WriteToBuffer(const uint8_t* data, size_t size, const WebPPicture* picture) {
    auto* out = static_cast<ByteBuffer*>(picture->custom_ptr);
    return out->Append(data, size) ? 1 : 0;
}

struct PictureGuard {
    WebPPicture* picture;
    ~PictureGuard() { WebPPictureFree(picture); }
};

} // namespace

EncodeResult EncodeWebp(const TwDIB& image, ByteBuffer* out, const SaveOptions& options) {
    WebPConfig config;
    if (!WebPConfigInit(&config)) {
        return false;
    }
    if (options.webpLossless) {
        // Level 6 of 9: close to the smallest lossless files at a fraction of level 9's time.
        if (!WebPConfigLosslessPreset(&config, 6)) {
            return false;
        }
    } else {
        config.quality = float(std::clamp(options.webpQuality, 1, 100));
        config.method = 4;
    }
    // Both cores: the lossy encoder filters and analyses on a second thread.
    config.thread_level = 1;
    if (!WebPValidateConfig(&config)) {
        return false;
    }
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) {
        return false;
    }
    PictureGuard guard{&picture};
    picture.use_argb = options.webpLossless ? 1 : 0;
    picture.width = image.Width();
    picture.height = image.Height();
    // The rows are stored bottom-up: the top row is the last one, and each next row lies a
    // stride below it.
    const uint8_t* top = image.Row(image.Height() - 1);
    if (!WebPPictureImportBGR(&picture, top, -image.RowStride())) {
        return DecodeLimits::OutOfMemory();
    }
    picture.writer = WriteToBuffer;
    picture.custom_ptr = out;
    return WebPEncode(&config, &picture) != 0;
}

namespace {

bool EmbedWebpBlocks(const ByteBuffer& encoded, const std::vector<uint8_t>& exif,
                     const std::vector<uint8_t>& xmp, const std::vector<uint8_t>& icc,
                     std::vector<uint8_t>* out) {
    WebPData whole{encoded.Data(), encoded.Size()};
    WebPMux* mux = WebPMuxCreate(&whole, 0);
    if (mux == nullptr) {
        return false;
    }
    bool ok = true;
    const auto set = [&](const char* fourcc, const std::vector<uint8_t>& block) {
        if (!block.empty()) {
            WebPData chunk{block.data(), block.size()};
            ok = ok && WebPMuxSetChunk(mux, fourcc, &chunk, 0) == WEBP_MUX_OK;
        }
    };
    set("ICCP", icc);
    set("EXIF", exif);
    set("XMP ", xmp);
    WebPData assembled{nullptr, 0};
    ok = ok && WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK;
    WebPMuxDelete(mux);
    if (ok) {
        out->assign(assembled.bytes, assembled.bytes + assembled.size);
    }
    WebPDataClear(&assembled);
    return ok;
}

} // namespace

EncodeResult EncodeWebpWithBlocks(const TwDIB& image, ByteBuffer* out, const SaveOptions& options,
                                  const std::vector<uint8_t>& exif, const std::vector<uint8_t>& xmp,
                                  const std::vector<uint8_t>& icc) {
    if (EncodeResult encoded = EncodeWebp(image, out, options); !encoded) {
        return encoded;
    }
    if (exif.empty() && xmp.empty() && icc.empty()) {
        return true;
    }
    // The muxer builds the extended file beside the plain one; should it refuse a block,
    // the picture is written without the metadata.
    std::vector<uint8_t> extended;
    if (!EmbedWebpBlocks(*out, exif, xmp, icc, &extended)) {
        return true;
    }
    out->Clear();
    return out->Append(extended.data(), extended.size());
}
