#pragma once

#include "image/FailureReason.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ProcessingSettings;

// Where each item of a run writes, decided for the whole run before its first file, so that
// one run never writes two results into the same file and never writes a result over a
// file that another item of the run reads. Overwriting is the default: whatever a run
// replaced by mistake would be gone for good.
//
// Files are compared as the system resolves their paths, never as text: an existing file
// by its device and inode (so a symbolic link, a hard link, "./a.png" and "a.png" are the
// same file), a file still to be made by the real path of its folder (symbolic links and
// ".." followed as the system follows them) and its name.
//
// The rule, in list order: an item whose target is the source of another item of the run
// is refused, unless that source is its own (overwriting a file with its own result is
// what the run is for); otherwise the first item to claim a target writes it and every
// later item with the same target is refused. Every item's source counts, also a refused
// one's, so a refusal never depends on another refusal. A refused item is a failed save:
// its export message, "Error", and nothing of what was there is touched.
//
// Threading: pure functions of the file system's state at the time of the call; any thread.

struct BatchTarget {
    std::string outputPath; // as ExportPathFor() builds it: the text the message names
    bool refused = false;
    FailureReason reason; // why, when refused (FileFailure::TargetInUse)
};

// One entry per source, in the same order.
std::vector<BatchTarget> PlanBatchTargets(const std::vector<std::string>& sources,
                                          const ProcessingSettings& settings);

// The same for files of which some were added with their folder: `roots[i]` is that folder
// for sources[i] (empty, or a missing entry, for a file added on its own), whose subfolders
// the result keeps under the export folder. The export name pattern is applied with each
// file's position in the run; when it names the result's size or the capture date, each
// file is read for them here (a JPEG only as far as its reduced form, 1/8 of its size), and
// the size is what the stages' own size rules give for it. A file that cannot be read
// for them claims no target: its load fails at its turn. A source whose pattern leaves no
// name is refused.
std::vector<BatchTarget> PlanBatchTargets(const std::vector<std::string>& sources,
                                          const std::vector<std::string>& roots,
                                          const ProcessingSettings& settings);

// The capture date (YYYY-MM-DD) that an EXIF block (TIFF-structured, byte order mark first)
// gives in DateTimeOriginal; empty when it has none or the block is damaged.
std::string ExifCaptureDate(const uint8_t* exif, size_t size);

// For the command line, which skips a file given twice as the window's list does: for each
// path, the index of the earlier path that names the same file, or -1 when it is the first.
std::vector<int> EarlierSameFile(const std::vector<std::string>& paths);

// What identifies the file a path leads to: its device and inode when it exists, else the
// real path of its folder (after the links of the name itself are followed) and its name.
std::string ResolvedFileKey(const std::string& path);

// The path made absolute against the working folder, with "." and empty parts dropped;
// ".." stays, since which folder it leads to depends on the symbolic links before it.
std::string AbsolutePathAsGiven(const std::string& path);
