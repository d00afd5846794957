#pragma once

#include <vector>

// Where the preview puts an image of a given size and which of its pixels each screen pixel
// shows. The view paints through it, and the preview's sampler computes exactly these
// pixels of a result before the whole result exists, so both give the same screen.
//
// Pure arithmetic; any thread.
namespace ViewMapping {

// What the placement depends on.
struct Params {
    int imageWidth = 0;
    int imageHeight = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    double zoom = 1;
    int scrollX = 0;
    int scrollY = 0;

    bool operator==(const Params&) const = default;
};

// Products and quotients with the zoom factor truncate toward zero; a fit factor of 0 or
// below (a client of 30 pixels or less) makes them infinite or meaningless, so they are
// kept in a range where the drawing arithmetic cannot overflow.
int Truncate(double value);

// The zoom factor that fits an image into the client with a 30-pixel margin; 0 for an empty
// image. Rounded to a 32-bit float, as zoom factors are stored.
float FitFactor(int imageWidth, int imageHeight, int clientWidth, int clientHeight);

struct Layout {
    int zoomedWidth = 0;
    int zoomedHeight = 0;
    int offsetX = 0;
    int offsetY = 0;
    // The picture's area in the client: left, top, width, height.
    int targetLeft = 0;
    int targetTop = 0;
    int targetWidth = 0;
    int targetHeight = 0;
    // The source rectangle: columns [sourceLeft, sourceRight), storage rows (bottom row
    // first) [sourceTop, sourceBottom), sourceTop being the picture's lower edge.
    int sourceLeft = 0;
    int sourceRight = 0;
    int sourceTop = 0;
    int sourceBottom = 0;
};

Layout ComputeLayout(const Params& p);

// The same placement counted in device pixels, for a screen with `ratio` device pixels per
// pixel: the picture covers the same area of the screen, and each of its pixels is picked
// for a device pixel of its own. A ratio of 1 changes nothing.
Params OnDevicePixels(const Params& p, double ratio);

// The image pixel of every screen pixel of the target area, nearest neighbour at the pixel
// centres: `columns[x]` for the target's column x (left to right), `rows[y]` the storage row
// for the target's row y (top to bottom on screen). Empty when nothing is drawn.
struct Samples {
    Layout layout;
    std::vector<int> columns;
    std::vector<int> rows;
    bool Drawn() const { return !columns.empty() && !rows.empty(); }
};

Samples Map(const Params& p);

// The image pixels under every screen pixel of the target area, for drawing a zoomed-out
// picture by averaging: screen column x covers image columns [columnBegin[x], columnEnd[x]),
// screen row y (top to bottom) storage rows [rowBegin[y], rowEnd[y]). Neighbouring spans
// meet without gap or overlap, and none is empty. Empty when nothing is drawn.
struct Spans {
    Layout layout;
    std::vector<int> columnBegin, columnEnd;
    std::vector<int> rowBegin, rowEnd;
    bool Drawn() const { return !columnBegin.empty() && !rowBegin.empty(); }
};

Spans Areas(const Params& p);

} // namespace ViewMapping
