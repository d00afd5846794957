#pragma once

struct ProcessRequest;
class PreviewView;

// Turns one image into its processed form: load, flip, rotate, cut, resize, each stage
// writing its own image of the view's stage cache, then publishes the result in
// displayImage. It restarts from the request's stage and takes earlier results from the
// cache. Returns 1 when displayImage holds the new result, 0 when a step failed (the
// failure has then been shown to the user).
//
// Threading: runs on the worker thread and holds imageLock for the whole run; it releases
// the lock before it shows any message.
int RunPipeline(const ProcessRequest& request, PreviewView* view);
