/*
 * Plain reference forms of flip, rotate, cut and bilinear and filtered resize on TwDIB images.
 * Each function returns false on a null target, creates the target with the source's bit count,
 * and fills it byte by byte. Rows are addressed with a stride padded to a multiple of four bytes,
 * and P, the bytes per pixel, is the bit count divided by eight.
 */
#include "ReferenceTool.h"

#include "image/TwDIB.h"
#include "image/tool/SmoothTaps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ReferenceTool {

bool Flip(const TwDIB* source, TwDIB* target, bool horizontal, bool vertical) {
    if (target == nullptr) {
        return false;
    }
    const int W = source->Width();
    const int H = source->Height();
    const int b = source->BitCount();
    if (!target->Create(W, H, uint16_t(b))) {
        return false;
    }
    // Row stride rounded up to four bytes; for 24 bits and W=5 it is (120+31)/32*4 = 16, with one
    // byte of padding that the loop never writes.
    const int S = ((b * W + 31) / 32) * 4;
    const int P = b / 8;
    for (int r = 0; r < H; ++r) {
        for (int x = 0; x < W; ++x) {
            // Each target pixel reads its mirrored source pixel; with both flags set, the image is
            // turned by half a turn.
            const int sr = vertical ? H - 1 - r : r;
            const int sc = horizontal ? W - 1 - x : x;
            for (int k = 0; k < P; ++k) {
                target->Bits()[r * S + x * P + k] = source->Bits()[sr * S + sc * P + k];
            }
        }
    }
    return true;
}

bool Rotate(const TwDIB* source, TwDIB* target, bool clockwise, float angle) {
    if (target == nullptr) {
        return false;
    }
    const int W = source->Width();
    const int H = source->Height();
    const int bc = source->BitCount();
    // The angle is converted from degrees to radians, and a clockwise turn negates it.
    float theta = float(angle * 3.1415926 / 180);
    if (clockwise) {
        theta = -theta;
    }
    // Double-precision sine and cosine, rounded to float afterwards.
    const float s = float(std::sin(double(theta)));
    const float c = float(std::cos(double(theta)));
    const double Wd = W;
    const double Hd = H;
    // A to D are the half-extents of the rotated corners, and twice the largest gives the bounding
    // box. For W=100, H=50 and 30°, A=-3.35, B=55.8, C=-46.65 and D=30.8, so NW=111 and NH=93.
    const float A = float(Hd * c * 0.5 - Wd * s * 0.5);
    const float B = float(Hd * s * 0.5 + Wd * c * 0.5);
    const float C = float(0.5 * (s * (-Wd)) - Hd * c * 0.5);
    const float D = float(Wd * c * 0.5 - Hd * s * 0.5);
    const int NW = int(2 * std::max(std::fabs(B), std::fabs(D)));
    const int NH = int(2 * std::max(std::fabs(A), std::fabs(C)));
    if (NW <= 0 || NH <= 0) {
        return false;
    }
    if (!target->Create(NW, NH, uint16_t(bc))) {
        return false;
    }
    const int P = bc / 8;
    const int S = ((bc * W + 31) / 32) * 4;
    const int NS = ((bc * NW + 31) / 32) * 4;
    const uint8_t* src = source->Bits();
    uint8_t* dst = target->Bits();
    for (int i = 0; i < NH; ++i) {
        // The casts through float and double fix each term's precision, so changing them can
        // change output bytes.
        const double r1 = double(float(i)) * s;
        const double r2 = double(float(NW - 1)) * c * 0.5;
        const double r3 = double(float(NH - 1)) * s * 0.5;
        const double r4 = (W - 1) * 0.5;
        const double r5 = double(float(i)) * c;
        const double r6 = double(float(NW - 1)) * s * 0.5;
        const double r7 = double(float(NH - 1)) * c * 0.5;
        const double r8 = (H - 1) * 0.5;
        for (int j = 0; j < NW; ++j) {
            // Target pixel (j, i) is mapped back to the source by the inverse rotation about both
            // centres.
            const float x = float(double(float(j)) * c + r1 - r2 - r3 + r4);
            const float y = float(r5 - double(float(j)) * s + r6 - r7 + r8);
            // int() truncates toward zero, so for x=-0.3, ix=0 and fx=-0.3; adding 1 makes fx 0.7,
            // and the clamp below sends both neighbours to column 0.
            int ix = int(x);
            double fx = double(x) - ix;
            if (fx < 0) {
                fx = fx + 1;
            }
            int ix1 = ix + 1;
            int iy = int(y);
            double fy = double(y) - iy;
            if (fy < 0) {
                fy = fy + 1;
            }
            int iy1 = iy + 1;
            if (-1 < x && x <= 0) {
                ix = ix1 = 0;
            }
            // On the last column, both neighbours stay at W-1, so ix1 never indexes past the row.
            if (W - 1 <= x && x < W) {
                ix = ix1 = W - 1;
            }
            if (-1 < y && y <= 0) {
                iy = iy1 = 0;
            }
            if (H - 1 <= y && y < H) {
                iy = iy1 = H - 1;
            }
            // Each of the four neighbours is read only when it lies inside the source; otherwise
            // it counts as 255, so the edges blend toward that value and uncovered areas become
            // 255.
            for (int k = 0; k < P; ++k) {
                const double a =
                    (0 <= x && x < W && 0 <= y && y < H) ? src[iy * S + ix * P + k] : 255;
                const double bb =
                    (0 <= x && x < W && -1 < y && y <= H - 1) ? src[iy1 * S + ix * P + k] : 255;
                const double cc =
                    (-1 < x && x <= W - 1 && 0 <= y && y < H) ? src[iy * S + ix1 * P + k] : 255;
                const double d = (-1 < x && x <= W - 1 && -1 < y && y <= H - 1)
                                     ? src[iy1 * S + ix1 * P + k]
                                     : 255;
                // The +0.5 makes int() round the non-negative weighted sum to the nearest value.
                dst[i * NS + j * P + k] =
                    uint8_t(int(a * (1 - fx) * (1 - fy) + 0.5 + bb * (1 - fx) * fy +
                                cc * fx * (1 - fy) + d * fx * fy));
            }
        }
    }
    return true;
}

