#pragma once

#include "FilePlan.h"
#include "RunResult.h"
#include "image/ImageCodec.h"

struct ProcessRequest;
struct PipelineControl;
class PreviewView;

// A batch's file whose plan rearranges a JPEG's blocks (FileRoute::Lossless) is written from
// the file itself (SaveJpegLosslesslyUnseen): its decoded picture is of no use to the result.
// Decoding and turning a 12 MP photo costs more than the transform itself, so the batch
// makes only what is seen of such a file: where a window shows each result, a picture
// decoded at 1/8 of each side, turned and cut as the result is; where no one looks (the
// command line), nothing at all.
namespace LosslessPreview {

// What the loader is asked for when the picture is seen: 1/8 of each side, the smallest
// reduction the JPEG decoder makes.
LoadReduction Reduction();

// The "File" stage and the operations for such a file, in place of the pipeline: the same
// progress reports and the same "Load file error : %1" when a seen file cannot be loaded.
// Seen: originalImage holds the reduced upright picture (originalReduced, so a later run
// loads the file again) and displayImage the reduced result; unseen: the view holds no
// picture. Either way the view's `resultFromSource` is set for the writer. A picture the
// batch read ahead comes in `control->preloaded` (loaded with Reduction()).
//
// Threading: as RunPipeline; with control->holdLockForRun, imageLock is held only while the
// shown images change, never while a failure is reported.
RunResult Run(const ProcessRequest& request, PreviewView* view, PipelineControl* control,
              const PlannedFile& plan);

} // namespace LosslessPreview
