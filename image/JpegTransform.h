#pragma once

#include "SaveOptions.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// What a JPEG can have done to it without decoding: its blocks of DCT coefficients turned by
// quarter turns, mirrored and cut out on whole blocks (libjpeg-turbo's transform), and what
// its quantisation tables say of the quality it was saved at.
//
// Threading: reentrant; no state between calls.

// The eight ways to lay a picture on a side or mirror it. Clockwise is as seen on screen.
enum class JpegTurn {
    None,
    MirrorLeftRight,
    MirrorTopBottom,
    Transpose,  // mirrored along the diagonal from the top left
    Transverse, // mirrored along the diagonal from the top right
    Clockwise90,
    Turn180,
    Clockwise270,
};

// `first`, then `then`: one turn that does both.
JpegTurn ComposeTurns(JpegTurn first, JpegTurn then);
// The turn that makes a picture stored with this EXIF orientation (1 to 8) upright.
JpegTurn TurnForOrientation(int orientation);
// Whether the turn lays the picture on its side (width and height change places).
bool TurnSwapsSides(JpegTurn turn);

// The part of the turned picture that is kept: a cut.
struct JpegKeep {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Gives the part to keep of a turned picture of width x height; false when none is left.
using JpegCut = std::function<bool(int width, int height, JpegKeep* keep)>;

// Turns the JPEG `data` by `turn` and keeps the part `cut` names (no cut when empty), on
// the coefficients alone. Only a perfect transform is done: none when an edge block that is
// only partly inside the picture would have to be dropped or moved inside it, and none when
// the cut's edges do not fall on the turned picture's whole blocks (or on its own edges).
// The result carries no metadata of the source. False when it cannot be done so; `out` is
// then empty.
bool TransformJpeg(const uint8_t* data, size_t size, JpegTurn turn, const JpegCut& cut,
                   std::vector<uint8_t>* out, int* width, int* height);

// Whether TransformJpeg would transform the JPEG `data` so, judged from its header alone:
// the same rules, without reading a coefficient. `width` and `height` get the result's size.
bool TransformJpegPossible(const uint8_t* data, size_t size, JpegTurn turn, const JpegCut& cut,
                           int* width, int* height);

// The colour resolution of the JPEG `data` by its header, when the encoder can write it
// (4:4:4, 4:2:2, 4:2:0, 4:4:0); false for anything else (grey, 4:1:1, not a JPEG).
bool ReadJpegSubsampling(const uint8_t* data, size_t size, JpegSubsampling* subsampling);

// The quality (1 to 100) that the standard IJG tables, scaled as libjpeg scales them, come
// nearest to the file's quantisation tables at, by the sum of each table's entries (the
// measure ImageMagick uses). 0 when the data is not a JPEG whose tables can be read.
int EstimateJpegQuality(const uint8_t* data, size_t size);
