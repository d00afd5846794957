#include "../DecodeLimits.h"
#include "../LargeBlock.h"
#include "../TwDIB.h"
#include "ByteBuffer.h"
#include "Decoders.h"
#include "Encoders.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <turbojpeg.h>
// After <cstdio>: jpeglib.h needs FILE.
#include <jerror.h>
#include <jpeglib.h>

namespace {

struct TjHandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjHandleCloser>;

// libjpeg reports errors by longjmp. DecodeWithLibjpeg below holds only plain pointers and
// integers across setjmp, so no destructor is skipped by the jump.
struct Errors {
    jpeg_error_mgr manager;
    jmp_buf jump;
    bool endOfFile;   // the data ended before the end marker
    bool outOfMemory; // libjpeg's own buffers could not be had: a sound file all the same
};

void OnError(j_common_ptr cinfo) {
    if (cinfo->err->msg_code == JERR_OUT_OF_MEMORY) {
        reinterpret_cast<Errors*>(cinfo->err)->outOfMemory = true;
    }
    longjmp(reinterpret_cast<Errors*>(cinfo->err)->jump, 1);
}

// Warnings decide whether a damaged file still holds its whole picture. Two are harmless:
// stray bytes between markers, which are skipped, and the data ending where the end marker
// should be (the decoder then goes on as if it were there). Every other warning, among
// them "premature end of data segment" (rows missing), fails the file at once.
void OnMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) {
        return; // trace messages
    }
    auto* errors = reinterpret_cast<Errors*>(cinfo->err);
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
        errors->endOfFile = true;
        return;
    case JWRN_EXTRANEOUS_DATA:
        return;
    default:
        longjmp(errors->jump, 1);
    }
}

// Bounds the number of progressive scans, so that a hostile file cannot keep us busy.
void OnProgress(j_common_ptr cinfo) {
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > 500) {
        longjmp(reinterpret_cast<Errors*>(cinfo->err)->jump, 1);
    }
}

// Whether the data that came before the end of the file gave every coefficient its full
// precision: then nothing of the picture is missing, only the end marker.
bool EveryCoefficientComplete(j_decompress_ptr cinfo) {
    if (!jpeg_has_multiple_scans(cinfo)) {
        return true; // one scan: a missing row would have been "premature end of data"
    }
    if (!cinfo->progressive_mode || cinfo->coef_bits == nullptr) {
        return false; // a later scan of a sequential file may be missing altogether
    }
    for (int component = 0; component < cinfo->num_components; ++component) {
        for (int k = 0; k < DCTSIZE2; ++k) {
            if (cinfo->coef_bits[component][k] != 0) {
                return false;
            }
        }
    }
    return true;
}

// Adobe applications store CMYK JPEGs inverted; like other readers we take the stored
// values as inverted and multiply each colour by K.
void CmykRowToBgr(const uint8_t* in, uint8_t* bgr, int width) {
    for (int x = 0; x < width; ++x, in += 4, bgr += 3) {
        const unsigned k = in[3];
        bgr[0] = static_cast<uint8_t>((in[2] * k + 127) / 255);
        bgr[1] = static_cast<uint8_t>((in[1] * k + 127) / 255);
        bgr[2] = static_cast<uint8_t>((in[0] * k + 127) / 255);
    }
}

struct Decompressor {
    jpeg_decompress_struct info{};
    Errors errors{};
    jpeg_progress_mgr progress{};
    uint8_t* cmykRow = nullptr; // LargeBlock memory, one row of CMYK pixels
    size_t cmykRowBytes = 0;
    bool created = false;
    ~Decompressor() {
        LargeBlock::Release(cmykRow, cmykRowBytes);
        if (created) {
            jpeg_destroy_decompress(&info);
        }
    }
};

DecodeResult DecodeWithLibjpeg(Decompressor* d, const uint8_t* data, size_t size, TwDIB* out,
                               const std::function<int(int, int)>* denominatorFor) {
    jpeg_decompress_struct* cinfo = &d->info;
    if (setjmp(d->errors.jump)) {
        if (d->errors.outOfMemory) {
            return DecodeLimits::OutOfMemory();
        }
        return false;
    }
    jpeg_create_decompress(cinfo);
    d->created = true;
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) {
        return false;
    }
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    // A file of several scans keeps its coefficients for the whole picture while it is read.
    const unsigned work = (cmyk ? kJpegCmykWorkBytes : 0) +
                          (jpeg_has_multiple_scans(cinfo) ? kJpegScansWorkBytes : 0);
    if (StepOutcome room = DecodeLimits::Check(cinfo->image_width, cinfo->image_height, work);
        !room) {
        return room;
    }
    if (denominatorFor != nullptr) {
        // libjpeg makes the smaller picture from the low frequencies of each block, for a
        // fraction of the work of the whole one.
        const int denominator =
            (*denominatorFor)(int(cinfo->image_width), int(cinfo->image_height));
        if (denominator == 2 || denominator == 4 || denominator == 8) {
            cinfo->scale_num = 1;
            cinfo->scale_denom = unsigned(denominator);
        }
    }
    jpeg_calc_output_dimensions(cinfo);
    if (!out->Create(int(cinfo->output_width), int(cinfo->output_height), 24)) {
        return DecodeLimits::OutOfMemory();
    }
    const int width = out->Width();
    const int height = out->Height();
    if (cmyk) {
        d->cmykRowBytes = size_t(width) * 4;
        d->cmykRow = static_cast<uint8_t*>(LargeBlock::AllocateZeroed(d->cmykRowBytes));
        if (d->cmykRow == nullptr) {
            return DecodeLimits::OutOfMemory();
        }
    }
    jpeg_start_decompress(cinfo);
    if (int(cinfo->output_width) != width || int(cinfo->output_height) != height) {
        return false;
    }
    while (int(cinfo->output_scanline) < height) {
        // Rows come top first; the bitmap stores the bottom row first.
        const int y = int(cinfo->output_scanline);
        uint8_t* row = cmyk ? d->cmykRow : out->Row(height - 1 - y);
        JSAMPROW rows[1] = {row};
        if (jpeg_read_scanlines(cinfo, rows, 1) != 1) {
            return false;
        }
        if (cmyk) {
            CmykRowToBgr(d->cmykRow, out->Row(height - 1 - y), width);
        }
    }
    if (d->errors.endOfFile && !EveryCoefficientComplete(cinfo)) {
        return false;
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

} // namespace

