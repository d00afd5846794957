#pragma once

#include "RunResult.h"
#include "image/FailureReason.h"
#include "image/SaveOptions.h"

#include <string>

struct ProcessRequest;
struct ProcessingSettings;
struct PipelineControl;
class PreviewView;

// Processes one file of a batch from the "File" stage on (90 % of its progress slice) and
// writes the result over the source or into the export folder under the source's name, in
// the source's format (the last 10 %). Done when the file was processed and written;
// otherwise the failed step, whose message has been shown.
//
// Threading: worker thread only. It holds imageLock only while it saves displayImage and
// shows "Export file error : %s" after releasing it.
RunResult ProcessAndExport(const ProcessRequest& request, PreviewView* view);

// How a result is encoded: the one place where settings become the encoders' options.
SaveOptions SaveOptionsFor(const ProcessingSettings& settings);

// Whether a loaded picture of width x height would be saved exactly as its source is: no
// operation changes it, the result goes into the source's own format (by content) and
// every save option is the default. Such a file is copied byte for byte, or left alone
// when the result would replace it. Each option that chooses another format or encoding
// must make this false.
bool WouldSaveAsSource(const ProcessingSettings& settings, const std::string& source,
                       const std::string& output, int width, int height);

// The source path itself when overwriting; otherwise the export folder, exactly one "/",
// and the source's file name (a path without any "/" is a file name as a whole). When the
// settings choose a format whose extensions the name's is not one of, the name takes that
// format's usual extension instead ("photo.png" -> "photo.jpg"), beside the source when
// overwriting (the source then stays).
std::string ExportPathFor(const ProcessingSettings& settings, const std::string& filePath);

// Whether a batch would only encode every source again over itself: overwriting, with no
// operation, in the source's format and as files are written by default. Such a batch loses
// quality for nothing; the window and quillmar-batch refuse it before starting.
bool OnlySavesAgain(const ProcessingSettings& settings);

// What a result's path is made of beyond the source: the folder it was added with (empty
// for a file added on its own) and the name pattern's fields that the source's name does
// not give (its position in the run, the result's size, the capture date).
struct ExportNaming {
    std::string root;
    int position = 1;
    int width = 0;
    int height = 0;
    std::string date;
};

// As above, with the export name pattern applied and, for a file under `naming.root`, its
// folders below that root kept under the export folder. Overwriting ignores both. Empty
// when the pattern leaves no usable name for this source (nothing, "." or "..").
std::string ExportPathFor(const ProcessingSettings& settings, const std::string& filePath,
                          const ExportNaming& naming);

// Makes the folders between the export folder and `output` (a result's planned path), each
// a real folder: an existing entry that is no folder, or a symbolic link, is refused, so no
// result lands outside the export folder. True when there is nothing to make.
bool MakeExportSubfolders(const ProcessingSettings& settings, const std::string& output,
                          FailureReason* reason);

// The three steps of ProcessAndExport, for a batch that runs the steps of different files
// on different threads. Run one after the other they report, show and return exactly what
// ProcessAndExport does; each step that ends the file (fails) has reported the end of
// its slice and shown its message. Running out of memory outside the image steps is the
// file's "Export file error : %s", as in ProcessAndExport.
namespace ExportSteps {

// Reports the start of the file's slice and checks that a result can be written under
// `output` (a result that could not be written is not worth decoding).
RunResult Start(const ProcessRequest& request, const std::string& output);

// Runs the pipeline on the first 90 % of the slice. `control` may hand it a picture
// decoded ahead (see PipelineControl).
RunResult Process(const ProcessRequest& request, PreviewView* view, PipelineControl* control,
                  const std::string& output);

// Writes displayImage of `view` to `output`, then reports the end of the slice. A JPEG
// whose operations are only quarter turns, mirrors and a cut on whole blocks is written
// from the source's coefficients instead, when the settings allow it and the transform is
// perfect (the same picture, without a generation of loss). With
// `viewIsShown` the image lock is held while saving, as the view is the one the window
// paints; a batch's private stage images need no lock.
RunResult Write(const ProcessRequest& request, PreviewView* view, const std::string& output,
                bool viewIsShown);

// The three steps one after the other on the shown view, for a result that goes to `output`
// (a batch's planned target), as a batch of one file at a time runs them.
RunResult All(const ProcessRequest& request, PreviewView* view, const std::string& output);

} // namespace ExportSteps
