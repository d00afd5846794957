#pragma once

class TwDIB;

// The four operations written plainly, pixel by pixel and byte by byte, exactly as they
// are defined, with no precomputation, no banding and no vectorisation. The fast forms in
// TwTool must equal these byte for byte; the benchmarks measure against them.
namespace ReferenceTool {

bool Flip(const TwDIB* source, TwDIB* target, bool horizontal, bool vertical);
bool Rotate(const TwDIB* source, TwDIB* target, bool clockwise, float angle);
bool Cut(const TwDIB* source, TwDIB* target, int left, int top, int right, int bottom);
bool Resize(const TwDIB* source, TwDIB* target, int newWidth, int newHeight);
bool ResizeSmooth(const TwDIB* source, TwDIB* target, int newWidth, int newHeight);

} // namespace ReferenceTool
