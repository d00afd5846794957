#pragma once

#include "image/FailureReason.h"
#include "image/JpegTransform.h"
#include "image/codecs/SafeFileWriter.h"
#include "settings/ProcessingSettings.h"

#include <optional>
#include <string>
#include <vector>

struct ProcessingSettings;

// The fate of every file of a run, decided once, before any file is touched: where each
// result goes, what stands there now, how the result is made, and what becomes of what it
// replaces. The writer only carries the plan out (Export.h); `quillmar-batch --dry-run`
// prints it, and the window asks the plan how many files a batch would replace for good.
//
// The rules (each file in list order, the plan order):
// - In a folder that holds a source of the run, a result replaces only its own source, and
//   only when overwriting. A result that would land on any other file there is refused
//   ("IMG_0005.jpg is already there and is not this file's source"), unless the existing-file
//   policy (ProcessingSettings::existingFiles) says otherwise: Auto is Fail in folders that
//   hold a source and Replace elsewhere (earlier results in an export folder); Number takes
//   the first free name "NAME-1.ext", "NAME-2.ext", ... (also when two results of the run
//   meet). No policy replaces another source of the run, nor another result of it.
// - Exporting, a result that would land on its own source (the export folder is its folder
//   and the name stays) refuses the whole run before any file, unless the policy numbers.
// - A symbolic link at a target is an entry of its own: replaced itself, never followed (the
//   export folder itself may be a link). A source reached through a link is replaced at the
//   file it leads to, only when that file's name takes the same format; else it is refused.
// - Every replaced entry goes to the Trash when the Trash is chosen, in both modes; the route
//   and the JPEG quality are decided here from the source, before anything moves.
// - `{n}` of a name pattern is the file's place in the plan, so a refused or failed file
//   leaves a gap; a result always keeps an extension of its format.
//
// Files are compared as the system resolves their paths, never as text: by device and inode
// (a hard link, "./a.png" and "a.png" are one file), a name still to be made by the real
// path of its folder and the name.
//
// Threading: pure functions of the file system's state at the time of the call; any thread.

// How a result is made.
enum class FileRoute {
    Lossless,  // a JPEG's blocks rearranged (turns, mirrors, a cut on whole blocks)
    Encode,    // decoded, processed, encoded
    Copy,      // nothing to do: the source's bytes copied to the target as they are
    Untouched, // nothing to do and the target is the source: left alone
    Refused,   // not processed; `refusal` says why
};

// What stands at the target when the run is planned.
enum class AtTarget {
    Nothing,
    OwnSource, // the file's own source (overwriting), or the file a source link leads to
    OtherFile, // anything else: another photo, an earlier result, a symbolic link
};

// What becomes of the entry at the target.
enum class ReplacedGoes {
    Nowhere, // nothing is replaced
    ToTrash,
    ForGood,
};

struct PlannedFile {
    std::string source; // as the request gives it
    // The result's path (what messages and the dry run name); for a refused file the path it
    // would have had, or empty when no name could be made.
    std::string target;
    // Where the bytes go: `target`, or for a source reached through a symbolic link the
    // file the link leads to.
    std::string writePath;
    AtTarget atTarget = AtTarget::Nothing;
    FileIdentity existing;       // the entry at writePath as planned (exists false: nothing)
    bool inSourceFolder = false; // the target's folder holds a source of the run
    FileRoute route = FileRoute::Encode;
    ReplacedGoes replaced = ReplacedGoes::Nowhere;
    FailureReason refusal;                  // why, for FileRoute::Refused
    JpegTurn losslessTurn = JpegTurn::None; // FileRoute::Lossless: the turn of the blocks
    // The quality a JPEG result is encoded at: the settings' number, or the source's own
    // when asked for and the source is a JPEG.
    int jpegQuality = ProcessingSettings::kDefaultJpegQuality;
    // The colour resolution a JPEG result is encoded at when it keeps its source's (a turn
    // that could not be lossless); empty: the settings'.
    std::optional<JpegSubsampling> jpegSubsampling;
    // Said beside the file's outcome when the result is not made as asked for ("re-encoded:
    // not a whole number of blocks"); empty otherwise.
    std::string note;

    bool Refused() const { return route == FileRoute::Refused; }
};

struct RunPlan {
    std::vector<PlannedFile> files; // one per source, in list order
    // Not empty: the run is refused as a whole, before any file; the text says why and what
    // to choose instead. The files are planned all the same (for the dry run).
    std::string refusal;

    bool Refused() const { return !refusal.empty(); }
    // How many entries the run would replace for good (the Trash off) in folders that hold
    // a source of the run: originals when overwriting, other files there by the Replace
    // policy. Earlier results replaced in an export folder do not count.
    int ReplacedForGoodInSourceFolders() const;
};

// Plans a run over `sources` (absolute paths, in list order). `roots[i]` is the folder
// sources[i] was added with (empty, or a missing entry, for a file added on its own): its
// subfolders are kept under the export folder. A name pattern that names the result's size
// or the capture date reads each file for them here (a JPEG only as far as its reduced
// form); so does a resize that may leave a picture as it is, to know whether it is copied.
RunPlan PlanRun(const std::vector<std::string>& sources, const std::vector<std::string>& roots,
                const ProcessingSettings& settings);

// The route's word in the dry run: "lossless", "encode", "copy", "untouched", "refused".
const char* RouteName(FileRoute route);
