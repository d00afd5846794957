#include "../JpegTransform.h"

#include "../MemoryBudget.h"

#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <turbojpeg.h>
// After <cstdio>: jpeglib.h needs FILE.
#include <jpeglib.h>

namespace {

// A turn as the matrix that takes a point (x right, y down, from the picture's centre) to
// where it lies after the turn: (x, y) -> (a x + b y, c x + d y).
struct Matrix {
    int a, b, c, d;
    bool operator==(const Matrix&) const = default;
};

constexpr std::array<std::pair<JpegTurn, Matrix>, 8> kMatrices = {{
    {JpegTurn::None, {1, 0, 0, 1}},
    {JpegTurn::MirrorLeftRight, {-1, 0, 0, 1}},
    {JpegTurn::MirrorTopBottom, {1, 0, 0, -1}},
    {JpegTurn::Transpose, {0, 1, 1, 0}},
    {JpegTurn::Transverse, {0, -1, -1, 0}},
    {JpegTurn::Clockwise90, {0, -1, 1, 0}},
    {JpegTurn::Turn180, {-1, 0, 0, -1}},
    {JpegTurn::Clockwise270, {0, 1, -1, 0}},
}};

Matrix MatrixOf(JpegTurn turn) {
    for (const auto& [t, m] : kMatrices) {
        if (t == turn) {
            return m;
        }
    }
    return {1, 0, 0, 1};
}

TJXOP TurboOperation(JpegTurn turn) {
    switch (turn) {
    case JpegTurn::None:
        return TJXOP_NONE;
    case JpegTurn::MirrorLeftRight:
        return TJXOP_HFLIP;
    case JpegTurn::MirrorTopBottom:
        return TJXOP_VFLIP;
    case JpegTurn::Transpose:
        return TJXOP_TRANSPOSE;
    case JpegTurn::Transverse:
        return TJXOP_TRANSVERSE;
    case JpegTurn::Clockwise90:
        return TJXOP_ROT90;
    case JpegTurn::Turn180:
        return TJXOP_ROT180;
    case JpegTurn::Clockwise270:
        return TJXOP_ROT270;
    }
    return TJXOP_NONE;
}

struct TjHandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjHandleCloser>;

struct TjBufferFree {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

// Whether an edge of the kept part lies on a block boundary or on the picture's own edge.
bool OnBlocks(int start, int length, int whole, int block) {
    return start % block == 0 && (start + length == whole || (start + length) % block == 0);
}

} // namespace

JpegTurn ComposeTurns(JpegTurn first, JpegTurn then) {
    const Matrix f = MatrixOf(first);
    const Matrix t = MatrixOf(then);
    const Matrix both = {t.a * f.a + t.b * f.c, t.a * f.b + t.b * f.d, t.c * f.a + t.d * f.c,
                         t.c * f.b + t.d * f.d};
    for (const auto& [turn, m] : kMatrices) {
        if (m == both) {
            return turn;
        }
    }
    return JpegTurn::None; // unreachable: the eight are closed under composition
}

JpegTurn TurnForOrientation(int orientation) {
    constexpr JpegTurn kTurns[] = {JpegTurn::None,       JpegTurn::MirrorLeftRight,
                                   JpegTurn::Turn180,    JpegTurn::MirrorTopBottom,
                                   JpegTurn::Transpose,  JpegTurn::Clockwise90,
                                   JpegTurn::Transverse, JpegTurn::Clockwise270};
    return orientation >= 1 && orientation <= 8 ? kTurns[orientation - 1] : JpegTurn::None;
}

bool TurnSwapsSides(JpegTurn turn) {
    return MatrixOf(turn).a == 0;
}

namespace {

// What a transform of a JPEG of this header would be: the part kept of the turned picture.
// False when it would not be perfect: the cut's edges off the turned picture's blocks, or an
// edge the turn moves that is not made of whole blocks (libjpeg's rule for a perfect
// transform, which TJXOPT_PERFECT applies to the source's size and blocks).
bool PlanTransform(void* tj, const uint8_t* data, size_t size, JpegTurn turn, const JpegCut& cut,
                   JpegKeep* keep, int* sourceWidth, int* sourceHeight) {
    int subsampling = 0;
    int colourspace = 0;
    if (data == nullptr || size == 0 ||
        tjDecompressHeader3(tj, data, static_cast<unsigned long>(size), sourceWidth, sourceHeight,
                            &subsampling, &colourspace) != 0 ||
        subsampling < 0 || subsampling >= TJ_NUMSAMP || *sourceWidth <= 0 || *sourceHeight <= 0) {
        return false;
    }
    const int mcuWidth = tjMCUWidth[subsampling];
    const int mcuHeight = tjMCUHeight[subsampling];
    const bool rightEdgeMoves = turn == JpegTurn::MirrorLeftRight ||
                                turn == JpegTurn::Clockwise270 || turn == JpegTurn::Transverse ||
                                turn == JpegTurn::Turn180;
    const bool bottomEdgeMoves = turn == JpegTurn::MirrorTopBottom ||
                                 turn == JpegTurn::Clockwise90 || turn == JpegTurn::Transverse ||
                                 turn == JpegTurn::Turn180;
    if ((rightEdgeMoves && *sourceWidth % mcuWidth != 0) ||
        (bottomEdgeMoves && *sourceHeight % mcuHeight != 0)) {
        return false;
    }
    const bool swaps = TurnSwapsSides(turn);
    const int turnedWidth = swaps ? *sourceHeight : *sourceWidth;
    const int turnedHeight = swaps ? *sourceWidth : *sourceHeight;
    const int blockWidth = swaps ? mcuHeight : mcuWidth;
    const int blockHeight = swaps ? mcuWidth : mcuHeight;
    *keep = {0, 0, turnedWidth, turnedHeight};
    if (cut && !cut(turnedWidth, turnedHeight, keep)) {
        return false;
    }
    return keep->left >= 0 && keep->top >= 0 && keep->width > 0 && keep->height > 0 &&
           keep->width <= turnedWidth - keep->left && keep->height <= turnedHeight - keep->top &&
           OnBlocks(keep->left, keep->width, turnedWidth, blockWidth) &&
           OnBlocks(keep->top, keep->height, turnedHeight, blockHeight);
}

} // namespace

bool TransformJpegPossible(const uint8_t* data, size_t size, JpegTurn turn, const JpegCut& cut,
                           int* width, int* height) {
    TjHandle tj(tjInitTransform());
    JpegKeep keep;
    int sourceWidth = 0;
    int sourceHeight = 0;
    if (!tj ||
        !PlanTransform(tj.get(), data, size, turn, cut, &keep, &sourceWidth, &sourceHeight)) {
        return false;
    }
    *width = keep.width;
    *height = keep.height;
    return true;
}

bool TransformJpeg(const uint8_t* data, size_t size, JpegTurn turn, const JpegCut& cut,
                   std::vector<uint8_t>* out, int* width, int* height) {
    out->clear();
    TjHandle tj(tjInitTransform());
    if (!tj) {
        return false;
    }
    int sourceWidth = 0;
    int sourceHeight = 0;
    JpegKeep keep;
    if (!PlanTransform(tj.get(), data, size, turn, cut, &keep, &sourceWidth, &sourceHeight)) {
        return false;
    }
    // The transform holds every coefficient of the picture (two bytes each, at most three
    // full components, four for CMYK) beside the source and the result.
    if (!MemoryBudget::Allows(uint64_t(sourceWidth) * uint64_t(sourceHeight) * 8 +
                              3 * uint64_t(size))) {
        return false;
    }
    const bool swaps = TurnSwapsSides(turn);
    const int turnedWidth = swaps ? sourceHeight : sourceWidth;
    const int turnedHeight = swaps ? sourceWidth : sourceHeight;
    tjtransform transform{};
    transform.op = TurboOperation(turn);
    transform.options = TJXOPT_PERFECT | TJXOPT_COPYNONE;
    if (keep.width != turnedWidth || keep.height != turnedHeight) {
        transform.options |= TJXOPT_CROP;
        transform.r = {keep.left, keep.top, keep.width, keep.height};
    }
    // The result holds the source's blocks, so it is about the source's size (a cut makes it
    // smaller, a progressive source's Huffman tables may differ a little). Without
    // TJFLAG_NOREALLOC, which sizes the buffer for the worst case (several times the
    // picture's pixels, faulted in page by page), TurboJPEG writes into this buffer and grows
    // it only when it runs out; the grown buffer is then its own and ours is left to us.
    const uint64_t room = uint64_t(size) + size / 8 + 65536;
    if (room > uint64_t(std::numeric_limits<int>::max())) {
        return false;
    }
    unsigned long resultSize = static_cast<unsigned long>(room);
    const std::unique_ptr<unsigned char, TjBufferFree> given(tjAlloc(int(room)));
    if (!given) {
        return false;
    }
    unsigned char* result = given.get();
    // A hostile file with thousands of progressive scans is refused, as the decoder does.
    const int rc = tjTransform(tj.get(), data, static_cast<unsigned long>(size), 1, &result,
                               &resultSize, &transform, TJFLAG_LIMITSCANS);
    const std::unique_ptr<unsigned char, TjBufferFree> grown(result != given.get() ? result
                                                                                   : nullptr);
    if (rc != 0 || result == nullptr || resultSize == 0) {
        return false;
    }
    int resultWidth = 0;
    int resultHeight = 0;
    int subsampling = 0;
    int colourspace = 0;
    if (tjDecompressHeader3(tj.get(), result, resultSize, &resultWidth, &resultHeight, &subsampling,
                            &colourspace) != 0 ||
        resultWidth != keep.width || resultHeight != keep.height) {
        return false;
    }
    out->assign(result, result + resultSize);
    *width = resultWidth;
    *height = resultHeight;
    return true;
}

bool ReadJpegSubsampling(const uint8_t* data, size_t size, JpegSubsampling* subsampling) {
    TjHandle tj(tjInitDecompress());
    int width = 0;
    int height = 0;
    int sampling = 0;
    int colourspace = 0;
    if (!tj || data == nullptr || size == 0 ||
        tjDecompressHeader3(tj.get(), data, static_cast<unsigned long>(size), &width, &height,
                            &sampling, &colourspace) != 0) {
        return false;
    }
    switch (sampling) {
    case TJSAMP_444:
        *subsampling = JpegSubsampling::Yuv444;
        return true;
    case TJSAMP_422:
        *subsampling = JpegSubsampling::Yuv422;
        return true;
    case TJSAMP_420:
        *subsampling = JpegSubsampling::Yuv420;
        return true;
    case TJSAMP_440:
        *subsampling = JpegSubsampling::Yuv440;
        return true;
    default:
        return false;
    }
}

namespace {

struct QuietErrors {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void JumpOnError(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<QuietErrors*>(cinfo->err)->jump, 1);
}

void IgnoreMessage(j_common_ptr, int) {}

// The sums of the standard luminance and chrominance tables as libjpeg scales them for each
// quality (baseline: entries at most 255), index 0 unused.
struct StandardSums {
    std::array<long, 101> luma{};
    std::array<long, 101> chroma{};
    bool valid = false;
};

long TableSum(const JQUANT_TBL* table) {
    long sum = 0;
    for (const UINT16 value : table->quantval) {
        sum += value;
    }
    return sum;
}

StandardSums ComputeStandardSums() {
    StandardSums sums;
    jpeg_compress_struct cinfo{};
    QuietErrors errors{};
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpOnError;
    errors.manager.emit_message = IgnoreMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        return sums;
    }
    jpeg_create_compress(&cinfo);
    cinfo.in_color_space = JCS_RGB;
    cinfo.input_components = 3;
    jpeg_set_defaults(&cinfo);
    for (int quality = 1; quality <= 100; ++quality) {
        jpeg_set_quality(&cinfo, quality, TRUE);
        sums.luma[quality] = TableSum(cinfo.quant_tbl_ptrs[0]);
        sums.chroma[quality] = TableSum(cinfo.quant_tbl_ptrs[1]);
    }
    jpeg_destroy_compress(&cinfo);
    sums.valid = true;
    return sums;
}

struct FileSums {
    long luma = 0;
    long chroma = -1; // -1: one table only
};

// Reads the file's header (its tables come before the first scan); plain values only
// across setjmp.
bool ReadTableSums(const uint8_t* data, size_t size, FileSums* sums) {
    jpeg_decompress_struct cinfo{};
    QuietErrors errors{};
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpOnError;
    errors.manager.emit_message = IgnoreMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    bool read = false;
    if (jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK && cinfo.num_components >= 1) {
        const JQUANT_TBL* luma = cinfo.quant_tbl_ptrs[cinfo.comp_info[0].quant_tbl_no];
        if (luma != nullptr) {
            sums->luma = TableSum(luma);
            read = true;
            if (cinfo.num_components >= 2) {
                const JQUANT_TBL* chroma = cinfo.quant_tbl_ptrs[cinfo.comp_info[1].quant_tbl_no];
                if (chroma != nullptr && chroma != luma) {
                    sums->chroma = TableSum(chroma);
                }
            }
        }
    }
    jpeg_destroy_decompress(&cinfo);
    return read;
}

} // namespace

int EstimateJpegQuality(const uint8_t* data, size_t size) {
    static const StandardSums standard = ComputeStandardSums();
    FileSums file;
    if (!standard.valid || data == nullptr || size == 0 || !ReadTableSums(data, size, &file)) {
        return 0;
    }
    // The nearest by both tables' sums; of equally near ones the higher quality, which
    // loses no more than the source did.
    int best = 0;
    long bestDistance = 0;
    for (int quality = 100; quality >= 1; --quality) {
        long distance = std::labs(file.luma - standard.luma[quality]);
        if (file.chroma >= 0) {
            distance += std::labs(file.chroma - standard.chroma[quality]);
        }
        if (best == 0 || distance < bestDistance) {
            best = quality;
            bestDistance = distance;
        }
    }
    return best;
}
