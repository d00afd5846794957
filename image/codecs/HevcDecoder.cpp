#include "HevcDecoder.h"

#include "../DecodeLimits.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <libde265/de265.h>
#include <libheif/heif.h>
#include <libheif/heif_plugin.h>
#include <new>
#include <set>

namespace HevcDecoder {

namespace {

std::mutex sessionTurn;
std::atomic<Session*> currentSession{nullptr};

// libheif's own libde265 decoder says 100; the highest number wins.
constexpr int kPriority = 200;
// Plane rows start on 64 bytes (libde265's vector code wants 16), and each plane has room
// after its last row that libde265's vector loads may read (it gives itself 16 bytes).
constexpr size_t kAlignment = 64;
constexpr size_t kTailRoom = 64;
// One picture and the copy libde265 filters it into (SAO) come through the allocator; an
// item holds one picture, so more than a few is a stream that is not a picture item.
constexpr int kMostAllocations = 4;
// A picture is one NAL unit per slice; libde265 takes one step per unit and one per
// picture it hands out, so more steps than that are a stream that does not end.
constexpr int kStepsPerUnit = 4;

// What one decoder (one picture of libheif's) knows beside its libde265 context.
struct Decoder {
    de265_decoder_context* context = nullptr;
    Session* session = nullptr;
    bool sizeKnown = false;
    uint32_t width = 0; // the size the picture's item declares
    uint32_t height = 0;
    int units = 0;
    int allocations = 0;
    bool refused = false;     // a picture of another size, or too many of them: damage
    bool outOfMemory = false; // a plane could not be allocated
};

enum class Outcome { Ok, Damaged, OutOfMemory, Cancelled };

heif_error Error(Outcome outcome, Session* session) {
    switch (outcome) {
    case Outcome::Ok:
        break;
    case Outcome::Damaged:
        if (session != nullptr) {
            session->MarkDamaged();
        }
        return {heif_error_Decoder_plugin_error, heif_suberror_Unspecified,
                "damaged or incomplete HEVC picture"};
    case Outcome::OutOfMemory:
        if (session != nullptr) {
            session->MarkOutOfMemory();
        }
        return {heif_error_Memory_allocation_error, heif_suberror_Unspecified,
                "no memory for the HEVC picture"};
    case Outcome::Cancelled:
        if (session != nullptr) {
            session->MarkCancelled();
        }
        return {heif_error_Decoder_plugin_error, heif_suberror_Unspecified, "decoding stopped"};
    }
    return {heif_error_Ok, heif_suberror_Unspecified, "Success"};
}

size_t RoundUp(size_t value, size_t step) {
    return (value + step - 1) / step * step;
}

// Every sample starts as the middle of its range (a grey picture): what libde265 leaves of
// a picture it could not decode is the same on every run, never the heap's old content.
void FillPlane(uint8_t* plane, size_t bytes, int bits) {
    const unsigned middle = 1U << (bits - 1);
    if (bits <= 8) {
        std::memset(plane, int(middle), bytes);
        return;
    }
    const auto value = uint16_t(middle); // libde265 keeps deeper samples as uint16_t
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        std::memcpy(plane + i, &value, 2);
    }
}

// The decoders of ours alive now: libde265 hands a context's allocation user data to its
// default functions too, and other contexts (libheif's own decoder's) have none of ours.
std::mutex liveLock;
std::set<const void*> live;

Decoder* Ours(void* userdata) {
    std::lock_guard lock(liveLock);
    return live.count(userdata) != 0 ? static_cast<Decoder*>(userdata) : nullptr;
}

// Whether a picture of this size may be made; a picture of our decoders must also be one of
// the few an item holds, of the size the item declares.
bool Allowed(Decoder* decoder, const de265_image_spec& spec) {
    if (spec.width <= 0 || spec.height <= 0 ||
        uint64_t(spec.width) * uint64_t(spec.height) > DecodeLimits::MaxPixels()) {
        return false;
    }
    return decoder == nullptr ||
           (++decoder->allocations <= kMostAllocations &&
            (!decoder->sizeKnown || (uint32_t(spec.visible_width) == decoder->width &&
                                     uint32_t(spec.visible_height) == decoder->height)));
}

// A picture's planes, for libde265's default functions and for our contexts' own alike,
// each filled before libde265 decodes into it.
int GetBuffer(de265_decoder_context*, de265_image_spec* spec, de265_image* image, void* userdata) {
    Decoder* decoder = Ours(userdata);
    int planes = 3;
    int chromaWidth = (spec->width + 1) / 2;
    int chromaHeight = (spec->height + 1) / 2;
    bool refused = !Allowed(decoder, *spec);
    switch (spec->format) {
    case de265_image_format_mono8:
        planes = 1;
        break;
    case de265_image_format_YUV420P8:
        break;
    case de265_image_format_YUV422P8:
        chromaHeight = spec->height;
        break;
    case de265_image_format_YUV444P8:
        chromaWidth = spec->width;
        chromaHeight = spec->height;
        break;
    default:
        refused = true;
        break;
    }
    bool outOfMemory = false;
    // All planes are allocated before libde265 is given any, so that a failure leaves it
    // nothing to release.
    uint8_t* blocks[3] = {nullptr, nullptr, nullptr};
    uint8_t* starts[3] = {nullptr, nullptr, nullptr};
    int strides[3] = {0, 0, 0};
    for (int c = 0; c < planes && !refused && !outOfMemory; ++c) {
        const int bits = de265_get_bits_per_pixel(image, c);
        if (bits < 1 || bits > 16) {
            refused = true;
            break;
        }
        const size_t width = size_t(c == 0 ? spec->width : chromaWidth);
        const size_t rows = size_t(c == 0 ? spec->height : chromaHeight);
        const size_t stride = RoundUp(width * size_t((bits + 7) / 8), kAlignment);
        const size_t bytes = stride * rows + kTailRoom;
        blocks[c] =
            stride > size_t(INT_MAX) ? nullptr : new (std::nothrow) uint8_t[bytes + kAlignment];
        if (blocks[c] == nullptr) {
            outOfMemory = true;
            break;
        }
        starts[c] = blocks[c] + (kAlignment - reinterpret_cast<uintptr_t>(blocks[c]) % kAlignment);
        strides[c] = int(stride);
        FillPlane(starts[c], bytes, bits);
    }
    if (refused || outOfMemory) {
        for (uint8_t* block : blocks) {
            delete[] block;
        }
        if (decoder != nullptr) {
            decoder->refused = decoder->refused || refused;
            decoder->outOfMemory = decoder->outOfMemory || outOfMemory;
        }
        return 0;
    }
    for (int c = 0; c < 3; ++c) {
        // The block itself rides along as the plane's user data, for ReleaseBuffer.
        de265_set_image_plane(image, c, starts[c], strides[c], blocks[c]);
    }
    return 1;
}

void ReleaseBuffer(de265_decoder_context*, de265_image* image, void*) {
    for (int c = 0; c < 3; ++c) {
        delete[] static_cast<uint8_t*>(de265_get_image_plane_user_data(image, c));
    }
}

de265_image_allocation allocation = {GetBuffer, ReleaseBuffer};

const char* PluginName() {
    return "Quillmar's libde265 HEVC decoder";
}

int SupportsFormat(heif_compression_format format) {
    return format == heif_compression_HEVC ? kPriority : 0;
}

heif_error NewDecoder(void** out) {
    auto* decoder = new (std::nothrow) Decoder;
    if (decoder == nullptr) {
        return Error(Outcome::OutOfMemory, Session::Current());
    }
    decoder->session = Session::Current();
    decoder->context = de265_new_decoder();
    if (decoder->context == nullptr) {
        Session* session = decoder->session;
        delete decoder;
        return Error(Outcome::OutOfMemory, session);
    }
    try {
        std::lock_guard lock(liveLock);
        live.insert(decoder);
    } catch (const std::bad_alloc&) {
        Session* session = decoder->session;
        de265_free_decoder(decoder->context);
        delete decoder;
        return Error(Outcome::OutOfMemory, session);
    }
    // No worker threads: libheif runs a grid's tiles side by side already, and a picture
    // decoded on one thread is decoded the same way every time.
    de265_set_image_allocation_functions(decoder->context, &allocation, decoder);
    *out = decoder;
    return Error(Outcome::Ok, nullptr);
}

void FreeDecoder(void* raw) {
    auto* decoder = static_cast<Decoder*>(raw);
    de265_free_decoder(decoder->context);
    {
        std::lock_guard lock(liveLock);
        live.erase(decoder);
    }
    delete decoder;
}

// libheif hands the item's configuration (its parameter sets) and then its data, every NAL
// unit behind its length in four bytes.
heif_error PushData(void* raw, const void* bytes, size_t size) {
    auto* decoder = static_cast<Decoder*>(raw);
    const auto* data = static_cast<const uint8_t*>(bytes);
    try {
        if (!decoder->sizeKnown && decoder->session != nullptr) {
            if (!decoder->session->ExpectedSize(data, size, &decoder->width, &decoder->height)) {
                return Error(Outcome::Damaged, decoder->session);
            }
            decoder->sizeKnown = true;
        }
        size_t at = 0;
        while (at < size) {
            if (size - at < 4) {
                return Error(Outcome::Damaged, decoder->session);
            }
            const size_t length = size_t(data[at]) << 24 | size_t(data[at + 1]) << 16 |
                                  size_t(data[at + 2]) << 8 | data[at + 3];
            at += 4;
            if (length > size - at || length > size_t(INT_MAX)) {
                return Error(Outcome::Damaged, decoder->session);
            }
            const de265_error pushed =
                de265_push_NAL(decoder->context, data + at, int(length), 0, nullptr);
            if (pushed == DE265_ERROR_OUT_OF_MEMORY) {
                return Error(Outcome::OutOfMemory, decoder->session);
            }
            if (pushed != DE265_OK) {
                return Error(Outcome::Damaged, decoder->session);
            }
            at += length;
            ++decoder->units;
        }
    } catch (const std::bad_alloc&) {
        return Error(Outcome::OutOfMemory, decoder->session);
    }
    return Error(Outcome::Ok, nullptr);
}

// The decoded picture in a libheif image of its own: YCbCr (or monochrome) planes at the
// picture's depth, with the colour description its stream carries (libheif prefers the
// file's own where there is one).
Outcome Convert(const de265_image* picture, heif_image** out) {
    const de265_chroma chroma = de265_get_chroma_format(picture);
    heif_chroma heifChroma = heif_chroma_420;
    switch (chroma) {
    case de265_chroma_mono:
        heifChroma = heif_chroma_monochrome;
        break;
    case de265_chroma_420:
        break;
    case de265_chroma_422:
        heifChroma = heif_chroma_422;
        break;
    case de265_chroma_444:
        heifChroma = heif_chroma_444;
        break;
    }
    const bool mono = chroma == de265_chroma_mono;
    const int bits = de265_get_bits_per_pixel(picture, 0);
    const int width = de265_get_image_width(picture, 0);
    const int height = de265_get_image_height(picture, 0);
    if (width <= 0 || height <= 0 || bits < 1 || bits > 16) {
        return Outcome::Damaged;
    }
    heif_image* image = nullptr;
    if (heif_image_create(width, height, mono ? heif_colorspace_monochrome : heif_colorspace_YCbCr,
                          heifChroma, &image)
            .code != heif_error_Ok) {
        return Outcome::OutOfMemory;
    }
    const heif_channel channels[3] = {heif_channel_Y, heif_channel_Cb, heif_channel_Cr};
    for (int c = 0; c < (mono ? 1 : 3); ++c) {
        const int planeWidth = de265_get_image_width(picture, c);
        const int planeHeight = de265_get_image_height(picture, c);
        // libheif converts planes of one depth only.
        if (de265_get_bits_per_pixel(picture, c) != bits || planeWidth <= 0 || planeHeight <= 0) {
            heif_image_release(image);
            return Outcome::Damaged;
        }
        if (heif_image_add_plane(image, channels[c], planeWidth, planeHeight, bits).code !=
            heif_error_Ok) {
            heif_image_release(image);
            return Outcome::OutOfMemory;
        }
        int fromStride = 0;
        int toStride = 0;
        const uint8_t* from = de265_get_image_plane(picture, c, &fromStride);
        uint8_t* to = heif_image_get_plane(image, channels[c], &toStride);
        if (from == nullptr || to == nullptr) {
            heif_image_release(image);
            return Outcome::Damaged;
        }
        const size_t rowBytes = size_t(planeWidth) * size_t((bits + 7) / 8);
        for (int y = 0; y < planeHeight; ++y) {
            std::memcpy(to + size_t(toStride) * size_t(y), from + size_t(fromStride) * size_t(y),
                        rowBytes);
        }
    }
    heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
    if (nclx == nullptr) {
        heif_image_release(image);
        return Outcome::OutOfMemory;
    }
    // A value the library does not know keeps its default, as libheif's own decoder keeps it.
    heif_nclx_color_profile_set_color_primaries(
        nclx, uint16_t(de265_get_image_colour_primaries(picture)));
    heif_nclx_color_profile_set_transfer_characteristics(
        nclx, uint16_t(de265_get_image_transfer_characteristics(picture)));
    heif_nclx_color_profile_set_matrix_coefficients(
        nclx, uint16_t(de265_get_image_matrix_coefficients(picture)));
    nclx->full_range_flag = uint8_t(de265_get_image_full_range_flag(picture) != 0);
    const heif_error described = heif_image_set_nclx_color_profile(image, nclx);
    heif_nclx_color_profile_free(nclx);
    if (described.code != heif_error_Ok) {
        heif_image_release(image);
        return Outcome::OutOfMemory;
    }
    *out = image;
    return Outcome::Ok;
}

Outcome Decode(Decoder* decoder, heif_image** out) {
    Session* session = decoder->session;
    if (session != nullptr && session->CancelRequested()) {
        return Outcome::Cancelled;
    }
    if (de265_flush_data(decoder->context) != DE265_OK) {
        return Outcome::Damaged;
    }
    heif_image* image = nullptr;
    int pictures = 0;
    Outcome outcome = Outcome::Ok;
    bool failed = false;
    const int mostSteps = kStepsPerUnit * (decoder->units + 1);
    for (int step = 0;; ++step) {
        if (step > mostSteps) {
            failed = true;
            break;
        }
        // A picture of many slices can be left between two of them.
        if (session != nullptr && session->CancelRequested()) {
            outcome = Outcome::Cancelled;
            break;
        }
        int more = 0;
        const de265_error decoded = de265_decode(decoder->context, &more);
        while (const de265_image* picture = de265_get_next_picture(decoder->context)) {
            if (++pictures == 1) {
                outcome = Convert(picture, &image);
            }
        }
        if (decoded == DE265_ERROR_OUT_OF_MEMORY) {
            decoder->outOfMemory = true;
        }
        if (decoded != DE265_OK) {
            failed = true;
            break;
        }
        if (outcome != Outcome::Ok || more == 0) {
            break;
        }
    }
    if (outcome == Outcome::Ok) {
        // Blocks libde265 skipped, a slice it gave up on, a reference it had to invent: each
        // leaves a warning, and each is a picture that is not the photo.
        if (decoder->refused || pictures != 1 || de265_get_warning(decoder->context) != DE265_OK) {
            outcome = Outcome::Damaged;
        } else if (decoder->outOfMemory) {
            outcome = Outcome::OutOfMemory;
        } else if (failed) {
            outcome = Outcome::Damaged;
        }
    }
    if (outcome != Outcome::Ok) {
        if (image != nullptr) {
            heif_image_release(image);
        }
        return outcome;
    }
    *out = image;
    return Outcome::Ok;
}

heif_error DecodeImage(void* raw, heif_image** out) {
    auto* decoder = static_cast<Decoder*>(raw);
    *out = nullptr;
    try {
        return Error(Decode(decoder, out), decoder->session);
    } catch (const std::bad_alloc&) {
        return Error(Outcome::OutOfMemory, decoder->session);
    }
}

const heif_decoder_plugin plugin = {
    .plugin_api_version = 3,
    .get_plugin_name = PluginName,
    .init_plugin = nullptr,
    .deinit_plugin = nullptr,
    .does_support_format = SupportsFormat,
    .new_decoder = NewDecoder,
    .free_decoder = FreeDecoder,
    .push_data = PushData,
    .decode_image = DecodeImage,
    .set_strict_decoding = nullptr, // always strict
    .id_name = "quillmar-libde265",
};

} // namespace

