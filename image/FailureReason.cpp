#include "FailureReason.h"

#include "FormatTable.h"

#include <cerrno>
#include <cstring>

namespace {

const char* Sentence(FileFailure kind) {
    switch (kind) {
    case FileFailure::None:
        return "";
    case FileFailure::Missing:
        return "The file, or a folder of its path, does not exist.";
    case FileFailure::PermissionDenied:
        return "Permission denied.";
    case FileFailure::NotAFile:
        return "The path names a folder or a device, not a file.";
    case FileFailure::Empty:
        return "The file is empty.";
    case FileFailure::UnknownFormat: {
        // The formats in the order a file's first bytes are tested in.
        static const std::string text =
            "Not a picture in a known format (" +
            FormatTable::Descriptions(" or ", &ImageFormat::recognitionPosition) + ").";
        return text.c_str();
    }
    case FileFailure::NoEncoder: {
        // The extensions in the encoder list's order.
        static const std::string text = "No picture format can be written under this extension (" +
                                        FormatTable::WritableExtensions("", ", ") + ").";
        return text.c_str();
    }
    case FileFailure::Damaged:
        return "The picture is damaged or incomplete (truncated).";
    case FileFailure::TooLarge:
        return "The picture or the file is too large.";
    case FileFailure::OutOfMemory:
        return "Not enough memory for the picture.";
    case FileFailure::DiskFull:
        return "No space left on the device.";
    case FileFailure::ReadOnlySystem:
        return "The filesystem is read-only.";
    case FileFailure::ReadOnlyFile:
        return "The file is read-only.";
    case FileFailure::EncodeFailed:
        return "The picture could not be encoded in the file's format.";
    case FileFailure::NothingToWrite:
        return "There is no picture to write.";
    case FileFailure::TargetInUse:
        return "Another file of this run uses this file.";
    case FileFailure::System:
        return "The system reported an error:";
    }
    return "";
}

} // namespace

FailureReason FailureReason::FromErrno(int error) {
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
        if (system != nullptr && *system != '\0') {
            text += std::string(" ") + system + ".";
        }
    }
    if (!note.empty()) {
        text += (text.empty() ? "" : " ") + note;
    }
    return text;
}
