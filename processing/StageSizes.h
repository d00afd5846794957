#pragma once

struct ProcessingSettings;

// The sizes the cut and resize stages derive from the settings and their input's size. The
// pipeline and the preview's sampler both use them, so a sampled preview has exactly the
// size of the full result.
namespace StageSizes {

struct Margins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

bool CutEnabled(const ProcessingSettings& settings);
bool ResizeEnabled(const ProcessingSettings& settings);

// The four margins in pixels for an input of width x height. False when a margin cannot be
// represented (only settings the form would refuse get there).
bool CutMargins(const ProcessingSettings& settings, int width, int height, Margins* margins);

// The margins as CutMargins gives them, when they leave a picture: none negative and some of
// the input left in both directions. The cut's own rule, which every path that cuts follows.
bool CutLeavesPicture(const ProcessingSettings& settings, int width, int height, Margins* margins);

// The new size for an input of width x height. False when it is not a number or outside
// 1..20000 (a follower of an empty input divides by zero).
bool ResizeTarget(const ProcessingSettings& settings, int width, int height, int* newWidth,
                  int* newHeight);

} // namespace StageSizes
