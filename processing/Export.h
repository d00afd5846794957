#pragma once

#include "FilePlan.h"
#include "ResultNames.h"
#include "RunResult.h"
#include "SaveDecisions.h"
#include "image/FailureReason.h"

#include <string>

struct ProcessRequest;
struct ProcessingSettings;
struct PipelineControl;
class PreviewView;

// The writer: carries out the plan of one file (FilePlan.h) and decides nothing of its own.
// Where the result goes, what it may replace, whether it is rearranged, encoded, copied or
// left alone, its JPEG quality and whether what it replaces goes to the Trash all come from
// the plan. The target is compared with the plan once more just before it is replaced; what
// it replaces goes to the Trash by a hard link made just before the rename (SafeFileWriter.h),
// so a signal or a crash leaves every original in its place or replaced by its complete
// result, never missing.

// Processes one file on its own from the "File" stage on (90 % of its progress slice) and
// writes the result (the last 10 %), as a run of this one file is planned. Done when the
// file was processed and written; otherwise the failed step, which has been reported to the
// request's failure report as it failed.
//
// Threading: worker thread only. It holds imageLock only while it saves displayImage and
// reports "Export file error : %s" after releasing it.
RunResult ProcessAndExport(const ProcessRequest& request, PreviewView* view);

// Makes the folders between the export folder and `output` (a result's planned path), each
// a real folder: an existing entry that is no folder, or a symbolic link, is refused, so no
// result lands outside the export folder. True when there is nothing to make.
bool MakeExportSubfolders(const ProcessingSettings& settings, const std::string& output,
                          FailureReason* reason);

// The three steps of ProcessAndExport, for a batch that runs the steps of different files
// on different threads. Run one after the other they report and return exactly what
// ProcessAndExport does; each step that ends the file (fails) has reported its failure,
// whose message names the plan's target, and the end of its slice. Running out of memory
// outside the image steps is the file's "Export file error : %s", as in ProcessAndExport.
// A refused plan is not for these steps: its refusal is reported in its place (BatchEngine).
namespace ExportSteps {

// Reports the start of the file's slice and checks that a result can be written under the
// plan's name (a result that could not be written is not worth decoding).
RunResult Start(const ProcessRequest& request, const PlannedFile& plan);

// Runs the pipeline on the first 90 % of the slice. `control` may hand it a picture
// decoded ahead (see PipelineControl).
RunResult Process(const ProcessRequest& request, PreviewView* view, PipelineControl* control,
                  const PlannedFile& plan);

// Carries out the plan's route with displayImage of `view`, then reports the end of the
// slice. A lossless route whose transform turns out not to give the pipeline's size takes
// the ordinary one. With `viewIsShown` the image lock is held while saving, as the view is
// the one the window paints; a batch's private stage images need no lock.
RunResult Write(const ProcessRequest& request, PreviewView* view, const PlannedFile& plan,
                bool viewIsShown);

// The three steps one after the other on the shown view, as a batch of one file at a time
// runs them.
RunResult All(const ProcessRequest& request, PreviewView* view, const PlannedFile& plan);

} // namespace ExportSteps
