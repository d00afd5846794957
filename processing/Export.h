#pragma once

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

// The source path itself when overwriting; otherwise the export folder, exactly one "/",
// and the source's file name (a path without any "/" is a file name as a whole).
std::string ExportPathFor(const ProcessingSettings& settings, const std::string& filePath);
