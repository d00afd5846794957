#include "../DecodeLimits.h"
#include "../TwDIB.h"
#include "ByteBuffer.h"
#include "DecodeCancel.h"
#include "Decoders.h"
#include "Encoders.h"
#include "HeifBoxes.h"
#include "HevcDecoder.h"
#include "PixelConvert.h"

#include <algorithm>
#include <cstring>
#include <libheif/heif.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

struct ContextDeleter {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleDeleter {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageDeleter {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct DecodingOptionsDeleter {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};
struct EncoderDeleter {
    void operator()(heif_encoder* encoder) const { heif_encoder_release(encoder); }
};
using Context = std::unique_ptr<heif_context, ContextDeleter>;
using Handle = std::unique_ptr<heif_image_handle, HandleDeleter>;
using Image = std::unique_ptr<heif_image, ImageDeleter>;

int Cores() {
    return int(std::max(1U, std::thread::hardware_concurrency()));
}

// The file's primary image (the first picture of a sequence or a collection is the one the
// file names primary). libheif reads from the caller's bytes, which outlive the context.
DecodeResult OpenPrimary(const uint8_t* data, size_t size, Context* context, Handle* handle) {
    context->reset(heif_context_alloc());
    if (!*context) {
        return false;
    }
    // No side may be longer than an ispe box can say and the pixel limit could allow; the
    // picture's whole size is checked against the limits before it is decoded.
    const uint64_t side = std::clamp<uint64_t>(DecodeLimits::MaxPixels(), 1, 65535);
    heif_context_set_maximum_image_size_limit(context->get(), int(side));
    // A phone's photo is a grid of tiles, which libheif decodes side by side.
    heif_context_set_max_decoding_threads(context->get(), Cores());
    const heif_error read =
        heif_context_read_from_memory_without_copy(context->get(), data, size, nullptr);
    if (read.subcode == heif_suberror_Security_limit_exceeded) {
        // libheif found a side, a box or a count beyond its limits: too large, not damaged.
        return DecodeLimits::TooLarge();
    }
    if (read.code == heif_error_Memory_allocation_error) {
        return DecodeLimits::OutOfMemory();
    }
    if (read.code != heif_error_Ok) {
        return false;
    }
    heif_image_handle* primary = nullptr;
    if (heif_context_get_primary_image_handle(context->get(), &primary).code != heif_error_Ok ||
        primary == nullptr) {
        return false;
    }
    handle->reset(primary);
    return true;
}

// value / max x 255, rounded to nearest: 10 and 12 bits to 8.
inline uint8_t Reduced(unsigned value, unsigned max, unsigned half) {
    return uint8_t((std::min(value, max) * 255U + half) / max);
}

std::vector<uint8_t> BlockOf(heif_image_handle* handle, heif_item_id id) {
    const size_t size = heif_image_handle_get_metadata_size(handle, id);
    if (size == 0 || size > (size_t{16} << 20)) {
        return {};
    }
    std::vector<uint8_t> block(size);
    if (heif_image_handle_get_metadata(handle, id, block.data()).code != heif_error_Ok) {
        return {};
    }
    return block;
}

} // namespace

DecodeResult DecodeHeif(const uint8_t* data, size_t size, TwDIB* out) {
    HevcDecoder::Register();
    // What the boxes ask of the decoder (tiles, references, their sizes) is bounded before
    // libheif reads them (it takes its time over thousands of items) and decodes anything:
    // libheif 1.15 bounds none of it.
    HeifBoxes::Survey survey = HeifBoxes::Inspect(data, size, DecodeLimits::MaxPixels());
    switch (survey.verdict) {
    case HeifBoxes::Verdict::Fits:
        break;
    case HeifBoxes::Verdict::TooLarge:
        return DecodeLimits::TooLarge();
    case HeifBoxes::Verdict::Damaged:
        return false;
    }
    Context context;
    Handle handle;
    if (DecodeResult opened = OpenPrimary(data, size, &context, &handle); !opened) {
        return opened;
    }
    // The sizes the boxes declare, before and after the turn and the cut, are checked
    // before the decoder allocates anything.
    const int width = heif_image_handle_get_width(handle.get());
    const int height = heif_image_handle_get_height(handle.get());
    const int storedWidth = std::max(heif_image_handle_get_ispe_width(handle.get()), width);
    const int storedHeight = std::max(heif_image_handle_get_ispe_height(handle.get()), height);
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    const int bits = heif_image_handle_get_luma_bits_per_pixel(handle.get());
    const bool deep = bits > 8;
    const unsigned sample = deep ? 2 : 1;
    // The decoder's planes (at most three full ones and the alpha plane) and the
    // interleaved picture it converts them into.
    const unsigned work = sample * (alpha ? 4 : 3) * 2;
    if (width <= 0 || height <= 0) {
        return false;
    }
    if (StepOutcome room = DecodeLimits::Check(uint64_t(storedWidth), uint64_t(storedHeight), work);
        !room) {
        return room;
    }
    std::unique_ptr<heif_decoding_options, DecodingOptionsDeleter> options(
        heif_decoding_options_alloc());
    if (!options) {
        return DecodeLimits::OutOfMemory();
    }
    // The file's own turn and mirror (irot, imir) and cut (clap) are applied by libheif.
    options->ignore_transformations = 0;
    const heif_chroma chroma =
        deep ? (alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
             : (alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
    Image image;
    heif_error decoded{};
    {
        // Our HEVC decoder checks each picture against what the boxes declare, and stops
        // between tiles once the load is no longer wanted.
        HevcDecoder::Session session(DecodeCancel::Current(), std::move(survey.hevc));
        heif_image* decodedRaw = nullptr;
        decoded = heif_decode_image(handle.get(), &decodedRaw, heif_colorspace_RGB, chroma,
                                    options.get());
        image.reset(decodedRaw);
        if (decoded.code != heif_error_Ok && (session.Cancelled() || session.Damaged())) {
            return false; // the loader tells an abandoned load from a damaged file
        }
        if (decoded.code != heif_error_Ok && session.OutOfMemory()) {
            return DecodeLimits::OutOfMemory();
        }
    }
    if (decoded.code != heif_error_Ok || !image) {
        // libheif reports its security limits (a box, a block of data, a canvas beyond what
        // it allows) as failed allocations: the file asks too much, which is no damage.
        if (decoded.subcode == heif_suberror_Security_limit_exceeded) {
            return DecodeLimits::TooLarge();
        }
        // libheif builds its colour conversion from allocated steps and reports a step it
        // could not allocate as a conversion it does not support; every picture it decodes
        // converts to RGB otherwise, so that is memory that ran out.
        const bool memory = decoded.code == heif_error_Memory_allocation_error ||
                            decoded.subcode == heif_suberror_Unsupported_color_conversion;
        if (memory) {
            return DecodeLimits::OutOfMemory();
        }
        return false;
    }
    const int w = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int h = heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const uint8_t* plane =
        heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int range = heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved);
    if (plane == nullptr || w <= 0 || h <= 0 || w > storedWidth || h > storedHeight ||
        (range > 8) != deep || range > 16 || range < 1) {
        return false;
    }
    if (!out->Create(w, h, 24)) {
        return DecodeLimits::OutOfMemory();
    }
    const int channels = alpha ? 4 : 3;
    const unsigned max = (1U << range) - 1;
    const unsigned half = max / 2;
    std::vector<uint8_t> row(size_t(w) * size_t(channels));
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = plane + size_t(stride) * size_t(y);
        const uint8_t* samples = in;
        if (deep) {
            for (size_t i = 0; i < row.size(); ++i) {
                row[i] = Reduced(unsigned(in[2 * i]) | unsigned(in[2 * i + 1]) << 8, max, half);
            }
            samples = row.data();
        }
        uint8_t* bgr = out->Row(h - 1 - y);
        if (alpha) {
            PixelConvert::RgbaOverBlackToBgr(samples, bgr, w);
        } else {
            PixelConvert::RgbToBgr(samples, bgr, w);
        }
    }
    return true;
}

bool HeifMetadataBlocks(const uint8_t* data, size_t size, std::vector<uint8_t>* exif,
                        std::vector<uint8_t>* xmp, std::vector<uint8_t>* icc) {
    Context context;
    Handle handle;
    if (!OpenPrimary(data, size, &context, &handle)) {
        return false;
    }
    heif_item_id ids[8];
    const int exifCount =
        heif_image_handle_get_list_of_metadata_block_IDs(handle.get(), "Exif", ids, 8);
    if (exifCount > 0) {
        // The block starts with the offset of its TIFF header, counted from after the offset.
        std::vector<uint8_t> block = BlockOf(handle.get(), ids[0]);
        if (block.size() > 4) {
            const uint32_t offset = uint32_t(block[0]) << 24 | uint32_t(block[1]) << 16 |
                                    uint32_t(block[2]) << 8 | block[3];
            if (offset < block.size() - 4) {
                exif->assign(block.begin() + 4 + offset, block.end());
            }
        }
    }
    const int mimeCount =
        heif_image_handle_get_list_of_metadata_block_IDs(handle.get(), "mime", ids, 8);
    for (int i = 0; i < mimeCount && xmp->empty(); ++i) {
        const char* type = heif_image_handle_get_metadata_content_type(handle.get(), ids[i]);
        if (type != nullptr && std::strcmp(type, "application/rdf+xml") == 0) {
            *xmp = BlockOf(handle.get(), ids[i]);
        }
    }
    const heif_color_profile_type profile = heif_image_handle_get_color_profile_type(handle.get());
    if (profile == heif_color_profile_type_prof || profile == heif_color_profile_type_rICC) {
        const size_t bytes = heif_image_handle_get_raw_color_profile_size(handle.get());
        if (bytes > 0 && bytes <= (size_t{16} << 20)) {
            icc->resize(bytes);
            if (heif_image_handle_get_raw_color_profile(handle.get(), icc->data()).code !=
                heif_error_Ok) {
                icc->clear();
            }
        }
    }
    return true;
}

namespace {

heif_error WriteToBuffer(heif_context*, const void* data, size_t size, void* userdata) {
    auto* out = static_cast<ByteBuffer*>(userdata);
    if (!out->Append(data, size)) {
        return {heif_error_Memory_allocation_error, heif_suberror_Unspecified, "no room"};
    }
    return {heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// Why an AVIF could not be written, for the save's reason. Our pictures are 8-bit RGB within
// AV1's sizes and our settings are within the encoder's ranges, so what else stops libheif
// or the AV1 encoder (aom, which reports a failed allocation as a failed encode) is memory.
EncodeResult EncodeFailed(const heif_error& error) {
    if (error.subcode == heif_suberror_Security_limit_exceeded) {
        return DecodeLimits::TooLarge();
    }
    if (error.code == heif_error_Memory_allocation_error ||
        error.code == heif_error_Encoder_plugin_error ||
        error.subcode == heif_suberror_Unsupported_color_conversion) {
        return DecodeLimits::OutOfMemory();
    }
    return false;
}

// AV1 frames are at most 65536 pixels on a side.
constexpr int kAv1MaxSide = 65536;

} // namespace

EncodeResult EncodeAvifWithBlocks(const TwDIB& image, ByteBuffer* out, const SaveOptions& options,
                                  const std::vector<uint8_t>& exif, const std::vector<uint8_t>& xmp,
                                  const std::vector<uint8_t>& icc) {
    if (image.Width() > kAv1MaxSide || image.Height() > kAv1MaxSide) {
        return DecodeLimits::TooLarge();
    }
    Context context(heif_context_alloc());
    if (!context) {
        return DecodeLimits::OutOfMemory();
    }
    heif_encoder* encoderRaw = nullptr;
    const heif_error found =
        heif_context_get_encoder_for_format(context.get(), heif_compression_AV1, &encoderRaw);
    if (found.code != heif_error_Ok || encoderRaw == nullptr) {
        if (found.code == heif_error_Memory_allocation_error) {
            return DecodeLimits::OutOfMemory();
        }
        return false;
    }
    std::unique_ptr<heif_encoder, EncoderDeleter> encoder(encoderRaw);
    heif_encoder_set_lossy_quality(encoder.get(), std::clamp(options.avifQuality, 1, 100));
    // Parameters an encoder does not know are left at its defaults.
    heif_encoder_set_parameter_integer(encoder.get(), "speed", std::clamp(options.avifSpeed, 0, 9));
    heif_encoder_set_parameter_integer(encoder.get(), "threads", Cores());

    const int width = image.Width();
    const int height = image.Height();
    heif_image* pictureRaw = nullptr;
    if (heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                          &pictureRaw)
            .code != heif_error_Ok) {
        return DecodeLimits::OutOfMemory();
    }
    Image picture(pictureRaw);
    if (heif_image_add_plane(picture.get(), heif_channel_interleaved, width, height, 8).code !=
        heif_error_Ok) {
        return DecodeLimits::OutOfMemory();
    }
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(picture.get(), heif_channel_interleaved, &stride);
    if (plane == nullptr) {
        return false;
    }
    for (int y = 0; y < height; ++y) {
        PixelConvert::RgbToBgr(image.Row(height - 1 - y), plane + size_t(stride) * size_t(y),
                               width); // the same swap either way
    }
    if (!icc.empty()) {
        heif_image_set_raw_color_profile(picture.get(), "prof", icc.data(), icc.size());
    }
    heif_image_handle* handleRaw = nullptr;
    const heif_error encoded =
        heif_context_encode_image(context.get(), picture.get(), encoder.get(), nullptr, &handleRaw);
    if (encoded.code != heif_error_Ok) {
        return EncodeFailed(encoded);
    }
    Handle handle(handleRaw);
    // Metadata that the library refuses is left out; the picture is still written.
    if (!exif.empty()) {
        heif_context_add_exif_metadata(context.get(), handle.get(), exif.data(), int(exif.size()));
    }
    if (!xmp.empty()) {
        heif_context_add_XMP_metadata(context.get(), handle.get(), xmp.data(), int(xmp.size()));
    }
    heif_writer writer{};
    writer.writer_api_version = 1;
    writer.write = WriteToBuffer;
    const heif_error written = heif_context_write(context.get(), &writer, out);
    if (written.code != heif_error_Ok) {
        return EncodeFailed(written);
    }
    return true;
}

EncodeResult EncodeAvif(const TwDIB& image, ByteBuffer* out, const SaveOptions& options) {
    return EncodeAvifWithBlocks(image, out, options, {}, {}, {});
}
