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
    bool linked = false;     // a hard link: the file is still under its own name too
};

// Moves `path` into its Trash. On failure nothing has changed (no file moved, no info file
// left) and `error` says why, in a sentence for people. A symbolic link is moved as the link.
bool MoveToTrash(const std::string& path, Moved* moved, std::string* error);

// Puts `path` into its Trash by a hard link (its info file written first), so the file is in
// the Trash and still under its own name: what replaces it next can never leave it in
// neither place. On a filesystem without hard links the file is moved as MoveToTrash does
// (`moved->linked` false). On failure nothing has changed.
bool LinkIntoTrash(const std::string& path, Moved* moved, std::string* error);

// Takes back what MoveToTrash or LinkIntoTrash did (what was to replace the file failed):
// the link and its info file removed, or the moved file put back under `originalPath`.
void Forget(const Moved& moved, const std::string& originalPath);

// Puts a file moved by MoveToTrash back under `originalPath` and removes its info file (a
// write that was to replace it failed). False when `originalPath` is taken meanwhile.
bool Restore(const Moved& moved, const std::string& originalPath);

// The home Trash folder: $XDG_DATA_HOME/Trash, or $HOME/.local/share/Trash.
std::string HomeTrash();

// "Path=" text: every byte outside the unreserved set and "/" as %XX.
std::string UrlEncodePath(const std::string& path);

} // namespace Trash