void Register() {
    static std::once_flag once;
    std::call_once(once, [] {
        // libde265 1.0.11 takes the memory of a picture that its loop filter (SAO) will
        // filter from its default functions, whatever the context's own are, and so does
        // libheif's own decoder for every picture. The defaults are one table for the
        // process, which libde265 hands out: it gets ours, once, before our first decode.
        auto* defaults =
            const_cast<de265_image_allocation*>(de265_get_default_image_allocation_functions());
        *defaults = allocation;
        heif_register_decoder_plugin(&plugin);
    });
}

Session::Session(CancelToken cancel, std::vector<HeifBoxes::HevcConfiguration> configurations)
    : turn(sessionTurn), cancel(cancel), configurations(std::move(configurations)) {
    currentSession.store(this);
}

Session::~Session() {
    currentSession.store(nullptr);
}

Session* Session::Current() {
    return currentSession.load();
}

bool Session::ExpectedSize(const uint8_t* data, size_t size, uint32_t* width,
                           uint32_t* height) const {
    bool found = false;
    for (const HeifBoxes::HevcConfiguration& configuration : configurations) {
        const std::vector<uint8_t>& headers = configuration.headers;
        if (headers.size() > size || !std::equal(headers.begin(), headers.end(), data)) {
            continue;
        }
        if (found && (configuration.width != *width || configuration.height != *height)) {
            return false;
        }
        found = true;
        *width = configuration.width;
        *height = configuration.height;
    }
    return found;
}

} // namespace HevcDecoder
