/*
 * Turns a failure into text for people: FromErrno sorts an errno value into a FileFailure kind,
 * Sentence gives each kind its translated sentence, and Text joins that sentence, the system's
 * wording (for the System kind alone) and the note. The UnknownFormat and NoEncoder sentences are
 * rebuilt from the format table on each call, so they follow its rows.
 */
#include "FailureReason.h"

#include "FormatTable.h"
#include "text/TextCatalogue.h"

#include <cerrno>
#include <cstring>

namespace {

// Every enumerator has a case. None gives an empty sentence, so the text of a reason without a
// kind is its note alone.
std::string Sentence(FileFailure kind) {
    switch (kind) {
    case FileFailure::None:
        return "";
    case FileFailure::Missing:
        return TrText("FailureReason", "The file, or a folder of its path, does not exist.");
    case FileFailure::PermissionDenied:
        return TrText("FailureReason", "Permission denied.");
    case FileFailure::NotAFile:
        return TrText("FailureReason", "The path names a folder or a device, not a file.");
    case FileFailure::Empty:
        return TrText("FailureReason", "The file is empty.");
    case FileFailure::UnknownFormat: {
        // The formats in the order a file's first bytes are tested in.
        // "JPEG, PNG, GIF, ... or AVIF": the last separator is a word of the language.
        const std::string formats = FormatTable::Descriptions(TrText("FailureReason", " or "),
                                                              &ImageFormat::recognitionPosition);
        // With the English " or ", %1 becomes "JPEG, PNG, GIF, TIFF, BMP, WebP, HEIC, AVIF or
        // HEIF".
        return FillText(TrText("FailureReason", "Not a picture in a known format (%1)."),
                        {formats});
    }
    case FileFailure::NoEncoder: {
        // The extensions in the encoder list's order.
        const std::string extensions = FormatTable::WritableExtensions("", ", ");
        return FillText(
            TrText("FailureReason", "No picture format can be written under this extension (%1)."),
            {extensions});
    }
    case FileFailure::Damaged:
        return TrText("FailureReason", "The picture is damaged or incomplete (truncated).");
    case FileFailure::TooLarge:
        return TrText("FailureReason", "The picture or the file is too large.");
    case FileFailure::OutOfMemory:
        return TrText("FailureReason", "Not enough memory for the picture.");
    case FileFailure::DiskFull:
        return TrText("FailureReason", "No space left on the device.");
    case FileFailure::ReadOnlySystem:
        return TrText("FailureReason", "The filesystem is read-only.");
    case FileFailure::ReadOnlyFile:
        return TrText("FailureReason", "The file is read-only.");
    case FileFailure::EncodeFailed:
        return TrText("FailureReason", "The picture could not be encoded in the file's format.");
    case FileFailure::NothingToWrite:
        return TrText("FailureReason", "There is no picture to write.");
    case FileFailure::TargetInUse:
        return TrText("FailureReason", "Another file of this run uses this file.");
    case FileFailure::TargetChanged:
        return TrText("FailureReason",
                      "Another file took its place after the run was planned; it was not "
                      "replaced.");
    case FileFailure::System:
        // Ends in a colon because Text appends the errno wording after it.
        return TrText("FailureReason", "The system reported an error:");
    }
    // Reached only by a value outside the enumerators, which an enum class can still hold.
    return "";
}

} // namespace

FailureReason FailureReason::FromErrno(int error) {
    // An errno value with no case below stays System. The value itself is kept for every kind, so
    // FromErrno(ENOSPC) gives {DiskFull, ENOSPC}.
    FileFailure kind = FileFailure::System;
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        kind = FileFailure::Missing;
        break;
    case EACCES:
    case EPERM:
        kind = FileFailure::PermissionDenied;
        break;
    case EISDIR:
        kind = FileFailure::NotAFile;
        break;
    case ENOSPC:
    case EDQUOT:
        kind = FileFailure::DiskFull;
        break;
    case EROFS:
        kind = FileFailure::ReadOnlySystem;
        break;
    case EFBIG:
        kind = FileFailure::TooLarge;
        break;
    case ENOMEM:
        kind = FileFailure::OutOfMemory;
        break;
    default:
        break;
    }
    return {kind, error, {}};
}

std::string FailureReason::Text() const {
    std::string text = Sentence(kind);
    // The classified kinds have their own sentence; the system's wording would only repeat it.
    if (kind == FileFailure::System && systemError != 0) {
        char buffer[256];
        // The GNU strerror_r returns the text (possibly not in the buffer); thread-safe,
        // unlike strerror.
        const char* system = strerror_r(systemError, buffer, sizeof buffer);
        // A null or empty wording adds nothing, and the sentence keeps its closing colon.
        if (system != nullptr && *system != '\0') {
            text += std::string(" ") + system + ".";
        }
    }
    if (!note.empty()) {
        // A space separates the note from the sentence only when there is a sentence. TargetInUse
        // with the note "b.png" reads "Another file of this run uses this file. b.png"; kind None
        // gives the note alone.
        text += (text.empty() ? "" : " ") + note;
    }
    return text;
}
