/*
 * Resolves each given path to an absolute form, then sorts it into a folder, a missing path, a
 * non-image file or an image file. Folders are walked by AddFolder, which collects the folder's
 * image files and then, when recursive, goes depth-first into its subfolders. Links, the results
 * folder (recognised by device and inode) and unreadable folders are noted on the way instead of
 * being entered. Files found and the root each came from are kept in two parallel lists, and only
 * the first occurrence of each path text is kept. SkippedSummary turns the noted lists into one
 * line for the user.
 */
#include "PathExpansion.h"

#include "ImageFileTypes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// The absolute path of the file the system opens for `path`. Cleaning ".." away as text
// would name another file when the part before it is a symbolic link to a folder elsewhere
// ("lk/other/sublink/../photo.png" is lk/real/photo.png when sublink leads to lk/real/deep),
// so a path with ".." takes the real path of its folder instead; others are cleaned.
QString AbsoluteAsOpened(const QString& path) {
    // A relative path is joined to the working folder as text: "a/b.png" run from /home/u gives
    // "/home/u/a/b.png".
    const QString absolute =
        QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    // Splitting on '/' tests whole components, so names like "a..b.png" stay on the text-cleaning
    // path; only a component that is exactly ".." goes the slower way.
    if (!absolute.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
        return QDir::cleanPath(absolute);
    }
    // Only the folder part is resolved and the last component is kept as written, so a final name
    // that is itself a link stays a link instead of becoming its target.
    const qsizetype slash = absolute.lastIndexOf(QLatin1Char('/'));
    const QString name = absolute.mid(slash + 1);
    if (!name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..")) {
        const QString folder = QFileInfo(absolute.left(slash)).canonicalFilePath();
        if (!folder.isEmpty()) {
            // A folder that resolves to "/" would otherwise give "//photo.png"; "/x/lk/../p.png"
            // with lk a plain folder gives "/x/p.png".
            return (folder == QStringLiteral("/") ? QString() : folder) + QLatin1Char('/') + name;
        }
    }
    // Reached for a trailing slash, a final "." or "..", or a folder that does not exist
    // (canonicalFilePath is then empty); a path that does not exist at all is cleaned as text and
    // later reported missing.
    const QString whole = QFileInfo(absolute).canonicalFilePath();
    return whole.isEmpty() ? QDir::cleanPath(absolute) : whole;
}

// A folder by its device and inode, so that the results folder is recognised however it
// was written ("out", "./out", a path through a link the user chose).
struct FolderId {
    // Stays false for an empty path, a failed stat or a non-folder, and IsFolder then matches
    // nothing, so no folder is skipped.
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
};

FolderId IdOf(const QString& path) {
    FolderId id;
    struct stat st {};
    // stat follows links, so a results folder named through a link is identified by the folder it
    // leads to.
    if (!path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
        S_ISDIR(st.st_mode)) {
        id = {true, st.st_dev, st.st_ino};
    }
    return id;
}

bool IsFolder(const QString& path, const FolderId& id) {
    struct stat st {};
    return id.known && ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
           st.st_dev == id.device && st.st_ino == id.inode;
}

// QDir lists an unreadable folder as empty; the user is to hear that it was not read.
bool CanList(const QString& folder) {
    // The folder is opened only to prove it can be read, then closed at once.
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir == nullptr) {
        return false;
    }
    ::closedir(dir);
    return true;
}

void AddFolder(const QString& folder, bool recursive, const FolderId& results, PathExpansion* out,
               QStringList* files) {
    const QDir dir(folder);
    const QDir::SortFlags order = QDir::Name | QDir::LocaleAware;
    // Hidden files are left out, since QDir::Hidden is not in the filter.
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files, order)) {
        if (ImageFileTypes::IsImageFileName(entry.fileName())) {
            // Cleaned so that a file found here has the same text as the same file given directly,
            // and the later duplicate test can match the two.
            files->append(QDir::cleanPath(entry.absoluteFilePath()));
        }
    }
    if (!recursive) {
        return;
    }
    // NoDotAndDotDot keeps "." and ".." out of the recursion; hidden subfolders are left out as
    // well.
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, order)) {
        const QString path = QDir::cleanPath(entry.absoluteFilePath());
        // The link test comes first, so a link to the results folder is reported as a link, and no
        // link is ever descended into.
        if (entry.isSymLink()) {
            out->linksNotFollowed << path;
        } else if (IsFolder(path, results)) {
            out->resultsFoldersSkipped << path;
        } else if (!CanList(path)) {
            out->unreadableFolders << path;
        } else {
            // A subfolder's whole tree is added before its next sibling is visited.
            AddFolder(path, recursive, results, out, files);
        }
    }
}

} // namespace

