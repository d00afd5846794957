/*
 * Lets the decoder deliver a reduced picture only when smooth resize is on and no turn or cut is
 * enabled; Adjusted then pins the resize to the target computed from the full size, so the reduced
 * picture resizes to that same size.
 */
#include "ReducedLoad.h"

#include "StageSizes.h"

namespace ReducedLoad {

LoadReduction For(const ProcessingSettings& settings) {
    LoadReduction load;
    if (!settings.resizeSmooth || !StageSizes::ResizeEnabled(settings) || settings.rotateEnabled ||
        StageSizes::CutEnabled(settings)) {
        return load;
    }
    load.smallestWanted = [settings](int fullWidth, int fullHeight, int* leastWidth,
                                     int* leastHeight) {
        int width = 0;
        int height = 0;
        if (!StageSizes::ResizeTarget(settings, fullWidth, fullHeight, &width, &height)) {
            return false;
        }
        *leastWidth = 2 * width;
        *leastHeight = 2 * height;
        return true;
    };
    return load;
}

ProcessingSettings Adjusted(const ProcessingSettings& settings, const LoadReduction& load) {
    ProcessingSettings adjusted = settings;
    int width = 0;
    int height = 0;
    // Uses load.fullWidth and load.fullHeight, the full picture's size, not the reduced one.
    if (StageSizes::ResizeTarget(settings, load.fullWidth, load.fullHeight, &width, &height)) {
        adjusted.resizeWidthEnabled = 1;
        adjusted.resizeHeightEnabled = 1;
        adjusted.resizeWidthByPixel = 1;
        adjusted.resizeHeightByPixel = 1;
        adjusted.resizeWidthValue = width;
        adjusted.resizeHeightValue = height;
    }
    return adjusted;
}

} // namespace ReducedLoad
