#pragma once

#include "CancelToken.h"

class TwDIB;

// The four geometric operations. Each reads one image and writes another, which it first
// recreates with TwDIB::Create (releasing what the target held); none works in place, so
// source and target must be different images. Pixels are whole bytes: bitCount / 8 bytes
// each, every byte computed separately. Results are defined to the last rounding step and
// are the same bytes on every build, whatever the number of threads.
//
// Threading: the operations keep no state and may be called from any thread; large
// images are split into bands of rows that the shared row pool runs on all cores. Each
// takes a CancelToken last: once it is set the operation stops between bands and returns
// false with a half-written target, which is not a result.
class TwTool {
public:
    // Mirrors left to right and/or top to bottom; neither gives a copy.
    static bool Flip(const TwDIB* source, TwDIB* target, bool horizontal, bool vertical,
                     CancelToken cancel = {});

    // Turns by any angle in degrees into an image just large enough for the turned picture,
    // by inverse mapping with bilinear sampling; uncovered area is white.
    static bool Rotate(const TwDIB* source, TwDIB* target, bool clockwise, float angle,
                       CancelToken cancel = {});
    // The size Rotate gives a picture of this size, so that a caller can see what the
    // result will need before anything is allocated.
    static void RotatedSize(int width, int height, bool clockwise, float angle, int* newWidth,
                            int* newHeight);

    // Removes margins (pixels) at the four edges of the picture as seen on screen.
    static bool Cut(const TwDIB* source, TwDIB* target, int left, int top, int right, int bottom,
                    CancelToken cancel = {});

    // Scales to a new width and height by bilinear interpolation of scaled pixel indices.
    static bool Resize(const TwDIB* source, TwDIB* target, int newWidth, int newHeight,
                       CancelToken cancel = {});

    // Scales to a new width and height with a filter: every source pixel under a result
    // pixel counts (Lanczos-3 widened by the reduction), so fine detail is averaged instead
    // of folding back as false patterns; enlarging uses a gentle cubic. Bytes stay within
    // 0..255 and a flat picture stays flat.
    static bool ResizeSmooth(const TwDIB* source, TwDIB* target, int newWidth, int newHeight,
                             CancelToken cancel = {});

    // Rotate, then Cut with these margins, then Resize to newWidth x newHeight: the bytes of
    // the three steps, without the two images between them. Only the turned pixels that
    // the resize reads are computed (a quarter of them at 50 %), each exactly as Rotate
    // computes it. 24-bit pictures only: false, with the target empty, for any other depth
    // and for whatever one of the three steps would refuse, so that a caller can run the
    // steps one by one to learn which of them fails.
    static bool RotateCutResize(const TwDIB* source, TwDIB* target, bool clockwise, float angle,
                                int left, int top, int right, int bottom, int newWidth,
                                int newHeight, CancelToken cancel = {});
};
