#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writes a file so that the file that was there before is never damaged: the bytes go to
// a temporary file in the target's folder, which is flushed to disk and then renamed over
// the target. On any failure the temporary file is removed and the old file stays exactly
// as it was. A replaced file keeps its permission bits (and, for root, its owner); when the
// path is a symbolic link, the file it points to is replaced and the link stays.
//
// A target that exists but has no owner write permission counts as read-only and is not
// replaced, even for root, as a read-only file would not be on other systems.
//
// Threading: reentrant; each call works on its own temporary file.
bool WriteFileAtomically(const std::string& path, const uint8_t* data, size_t size);

// Removes any temporary file that a write in progress has created. Async-signal-safe, so a
// signal handler that ends the program at once can call it before _exit().
void RemovePendingTemporaryFiles();
