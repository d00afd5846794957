#pragma once

#include <cstdint>
#include <vector>

struct SmoothTaps;

// One result row of the smooth resize, for TwTool::ResizeSmooth and for the preview's
// per-pixel form, which must give the same bytes.
namespace SmoothResize {

// Rows of a source, fetched by storage index; each is `width` pixels of `bytes` bytes with
// at least 16 readable bytes after the last pixel (a TwDIB's rows have them).
struct SourceRows {
    int width;
    int bytes;
    const void* context;
    const uint8_t* (*row)(const void* context, int index);
};

// Writes result row i (columns.resultSize pixels) to `out`. `scratch` is the caller's
// buffer for the row between the two passes, reused from row to row.
void ResultRow(const SourceRows& source, const SmoothTaps& columns, const SmoothTaps& rows, int i,
               std::vector<uint8_t>* scratch, uint8_t* out);

} // namespace SmoothResize
