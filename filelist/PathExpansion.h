#pragma once

#include <QString>
#include <QStringList>

// Turns the paths a user hands over at once (command-line arguments, files and folders
// dropped from a file manager) into the image files to queue, in order. A file is taken
// when its name has one of the list's image extensions; a folder gives the image files
// directly inside it, sorted by name, and with `recursive` also those of its subfolders
// (after the folder's own files, subfolders sorted by name, hidden ones and symbolic
// links to folders skipped, so a link loop cannot recurse forever). The folder that receives
// the results (`resultsFolder`, when given) is never entered from above: a second run would
// take its own earlier results for photos. Relative paths are
// taken from the working folder; every result is absolute and clean, the form the file
// chooser gives, so that the list's duplicate test sees the same file as the same text.
//
// Threading: no shared state; any thread.
struct PathExpansion {
    QStringList files; // image files to queue, in order, each once
    // For each of `files`, the folder given that it was found in (its subfolders are kept
    // when it is exported), or empty for a file given itself.
    QStringList roots;
    QStringList missing;              // neither a file nor a folder
    QStringList notImages;            // files without an image extension
    QStringList foldersWithoutImages; // folders that gave no image file
    // Met on the way down and passed over, each told to the user: the results folder, the
    // folders that could not be read, the symbolic links to folders (not followed).
    QStringList resultsFoldersSkipped;
    QStringList unreadableFolders;
    QStringList linksNotFollowed;
};

PathExpansion ExpandPaths(const QStringList& paths, bool recursive,
                          const QString& resultsFolder = QString());

// One line for the user about what was skipped, empty when nothing was.
QString SkippedSummary(const PathExpansion& expansion);
