#pragma once

#include "image/CancelToken.h"

struct ProcessingSettings;
struct Stage;
struct StageCache;
class TwDIB;

// A plan over three stages, not a stage of its own: when a run wants the result alone (a
// batch), rotation, cut and resize are made in one step (TwTool::RotateCutResize) that
// computes only the turned pixels the resize reads. Same bytes as the three stages; the
// turned and cut images are not made (StageCache::turnedAndCutSkipped).
namespace ChainedStep {

// The stage at which the step is taken (the rotation), and whether it makes `stage`'s result.
bool StartsAt(const Stage& stage);
bool Covers(const Stage& stage);
// The last stage whose image the step leaves unmade (the cut): once a run has made that one
// again, the turned and cut images are whole.
bool IsLastSkipped(const Stage& stage);

// Makes the resize's result in cache->resizedImage from `input` (the rotation's input) when
// both the rotation and the resize are enabled. False, with nothing changed but
// resizedImage freed, when the step cannot be taken: the stages then run one by one and
// meet any failure at the stage that has it, with that stage's message.
bool Run(const ProcessingSettings& settings, StageCache* cache, const TwDIB* input,
         CancelToken cancel);

} // namespace ChainedStep
