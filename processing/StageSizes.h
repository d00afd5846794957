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

// The new size for an input of width x height, by the sizing mode and "only shrink" (a
// picture kept at its size has its own size here). False when it is not a number or outside
// 1..20000 (a follower of an empty input divides by zero). In the modes that keep the ratio
// the side that follows is rounded to the nearest pixel (never below 1); width and height by
// their own values truncate, as they always have. The one rule for the pipeline,
// the preview's sampler, the chained step and the reduced load.
bool ResizeTarget(const ProcessingSettings& settings, int width, int height, int* newWidth,
                  int* newHeight);

// Whether the resize changes an input of width x height at all. It does not when it is off,
// or when its target is the input's own size in a mode that keeps the ratio or with "only
// shrink"; the stage then passes its input on as it is. Width and height by their own
// values resample even to the same size, as they always have (their bytes stay the same).
bool ResizeChangesPicture(const ProcessingSettings& settings, int width, int height);

} // namespace StageSizes