namespace {

DecodeResult Decode(const uint8_t* data, size_t size, TwDIB* out,
                    const std::function<int(int, int)>* denominatorFor) {
    Decompressor d;
    d.info.err = jpeg_std_error(&d.errors.manager);
    d.errors.manager.error_exit = OnError;
    d.errors.manager.emit_message = OnMessage;
    d.progress.progress_monitor = OnProgress;
    d.info.progress = &d.progress;
    DecodeResult decoded = DecodeWithLibjpeg(&d, data, size, out, denominatorFor);
    if (!decoded) {
        out->Free();
    }
    return decoded;
}

} // namespace

DecodeResult DecodeJpeg(const uint8_t* data, size_t size, TwDIB* out) {
    return Decode(data, size, out, nullptr);
}

namespace {

DecodeResult ReadSizeWithLibjpeg(Decompressor* d, const uint8_t* data, size_t size, int* width,
                                 int* height) {
    jpeg_decompress_struct* cinfo = &d->info;
    if (setjmp(d->errors.jump)) {
        return d->errors.outOfMemory ? DecodeLimits::OutOfMemory() : DecodeResult(false);
    }
    jpeg_create_decompress(cinfo);
    d->created = true;
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) {
        return false;
    }
    // The decoder's own limit, so that a picture it refuses is refused here as well.
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    const unsigned work = (cmyk ? kJpegCmykWorkBytes : 0) +
                          (jpeg_has_multiple_scans(cinfo) ? kJpegScansWorkBytes : 0);
    if (StepOutcome fits = DecodeLimits::Check(cinfo->image_width, cinfo->image_height, work);
        !fits) {
        return fits;
    }
    *width = int(cinfo->image_width);
    *height = int(cinfo->image_height);
    return true;
}

} // namespace

DecodeResult ReadJpegSize(const uint8_t* data, size_t size, int* width, int* height) {
    Decompressor d;
    d.info.err = jpeg_std_error(&d.errors.manager);
    d.errors.manager.error_exit = OnError;
    d.errors.manager.emit_message = OnMessage;
    return ReadSizeWithLibjpeg(&d, data, size, width, height);
}

DecodeResult DecodeJpegReduced(const uint8_t* data, size_t size, TwDIB* out,
                               const std::function<int(int width, int height)>& denominatorFor) {
    return Decode(data, size, out, &denominatorFor);
}

namespace {

int TurboSubsampling(JpegSubsampling subsampling) {
    switch (subsampling) {
    case JpegSubsampling::Yuv444:
        return TJSAMP_444;
    case JpegSubsampling::Yuv422:
        return TJSAMP_422;
    case JpegSubsampling::Yuv440:
        return TJSAMP_440;
    case JpegSubsampling::Yuv420:
        break;
    }
    return TJSAMP_420;
}

} // namespace

EncodeResult EncodeJpeg(const TwDIB& image, ByteBuffer* out, const SaveOptions& options) {
    const int subsampling = TurboSubsampling(options.jpegSubsampling);
    const int quality = std::clamp(options.jpegQuality, 1, 100);
    TjHandle tj(tjInitCompress());
    if (!tj) {
        return false;
    }
    // Compress straight into the output buffer, sized for the worst case, so the encoded
    // file is never reallocated or copied.
    const unsigned long bound = tjBufSize(image.Width(), image.Height(), subsampling);
    out->Clear();
    if (bound == static_cast<unsigned long>(-1) || !out->Reserve(bound)) {
        return false;
    }
    unsigned char* jpeg = out->Data();
    unsigned long jpegSize = bound;
    const int rc = tjCompress2(tj.get(), image.Bits(), image.Width(), image.RowStride(),
                               image.Height(), TJPF_BGR, &jpeg, &jpegSize, subsampling, quality,
                               TJFLAG_BOTTOMUP | TJFLAG_NOREALLOC);
    return rc == 0 && jpeg == out->Data() && out->Commit(jpegSize);
}
