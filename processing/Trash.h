#pragma once

#include <string>

// Moves a file into the user's Trash the way the freedesktop.org Trash is laid out, so that
// the desktop's Trash can show it and put it back: the file goes into the Trash's `files/`
// under a name of its own, and `info/NAME.trashinfo` records where it came from
// ("Path=", the absolute path, URL-encoded) and when ("DeletionDate=", local time).
//
// Which Trash: the home Trash ($XDG_DATA_HOME/Trash, by default ~/.local/share/Trash) when
// the file is on the same filesystem; otherwise the `.Trash-UID` folder at the top of the
// file's own filesystem (made, mode 0700, when missing). A file is only ever renamed, never
// copied: a Trash that would need a copy is no Trash for it, and the move fails.
//
// Threading: reentrant; two moves of the same name at once each get a name of their own
// (the info file is made with O_EXCL before the file is moved).
namespace Trash {

struct Moved {
    std::string trashedFile; // the file's path inside the Trash (files/NAME)
    std::string infoFile;    // its info/NAME.trashinfo
};

// Moves `path` into its Trash. On failure nothing has changed (no file moved, no info file
// left) and `error` says why, in a sentence for people.
bool MoveToTrash(const std::string& path, Moved* moved, std::string* error);

// Puts a file moved by MoveToTrash back under `originalPath` and removes its info file (a
// write that was to replace it failed). False when `originalPath` is taken meanwhile.
bool Restore(const Moved& moved, const std::string& originalPath);

// The home Trash folder: $XDG_DATA_HOME/Trash, or $HOME/.local/share/Trash.
std::string HomeTrash();

// "Path=" text: every byte outside the unreserved set and "/" as %XX.
std::string UrlEncodePath(const std::string& path);

} // namespace Trash
