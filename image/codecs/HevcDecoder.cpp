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
// The smallest block libde265 decodes as a whole (the smallest coding block).
constexpr int kBlock = 8;

// libheif's decoder object: one picture item.
struct Decoder {
    Session* session = nullptr;
    std::vector<uint8_t> data; // the configuration's parameter sets, then the item's data
    bool sizeKnown = false;
    HeifBoxes::HevcConfiguration expected; // the size its item declares (not its headers)
};

// What fills a picture's memory before libde265 decodes into it. Both are colours no
// photo has in a whole block: the middle grey's brightness with both colour differences at
// their lowest (a vivid green), and black with both at their highest.
enum class Fill { Green, Purple };

// One decoding of a Decoder's data by libde265.
struct Pass {
    const Decoder* decoder = nullptr; // null for libheif's own decoder's pictures
    Fill fill = Fill::Green;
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

unsigned FillValue(Fill fill, int plane, int bits) {
    const unsigned top = (1U << bits) - 1;
    if (plane == 0) {
        return fill == Fill::Green ? 1U << (bits - 1) : 0;
    }
    return fill == Fill::Green ? 0 : top;
}

// Every sample starts as the fill's: what libde265 leaves of a picture it did not decode is
// the same on every run, never the heap's old content.
void FillPlane(uint8_t* plane, size_t bytes, unsigned value, int bits) {
    if (bits <= 8) {
        std::memset(plane, int(value), bytes);
        return;
    }
    const auto sample = uint16_t(value); // libde265 keeps deeper samples as uint16_t
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        std::memcpy(plane + i, &sample, 2);
    }
}

// The passes under way: libde265 hands a context's allocation user data to its default
// functions too, and other contexts (libheif's own decoder's) have none of ours.
std::mutex liveLock;
std::set<const void*> live;

Pass* Ours(void* userdata) {
    std::lock_guard lock(liveLock);
    return live.count(userdata) != 0 ? static_cast<Pass*>(userdata) : nullptr;
}

// Whether a picture of this size may be made; a picture of our decoders must also be one of
// the few an item holds, of the size the item declares.
bool Allowed(Pass* pass, const de265_image_spec& layout) {
    if (layout.width <= 0 || layout.height <= 0 ||
        uint64_t(layout.width) * uint64_t(layout.height) > DecodeLimits::MaxPixels()) {
        return false;
    }
    if (pass == nullptr) {
        return true;
    }
    const Decoder& decoder = *pass->decoder;
    const auto width = uint32_t(layout.visible_width);
    const auto height = uint32_t(layout.visible_height);
    const HeifBoxes::HevcConfiguration& expected = decoder.expected;
    return ++pass->allocations <= kMostAllocations &&
           (!decoder.sizeKnown || (width == expected.width && height == expected.height) ||
            (expected.quarterTurned && width == expected.height && height == expected.width));
}

