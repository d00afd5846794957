#pragma once

#include <mutex>

// The one process-wide recursive lock of what the window shows: the view's displayImage and
// currentFile. The user-interface thread takes it to paint and to read the shown image's
// size; whoever changes them holds it meanwhile. A batch's run holds it from the start of
// a file's pipeline to its end and while it saves the shown view's result; a live preview
// run only while it changes displayImage or currentFile (the other stage images belong to
// the one run at work, see StageCache.h). Nobody shows a message or waits for the user
// while holding it. Take it with std::lock_guard / std::unique_lock so that every taking
// is released on every path.
extern std::recursive_mutex imageLock;