PathExpansion ExpandPaths(const QStringList& paths, bool recursive, const QString& resultsFolder) {
    PathExpansion result;
    // Taken once for the whole call rather than for each folder met.
    const FolderId results = IdOf(resultsFolder);
    QStringList candidates;
    QStringList candidateRoots;
    for (const QString& path : paths) {
        if (path.isEmpty()) {
            continue;
        }
        const QString absolute = AbsoluteAsOpened(path);
        const QFileInfo info(absolute);
        // A given folder is not compared with the results folder; only subfolders met below a
        // given folder are.
        if (info.isDir()) {
            QStringList inside;
            if (!CanList(absolute)) {
                result.unreadableFolders << absolute;
                continue;
            }
            AddFolder(absolute, recursive, results, &result, &inside);
            // A folder whose images all lie in skipped subfolders also counts as without images.
            if (inside.isEmpty()) {
                result.foldersWithoutImages << absolute;
            }
            candidates << inside;
            // One root per file found keeps candidateRoots aligned with candidates by index.
            for (qsizetype k = 0; k < inside.size(); ++k) {
                candidateRoots << absolute;
            }
        } else if (!info.exists()) {
            result.missing << absolute;
        } else if (!ImageFileTypes::IsImageFileName(info.fileName())) {
            result.notImages << absolute;
        } else {
            candidates << absolute;
            candidateRoots << QString();
        }
    }
    // A file named twice (given and inside a given folder) is queued once, where it
    // first appears.
    QSet<QString> seen;
    // Only exact text matches count as duplicates.
    for (qsizetype k = 0; k < candidates.size(); ++k) {
        const QString& file = candidates[k];
        if (!seen.contains(file)) {
            seen.insert(file);
            result.files << file;
            result.roots << candidateRoots[k];
        }
    }
    return result;
}

QString SkippedSummary(const PathExpansion& expansion) {
    QStringList parts;
    auto describe = [&](const QStringList& paths, const QString& what) {
        if (paths.isEmpty()) {
            return;
        }
        // fileName is empty for a path ending in '/', and the full path is shown instead.
        const QString name = QFileInfo(paths.front()).fileName();
        // One missing "/a/b.jpg" gives "not found (b.jpg)"; three missing paths give "not found (3
        // paths)".
        parts << (paths.size() == 1 ? QCoreApplication::translate("PathExpansion", "%1 (%2)")
                                          .arg(what, name.isEmpty() ? paths.front() : name)
                                    : QCoreApplication::translate("PathExpansion", "%1 (%2 paths)")
                                          .arg(what)
                                          .arg(paths.size()));
    };
    describe(expansion.missing, QCoreApplication::translate("PathExpansion", "not found"));
    describe(expansion.notImages,
             QCoreApplication::translate("PathExpansion", "not an image file"));
    describe(expansion.foldersWithoutImages,
             QCoreApplication::translate("PathExpansion", "no image files in the folder"));
    describe(expansion.resultsFoldersSkipped,
             QCoreApplication::translate("PathExpansion", "export folder"));
    describe(expansion.unreadableFolders,
             QCoreApplication::translate("PathExpansion", "unreadable folder"));
    describe(expansion.linksNotFollowed,
             QCoreApplication::translate("PathExpansion", "link to a folder"));
    // Parts come in the fixed order of the calls above, e.g. "Skipped: not found (b.jpg); link to
    // a folder (2 paths)".
    return parts.isEmpty() ? QString()
                           : QCoreApplication::translate("PathExpansion", "Skipped: %1")
                                 .arg(parts.join(QStringLiteral("; ")));
}
