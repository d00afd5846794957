#pragma once

#include <string>
#include <vector>

// The paths of the command line with folders opened: a folder gives the image files directly
// inside it (by their extensions, as the window's list takes them), sorted by name, and with
// `recursive` also those of its subfolders, after its own files, subfolders sorted by name.
// Hidden entries and symbolic links to folders are passed over, so a link loop cannot recurse
// forever. A file found in a folder remembers that folder as its root: exported, it keeps its
// subfolders under the output folder. Anything else, and a folder that gives no image file,
// is passed on as it was given (the latter then fails as a path that is no file).
//
// Threading: no shared state; any thread.
struct BatchInputFile {
    std::string path; // as given, or the folder as given joined with the path inside it
    std::string root; // the folder as given, for a file found in one; else empty
};

std::vector<BatchInputFile> ExpandBatchFolders(const std::vector<std::string>& paths,
                                               bool recursive);
