#pragma once

#include <string>

class InteractivePreview;

// The one way the user interface asks for a new preview: after a changed setting (from
// that setting's stage), when a file is opened from the list or the display mode changes
// ("File" with the file), and to empty the preview ("File" with "NULL"). Requests that
// cannot change what is shown are dropped; the clear request needs no worker; everything
// else runs the pipeline through the frame's progress dialog, and returns when the preview
// is up to date, re-fitted or re-zoomed.
//
// Threading: user-interface thread only.
void RequestPreview(InteractivePreview* view, const std::string& stageName,
                    const std::string& filePath);

// Fills the frame's progress dialog for a batch and runs it (the two batch commands).
void RunBatchRequest(int requestMode);
