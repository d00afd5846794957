#pragma once

#include <mutex>

// The one process-wide recursive lock of the stage images and the current file. The
// worker holds it for a whole pipeline run and while it saves a result; the user-interface
// thread takes it to paint and to read the displayed image's size. Nobody shows a message
// or waits for the user while holding it. Take it with std::lock_guard / std::unique_lock
// so that every taking is released on every path.
extern std::recursive_mutex imageLock;
