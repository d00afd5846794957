#pragma once

#include "image/ImageCodec.h"
#include "settings/ProcessingSettings.h"

// A batch that makes a JPEG at least four times smaller with the smooth resize lets the
// decoder hand over the picture already reduced (see LoadReduction), to no less than twice
// the result's size: below that the decoder's block averaging would start to show, above it
// the filter still sees every detail the result can hold. Only where nothing before the
// resize counts pixels of the full picture (a turn or a cut); a flip does not care.
namespace ReducedLoad {

// What a run with these settings lets the decoder do (nothing, when it may not reduce).
LoadReduction For(const ProcessingSettings& settings);

// The settings for the rest of a run whose picture came reduced: the resize makes exactly
// the size it makes of the full picture.
ProcessingSettings Adjusted(const ProcessingSettings& settings, const LoadReduction& load);

} // namespace ReducedLoad