// A picture's planes, for libde265's default functions and for our contexts' own alike,
// each filled before libde265 decodes into it.
int GetBuffer(de265_decoder_context*, de265_image_spec* layout, de265_image* image,
              void* userdata) {
    Pass* pass = Ours(userdata);
    const Fill fill = pass != nullptr ? pass->fill : Fill::Green;
    int planes = 3;
    int chromaWidth = (layout->width + 1) / 2;
    int chromaHeight = (layout->height + 1) / 2;
    bool refused = !Allowed(pass, *layout);
    switch (layout->format) {
    case de265_image_format_mono8:
        planes = 1;
        break;
    case de265_image_format_YUV420P8:
        break;
    case de265_image_format_YUV422P8:
        chromaHeight = layout->height;
        break;
    case de265_image_format_YUV444P8:
        chromaWidth = layout->width;
        chromaHeight = layout->height;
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
        const size_t width = size_t(c == 0 ? layout->width : chromaWidth);
        const size_t rows = size_t(c == 0 ? layout->height : chromaHeight);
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
        FillPlane(starts[c], bytes, FillValue(fill, c, bits), bits);
    }
    if (refused || outOfMemory) {
        for (uint8_t* block : blocks) {
            delete[] block;
        }
        if (pass != nullptr) {
            pass->refused = pass->refused || refused;
            pass->outOfMemory = pass->outOfMemory || outOfMemory;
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
    *out = decoder;
    return Error(Outcome::Ok, nullptr);
}

void FreeDecoder(void* raw) {
    delete static_cast<Decoder*>(raw);
}

// libheif hands the item's configuration (its parameter sets) and then its data, every NAL
// unit behind its length in four bytes. The data is kept for the decoding passes.
heif_error PushData(void* raw, const void* bytes, size_t size) {
    auto* decoder = static_cast<Decoder*>(raw);
    const auto* data = static_cast<const uint8_t*>(bytes);
    if (!decoder->sizeKnown && decoder->session != nullptr) {
        if (!decoder->session->Expected(data, size, &decoder->expected)) {
            return Error(Outcome::Damaged, decoder->session);
        }
        decoder->sizeKnown = true;
    }
    try {
        decoder->data.insert(decoder->data.end(), data, data + size);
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

// One libde265 context, from the data to the picture, its memory filled with `fill`.
class Decoding {
public:
    Decoding(const Decoder& decoder, Fill fill) {
        pass.decoder = &decoder;
        pass.fill = fill;
    }
    ~Decoding() {
        if (context != nullptr && !abandoned) {
            de265_free_decoder(context); // releases the pictures through ReleaseBuffer
        }
        std::lock_guard lock(liveLock);
        live.erase(&pass);
    }
    Decoding(const Decoding&) = delete;
    Decoding& operator=(const Decoding&) = delete;

    Outcome Run(heif_image** out) {
        {
            std::lock_guard lock(liveLock);
            live.insert(&pass);
        }
        context = de265_new_decoder();
        if (context == nullptr) {
            return Outcome::OutOfMemory;
        }
        // No worker threads: libheif runs a grid's tiles side by side already, and a
        // picture decoded on one thread is decoded the same way every time.
        de265_set_image_allocation_functions(context, &allocation, &pass);
        try {
            int units = 0;
            const Outcome pushed = Push(&units);
            return pushed != Outcome::Ok ? pushed : Decode(units, out);
        } catch (const std::bad_alloc&) {
            // libde265 is not written for allocation failure: a context an allocation failed
            // in allocates again as it is freed (from a destructor, which would end the
            // program), so it is given up instead, with the memory it holds.
            abandoned = true;
            return Outcome::OutOfMemory;
        }
    }

private:
    Outcome Push(int* units) {
        const std::vector<uint8_t>& data = pass.decoder->data;
        size_t at = 0;
        while (at < data.size()) {
            if (data.size() - at < 4) {
                return Outcome::Damaged;
            }
            const size_t length = size_t(data[at]) << 24 | size_t(data[at + 1]) << 16 |
                                  size_t(data[at + 2]) << 8 | data[at + 3];
            at += 4;
            if (length > data.size() - at || length > size_t(INT_MAX)) {
                return Outcome::Damaged;
            }
            const de265_error pushed =
                de265_push_NAL(context, data.data() + at, int(length), 0, nullptr);
            if (pushed == DE265_ERROR_OUT_OF_MEMORY) {
                return Outcome::OutOfMemory;
            }
            if (pushed != DE265_OK) {
                return Outcome::Damaged;
            }
            at += length;
            ++*units;
        }
        return de265_flush_data(context) == DE265_OK ? Outcome::Ok : Outcome::Damaged;
    }

    Outcome Decode(int units, heif_image** out) {
        Session* session = pass.decoder->session;
        heif_image* image = nullptr;
        int pictures = 0;
        Outcome outcome = Outcome::Ok;
        bool failed = false;
        const int mostSteps = kStepsPerUnit * (units + 1);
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
            const de265_error decoded = de265_decode(context, &more);
            while (const de265_image* picture = de265_get_next_picture(context)) {
                if (++pictures == 1) {
                    outcome = Convert(picture, &image);
                }
            }
            if (decoded == DE265_ERROR_OUT_OF_MEMORY) {
                pass.outOfMemory = true;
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
            // Blocks libde265 skipped, a slice it gave up on, a reference it had to invent:
            // each leaves a warning, and each is a picture that is not the photo.
            if (pass.refused || pictures != 1 || de265_get_warning(context) != DE265_OK) {
                outcome = Outcome::Damaged;
            } else if (pass.outOfMemory) {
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

    Pass pass;
    de265_decoder_context* context = nullptr;
    bool abandoned = false;
};

struct Plane {
    const uint8_t* data = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
    int bytes = 1; // per sample
};

Plane PlaneOf(const heif_image* image, heif_channel channel) {
    Plane plane;
    plane.data = heif_image_get_plane_readonly(image, channel, &plane.stride);
    plane.width = heif_image_get_width(image, channel);
    plane.height = heif_image_get_height(image, channel);
    plane.bytes = (heif_image_get_bits_per_pixel(image, channel) + 7) / 8;
    return plane;
}

// Whether the block of the plane holds the fill's value in every sample.
bool Filled(const Plane& plane, int x0, int y0, int width, int height, unsigned value) {
    for (int y = y0; y < y0 + height; ++y) {
        const uint8_t* row = plane.data + size_t(plane.stride) * size_t(y);
        for (int x = x0; x < x0 + width; ++x) {
            unsigned sample = row[size_t(x) * size_t(plane.bytes)];
            if (plane.bytes == 2) {
                uint16_t wide = 0;
                std::memcpy(&wide, row + size_t(x) * 2, 2);
                sample = wide;
            }
            if (sample != value) {
                return false;
            }
        }
    }
    return true;
}

// libde265 does not say when a slice ended before the picture did: the blocks after it are
// never decoded, and keep the fill. A block of the fill's colour is that, or (next to
// never) a photo's own block of that colour; a second pass with the other fill tells them
// apart.
bool MayHoldUndecodedBlocks(const heif_image* image) {
    const bool mono = heif_image_get_colorspace(image) == heif_colorspace_monochrome;
    const Plane luma = PlaneOf(image, heif_channel_Y);
    const int bits = heif_image_get_bits_per_pixel_range(image, heif_channel_Y);
    if (luma.data == nullptr || bits < 1 || bits > 16) {
        return true;
    }
    Plane cb;
    Plane cr;
    int shiftX = 0;
    int shiftY = 0;
    if (!mono) {
        cb = PlaneOf(image, heif_channel_Cb);
        cr = PlaneOf(image, heif_channel_Cr);
        if (cb.data == nullptr || cr.data == nullptr || cb.width <= 0 || cb.height <= 0) {
            return true;
        }
        shiftX = cb.width < luma.width ? 1 : 0;
        shiftY = cb.height < luma.height ? 1 : 0;
    }
    const unsigned lumaFill = FillValue(Fill::Green, 0, bits);
    const unsigned chromaFill = FillValue(Fill::Green, 1, bits);
    for (int y = 0; y + kBlock <= luma.height; y += kBlock) {
        for (int x = 0; x + kBlock <= luma.width; x += kBlock) {
            if (!Filled(luma, x, y, kBlock, kBlock, lumaFill)) {
                continue;
            }
            if (mono) {
                return true;
            }
            const int cx = x >> shiftX;
            const int cy = y >> shiftY;
            const int cw = std::min(kBlock >> shiftX, cb.width - cx);
            const int ch = std::min(kBlock >> shiftY, cb.height - cy);
            if (cw > 0 && ch > 0 && Filled(cb, cx, cy, cw, ch, chromaFill) &&
                Filled(cr, cx, cy, cw, ch, chromaFill)) {
                return true;
            }
        }
    }
    return false;
}

bool SamePictures(const heif_image* a, const heif_image* b) {
    const bool mono = heif_image_get_colorspace(a) == heif_colorspace_monochrome;
    for (const heif_channel channel : {heif_channel_Y, heif_channel_Cb, heif_channel_Cr}) {
        if (mono && channel != heif_channel_Y) {
            break;
        }
        const Plane pa = PlaneOf(a, channel);
        const Plane pb = PlaneOf(b, channel);
        if (pa.data == nullptr || pb.data == nullptr || pa.width != pb.width ||
            pa.height != pb.height || pa.bytes != pb.bytes) {
            return false;
        }
        for (int y = 0; y < pa.height; ++y) {
            if (std::memcmp(pa.data + size_t(pa.stride) * size_t(y),
                            pb.data + size_t(pb.stride) * size_t(y),
                            size_t(pa.width) * size_t(pa.bytes)) != 0) {
                return false;
            }
        }
    }
    return true;
}

Outcome DecodePicture(const Decoder& decoder, heif_image** out) {
    Session* session = decoder.session;
    if (session != nullptr && session->CancelRequested()) {
        return Outcome::Cancelled;
    }
    heif_image* image = nullptr;
    const Outcome outcome = Decoding(decoder, Fill::Green).Run(&image);
    if (outcome != Outcome::Ok || !MayHoldUndecodedBlocks(image)) {
        *out = image;
        return outcome;
    }
    heif_image* again = nullptr;
    const Outcome second = Decoding(decoder, Fill::Purple).Run(&again);
    const bool same = second == Outcome::Ok && SamePictures(image, again);
    if (again != nullptr) {
        heif_image_release(again);
    }
    if (!same) {
        heif_image_release(image);
        return second == Outcome::Ok ? Outcome::Damaged : second;
    }
    *out = image;
    return Outcome::Ok;
}

heif_error DecodeImage(void* raw, heif_image** out) {
    auto* decoder = static_cast<Decoder*>(raw);
    *out = nullptr;
    try {
        return Error(DecodePicture(*decoder, out), decoder->session);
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

bool Session::Expected(const uint8_t* data, size_t size,
                       HeifBoxes::HevcConfiguration* expected) const {
    bool found = false;
    for (const HeifBoxes::HevcConfiguration& configuration : configurations) {
        const std::vector<uint8_t>& headers = configuration.headers;
        if (headers.size() > size || !std::equal(headers.begin(), headers.end(), data)) {
            continue;
        }
        if (found &&
            (configuration.width != expected->width || configuration.height != expected->height ||
             configuration.quarterTurned != expected->quarterTurned)) {
            return false;
        }
        found = true;
        expected->width = configuration.width;
        expected->height = configuration.height;
        expected->quarterTurned = configuration.quarterTurned;
    }
    return found;
}

} // namespace HevcDecoder
