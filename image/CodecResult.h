#pragma once

#include "FailureReason.h"

#include <utility>

// What a decoder or an encoder gives back: done, or failed with its reason. A codec's plain
// `false` is its usual no (a damaged file for a decoder, a picture the encoder refused for
// an encoder); running out of memory and a picture beyond a limit are returned as the
// outcomes DecodeLimits makes (DecodeLimits::OutOfMemory(), TooLarge(), Check()), so that
// the loader and the saver can tell the user why.
template <FileFailure PlainNo> class [[nodiscard]] CodecResult : public StepOutcome {
public:
    CodecResult(bool done)
        : StepOutcome(done ? StepOutcome::Done() : StepOutcome::Failed(PlainNo)) {}
    CodecResult(StepOutcome outcome) : StepOutcome(std::move(outcome)) {}
};

using DecodeResult = CodecResult<FileFailure::Damaged>;
using EncodeResult = CodecResult<FileFailure::EncodeFailed>;
