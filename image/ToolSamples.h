#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TwDIB;

// The geometric operations evaluated at chosen pixels of their result instead of over the
// whole image: the same arithmetic as TwTool, pixel by pixel, so every byte equals the byte
// that TwTool would write at that position. Chained, they give a few pixels of a processed
// image (what the preview shows of it) without computing the rest. 24-bit images only.
//
// Threading: a source is immutable once built; Row() may be called from several threads at
// once as long as the images it reads stay unchanged.
namespace ToolSamples {

class Source {
public:
    virtual ~Source() = default;
    int Width() const { return width; }
    int Height() const { return height; }
    // Writes the blue, green and red bytes of pixels (columns[k], row) to out[3k..3k+2];
    // `row` counts storage rows (bottom row first). Every column and the row are inside
    // the image.
    virtual void Row(int row, const int* columns, int count, uint8_t* out) const = 0;

protected:
    int width = 0;
    int height = 0;
};

// A whole image, mirrored left to right and/or top to bottom on the fly (the flip).
std::unique_ptr<Source> Image(const TwDIB* image, bool mirrorHorizontal, bool mirrorVertical);

// The rotation of an image (mirrored as above), as TwTool::Rotate; null when the turned
// size is empty.
std::unique_ptr<Source> Rotate(const TwDIB* image, bool mirrorHorizontal, bool mirrorVertical,
                               bool clockwise, float angle);

// Margins removed, as TwTool::Cut; null when nothing is left.
std::unique_ptr<Source> Cut(std::unique_ptr<Source> input, int left, int top, int right,
                            int bottom);

// Bilinear scaling, as TwTool::Resize; null for sizes below 1.
std::unique_ptr<Source> Resize(std::unique_ptr<Source> input, int newWidth, int newHeight);

// Filtered scaling, as TwTool::ResizeSmooth; null for sizes below 1.
std::unique_ptr<Source> ResizeSmooth(std::unique_ptr<Source> input, int newWidth, int newHeight);

} // namespace ToolSamples
