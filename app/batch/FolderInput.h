#pragma once

#include <string>
#include <utility>
#include <vector>

// The paths of the command line with folders opened: a folder gives the image files directly
// inside it (by their extensions, as the window's list takes them), sorted by name, and with
// `recursive` also those of its subfolders, after its own files, subfolders sorted by name.
// Hidden entries are passed over. A symbolic link to a folder is not followed (a link loop
// could recurse forever), nor is the folder that receives the results (`skipFolder`, when
// given): a second run would read its own earlier results back as photos. A file found in a
// folder remembers that folder as its root: exported, it keeps its subfolders under the
// output folder. Anything else, and a folder that gives no image file, is passed on as it
// was given (the latter then fails as a path that is no file).
//
// Threading: no shared state; any thread.
struct BatchInputFile {
    std::string path; // as given, or the folder as given joined with the path inside it
    std::string root; // the folder as given, for a file found in one; else empty
};

struct FolderExpansion {
    std::vector<BatchInputFile> files;
    // Subfolders met on the way that could not be read (with the system's reason), and
    // links to folders that were not followed: each is told on standard error.
    std::vector<std::pair<std::string, std::string>> unreadable;
    std::vector<std::string> linksNotFollowed;
};

FolderExpansion ExpandBatchFolders(const std::vector<std::string>& paths, bool recursive,
                                   const std::string& skipFolder = {});
