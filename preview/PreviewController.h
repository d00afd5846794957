#pragma once

#include <string>

class FrameServices;
class InteractivePreview;
struct ProcessingSettings;

// The one way the user interface asks for a new preview: after a changed setting (from
// that setting's stage), when a file is opened from the list or the display mode changes
// ("File" with the file), and to empty the preview ("File" with "NULL"). Requests that
// cannot change what is shown are dropped. A changed setting starts a refresh in the
// background and returns at once, so the user can go on typing (the view follows when the
// refresh is done). The clear request abandons any refresh, empties the images, sets
// currentFile to "NULL" and paints the empty preview. A file runs the pipeline through
// the frame's progress dialog and returns when the preview is up to date, re-fitted or
// re-zoomed.
//
// Threading: user-interface thread only.
void RequestPreview(InteractivePreview* view, const std::string& stageName,
                    const std::string& filePath);

// Fills the frame's progress dialog for a batch and runs it (the two batch commands).
void RunBatchRequest(FrameServices* frame, int requestMode);

// The settings the view's frame holds now (for a refresh's own copy).
const ProcessingSettings* CurrentSettings(FrameServices* frame);