bool Cut(const TwDIB* source, TwDIB* target, int left, int top, int right, int bottom) {
    if (target == nullptr) {
        return false;
    }
    const int W = source->Width();
    const int H = source->Height();
    // The new size is the source minus both margins, and the call fails unless something remains.
    const int NW = W - left - right;
    const int NH = H - top - bottom;
    if (NW <= 0 || NH <= 0) {
        return false;
    }
    const int b = source->BitCount();
    if (!target->Create(NW, NH, uint16_t(b))) {
        return false;
    }
    const int P = b / 8;
    for (int k = 0; k < NH; ++k) {
        for (int x = 0; x < NW * P; ++x) {
            // Source rows start at the bottom margin in Row's numbering; top only shortens NH.
            target->Row(k)[x] = source->Row(bottom + k)[left * P + x];
        }
    }
    return true;
}

bool Resize(const TwDIB* source, TwDIB* target, int NW, int NH) {
    if (NH < 1 || source == nullptr || target == nullptr) {
        return false;
    }
    const int W = source->Width();
    const int H = source->Height();
    const double sx = double(NW) / W;
    const double sy = double(NH) / H;
    // An unchanged size becomes a plain copy.
    if (sx == 1.0 && sy == 1.0) {
        return target->CopyFrom(source);
    }
    const int b = source->BitCount();
    if (!target->Create(NW, NH, uint16_t(b))) {
        return false;
    }
    const int P = b / 8;
    for (int i = 0; i < NH; ++i) {
        // No half-pixel offset is used: for H=100 and NH=50, i=3 maps to Y=6 with fy=0, so only
        // row 6 is weighed.
        const double Y = i / sy;
        const int iy = int(Y);
        const double fy = Y - iy;
        // The last row and column pair with themselves, so the +1 neighbour stays inside the
        // image.
        const int iy1 = iy == H - 1 ? H - 1 : iy + 1;
        for (int j = 0; j < NW; ++j) {
            const double X = j / sx;
            const int ix = int(X);
            const double fx = X - ix;
            const int ix1 = ix == W - 1 ? W - 1 : ix + 1;
            for (int k = 0; k < P; ++k) {
                const double a = source->Row(iy)[ix * P + k];
                const double bb = source->Row(iy1)[ix * P + k];
                const double c = source->Row(iy)[ix1 * P + k];
                const double d = source->Row(iy1)[ix1 * P + k];
                target->Row(i)[j * P + k] =
                    uint8_t(int(a * (1 - fx) * (1 - fy) + 0.5 + bb * (1 - fx) * fy +
                                c * fx * (1 - fy) + d * fx * fy));
            }
        }
    }
    return true;
}

// The filter's weights are the tool's own (SmoothTaps); what is written plainly here is the
// arithmetic: down the columns into a whole image of the source's width, then along its
// rows, each sum in integers rounded at the middle and clamped to a byte.
bool ResizeSmooth(const TwDIB* source, TwDIB* target, int NW, int NH) {
    if (source == nullptr || target == nullptr || NW < 1 || NH < 1) {
        return false;
    }
    const int W = source->Width();
    const int H = source->Height();
    const int b = source->BitCount();
    const int P = b / 8;
    // For each output index, count, first and WeightsOf give the source span and its weights,
    // across for columns and down for rows.
    const SmoothTaps across(W, NW);
    const SmoothTaps down(H, NH);
    auto toByte = [](int64_t sum) {
        // The weights carry 14 fraction bits. Adding 8192 and taking the floor rounds the sum, and
        // the minus-one turns C++'s truncation into a floor for negative sums. For example, -10000
        // gives -1, clamped to 0, and 57344 gives 4.
        const int64_t v = (sum + (1 << 13)) / (1 << 14) - ((sum + (1 << 13)) % (1 << 14) < 0);
        return uint8_t(std::clamp<int64_t>(v, 0, 255));
    };
    // The intermediate image has NH rows of W*P bytes, packed without row padding; each value is
    // rounded to a byte before the horizontal pass.
    std::vector<uint8_t> between(size_t(W) * P * NH);
    for (int i = 0; i < NH; ++i) {
        for (int x = 0; x < W * P; ++x) {
            int64_t sum = 0;
            for (int k = 0; k < down.count[size_t(i)]; ++k) {
                sum += int64_t(source->Row(down.first[size_t(i)] + k)[x]) * down.WeightsOf(i)[k];
            }
            between[size_t(i) * W * P + x] = toByte(sum);
        }
    }
    if (!target->Create(NW, NH, uint16_t(b))) {
        return false;
    }
    for (int i = 0; i < NH; ++i) {
        for (int j = 0; j < NW; ++j) {
            for (int c = 0; c < P; ++c) {
                int64_t sum = 0;
                for (int k = 0; k < across.count[size_t(j)]; ++k) {
                    const int x = across.first[size_t(j)] + k;
                    // x*P+c picks channel c of source column x in the packed intermediate row.
                    sum += int64_t(between[size_t(i) * W * P + x * P + c]) * across.WeightsOf(j)[k];
                }
                target->Row(i)[j * P + c] = toByte(sum);
            }
        }
    }
    return true;
}

} // namespace ReferenceTool
