#include "../DecodeLimits.h"
#include "../TwDIB.h"
#include "ByteBuffer.h"
#include "Decoders.h"
#include "Encoders.h"

#include <memory>
#include <turbojpeg.h>

namespace {

struct TjHandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjHandleCloser>;

// Adobe applications store CMYK JPEGs inverted; like other readers we take the stored
// values as inverted and multiply each colour by K.
bool DecodeCmyk(tjhandle tj, const uint8_t* data, size_t size, int flags, TwDIB* out) {
    const int width = out->Width();
    const int height = out->Height();
    std::unique_ptr<uint8_t[]> cmyk(new (std::nothrow) uint8_t[size_t(width) * height * 4]);
    if (!cmyk) {
        return false;
    }
    if (tjDecompress2(tj, data, static_cast<unsigned long>(size), cmyk.get(), width, width * 4,
                      height, TJPF_CMYK, flags) != 0) {
        return false;
    }
    for (int row = 0; row < height; ++row) {
        const uint8_t* in = cmyk.get() + size_t(row) * width * 4;
        uint8_t* bgr = out->Row(row);
        for (int x = 0; x < width; ++x, in += 4, bgr += 3) {
            const unsigned k = in[3];
            bgr[0] = static_cast<uint8_t>((in[2] * k + 127) / 255);
            bgr[1] = static_cast<uint8_t>((in[1] * k + 127) / 255);
            bgr[2] = static_cast<uint8_t>((in[0] * k + 127) / 255);
        }
    }
    return true;
}

} // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, TwDIB* out) {
    TjHandle tj(tjInitDecompress());
    if (!tj) {
        return false;
    }
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(tj.get(), data, static_cast<unsigned long>(size), &width, &height,
                            &subsampling, &colorspace) != 0) {
        return false;
    }
    const bool cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
    if (!DecodeLimits::Acceptable(width, height, cmyk ? 4 : 0) ||
        !out->Create(width, height, 24)) {
        return false;
    }
    // Rows are written bottom-up straight into the bitmap, with the bitmap's own stride.
    // Warnings (a truncated or damaged stream) stop the decode and count as failure, and
    // the number of progressive scans is bounded so a hostile file cannot keep us busy.
    const int flags = TJFLAG_BOTTOMUP | TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    if (cmyk) {
        return DecodeCmyk(tj.get(), data, size, flags, out);
    }
    return tjDecompress2(tj.get(), data, static_cast<unsigned long>(size), out->Bits(), width,
                         out->RowStride(), height, TJPF_BGR, flags) == 0;
}

bool EncodeJpeg(const TwDIB& image, ByteBuffer* out) {
    TjHandle tj(tjInitCompress());
    if (!tj) {
        return false;
    }
    // Compress straight into the output buffer, sized for the worst case, so the encoded
    // file is never reallocated or copied.
    const unsigned long bound = tjBufSize(image.Width(), image.Height(), TJSAMP_420);
    out->Clear();
    if (bound == static_cast<unsigned long>(-1) || !out->Reserve(bound)) {
        return false;
    }
    unsigned char* jpeg = out->Data();
    unsigned long jpegSize = bound;
    const int rc =
        tjCompress2(tj.get(), image.Bits(), image.Width(), image.RowStride(), image.Height(),
                    TJPF_BGR, &jpeg, &jpegSize, TJSAMP_420, 75, TJFLAG_BOTTOMUP | TJFLAG_NOREALLOC);
    return rc == 0 && jpeg == out->Data() && out->Commit(jpegSize);
}
