#pragma once

#include "FailureReason.h"

#include <string>

struct ProcessRequest;
struct ProcessingSettings;
class PreviewView;

// Processes one file of a batch from the "File" stage on (90 % of its progress slice) and
// writes the result over the source or into the export folder under the source's name, in
// the source's format (the last 10 %). Returns 1 when the file was processed and written.
//
// Threading: worker thread only. It holds imageLock only while it saves displayImage and
// shows "Export file error : %s" after releasing it.
int ProcessAndExport(const ProcessRequest& request, PreviewView* view);

// An item that the run may not write (see BatchTargets.h): fails as a failed save does, with
// "Export file error : %s" naming `outputPath` and the reason as its details, touching no
// file. Reports the item's whole progress slice. Returns 0.
int RefuseExport(const ProcessRequest& request, const std::string& outputPath,
                 const FailureReason& reason);

// The source path itself when overwriting; otherwise the export folder, exactly one "/",
// and the source's file name (a path without any "/" is a file name as a whole).
std::string ExportPathFor(const ProcessingSettings& settings, const std::string& filePath);
