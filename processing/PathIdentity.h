#pragma once

#include <string>
#include <vector>

// Which file a path names, as the system resolves it, never as text: an existing file by
// its device and inode (so a symbolic link, a hard link, "./a.png" and "a.png" are the same
// file), a file still to be made by the real path of its folder (symbolic links and ".."
// followed as the system follows them) and its name. The planner (FilePlan.h) and the
// command line's list of files compare paths with these.
//
// Threading: pure functions of the file system's state at the time of the call; any thread.

// For the command line, which skips a file given twice as the window's list does: for each
// path, the index of the earlier path that names the same file, or -1 when it is the first.
std::vector<int> EarlierSameFile(const std::vector<std::string>& paths);

// What identifies the file a path leads to: its device and inode when it exists, else the
// real path of its folder (after the links of the name itself are followed) and its name.
std::string ResolvedFileKey(const std::string& path);

// The real path of `path` (every link followed), or empty when it cannot be resolved.
std::string RealPathOf(const std::string& path);

// The path made absolute against the working folder, with "." and empty parts dropped;
// ".." stays, since which folder it leads to depends on the symbolic links before it.
std::string AbsolutePathAsGiven(const std::string& path);
