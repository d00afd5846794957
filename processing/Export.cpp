#include "Export.h"

#include "ImageLock.h"
#include "Pipeline.h"
#include "ProcessRequest.h"
#include "ProgressState.h"
#include "StageCache.h"
#include "Trash.h"
#include "UserMessages.h"
#include "image/ImageCodec.h"
#include "image/MemoryBudget.h"
#include "image/SaveOptions.h"
#include "settings/NamePattern.h"
#include "settings/ProcessingSettings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

SaveOptions SaveOptionsFor(const ProcessingSettings& settings) {
    (void)settings; // no setting chooses how a result is encoded yet
    return SaveOptions{};
}

std::string ExportPathFor(const ProcessingSettings& settings, const std::string& filePath) {
    if (settings.overwriteOriginal) {
        return filePath;
    }
    const size_t slash = filePath.rfind('/');
    const std::string name = slash == std::string::npos ? filePath : filePath.substr(slash + 1);
    std::string path = settings.exportFolder;
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path + name;
}

std::string ExportPathFor(const ProcessingSettings& settings, const std::string& filePath,
                          const ExportNaming& naming) {
    if (settings.overwriteOriginal) {
        return filePath;
    }
    const size_t slash = filePath.rfind('/');
    const std::string sourceName =
        slash == std::string::npos ? filePath : filePath.substr(slash + 1);
    NamePattern::Fields fields;
    NamePattern::SplitName(sourceName, &fields.name, &fields.ext);
    fields.position = naming.position;
    fields.width = naming.width;
    fields.height = naming.height;
    fields.date = naming.date;
    const std::string& pattern = settings.exportNamePattern.empty()
                                     ? std::string(NamePattern::kDefault)
                                     : settings.exportNamePattern;
    const std::string name = NamePattern::FileName(pattern, fields);
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        return {};
    }
    std::string path = settings.exportFolder;
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    // The folders between the root the file was added with and the file itself.
    std::string root = naming.root;
    while (root.size() > 1 && root.back() == '/') {
        root.pop_back();
    }
    if (!root.empty() && slash != std::string::npos && filePath.size() > root.size() + 1 &&
        filePath.compare(0, root.size(), root) == 0 && filePath[root.size()] == '/') {
        const std::string below = filePath.substr(root.size() + 1, slash - root.size());
        // Only plain folder names: "." and ".." parts would lead out of the export folder.
        bool plain = true;
        size_t start = 0;
        while (start < below.size()) {
            const size_t end = below.find('/', start);
            const std::string part = below.substr(start, end - start);
            if (part == "." || part == ".." || part.empty()) {
                plain = false;
            }
            start = end == std::string::npos ? below.size() : end + 1;
        }
        if (plain) {
            path += below;
        }
    }
    return path + name;
}

bool MakeExportSubfolders(const ProcessingSettings& settings, const std::string& output,
                          FailureReason* reason) {
    if (settings.overwriteOriginal) {
        return true;
    }
    std::string base = settings.exportFolder;
    if (base.empty() || base.back() != '/') {
        base += '/';
    }
    if (output.compare(0, base.size(), base) != 0) {
        return true;
    }
    size_t at = base.size();
    for (;;) {
        const size_t slash = output.find('/', at);
        if (slash == std::string::npos) {
            return true;
        }
        const std::string folder = output.substr(0, slash);
        if (::mkdir(folder.c_str(), 0777) != 0) {
            const int error = errno;
            struct stat st {};
            if (error != EEXIST || ::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                FailureReason why = error == EEXIST ? FailureReason::Of(FileFailure::NotAFile)
                                                    : FailureReason::FromErrno(error);
                why.note = "The folder " + folder + " cannot be made.";
                SetFailure(reason, std::move(why));
                return false;
            }
        }
        at = slash + 1;
    }
}

namespace {

constexpr const char* kExportFileError = "Export file error : %s";

void Report(const ProcessRequest& request, double percent) {
    if (request.progressDlg != nullptr) {
        request.progressDlg->SetProgress(percent);
    }
}

void ReportEnd(const ProcessRequest& request) {
    Report(request, double(request.progressBase) + request.progressSpan);
}

// Running out of memory outside the image steps (which report it as their own failure)
// fails this file with the export's message; the batch goes on with the next.
template <typename Step>
RunResult Guarded(const ProcessRequest& request, const std::string& output, Step step) {
    try {
        return step();
    } catch (const std::exception&) {
        RunResult result;
        result.status = RunResult::Status::Failed;
        result.reason.kind = FileFailure::OutOfMemory;
        try {
            result.stage = RunResult::kExportStep;
            result.message = FormatUserMessage(kExportFileError, output);
            ShowUserMessage(result.message, result.reason.Text());
        } catch (const std::exception&) {
            // Not even the message can be made; the status still says "Error".
        }
        ReportEnd(request);
        return result;
    }
}

// The export's failure: its message shown with the reason as details, the slice ended.
RunResult ExportFailed(const ProcessRequest& request, const std::string& output,
                       FailureReason reason) {
    std::string message = FormatUserMessage(kExportFileError, output);
    ShowUserMessage(message, reason.Text());
    ReportEnd(request);
    return RunResult::Failed(RunResult::kExportStep, std::move(message), std::move(reason));
}

} // namespace

namespace ExportSteps {

RunResult Start(const ProcessRequest& request, const std::string& output) {
    return Guarded(request, output, [&] {
        Report(request, request.progressBase);
        // A file that is no picture we read is refused for what it holds, by the load, before
        // its name says anything about the result.
        if (!FindEncoderForPath(output, nullptr) &&
            (request.filePath.empty() || IsPictureFile(request.filePath))) {
            return ExportFailed(request, output, FailureReason::Of(FileFailure::NoEncoder));
        }
        return RunResult::Done();
    });
}

RunResult Process(const ProcessRequest& request, PreviewView* view, PipelineControl* control,
                  const std::string& output) {
    return Guarded(request, output, [&] {
        ProcessRequest local = PartOf(request);
        local.progressBase = request.progressBase;
        local.progressSpan = float(0.9 * request.progressSpan);
        RunResult result = RunPipeline(local, view, control);
        if (!result) {
            ReportEnd(request);
        }
        return result;
    });
}

RunResult Write(const ProcessRequest& request, PreviewView* view, const std::string& output,
                bool viewIsShown) {
    return Guarded(request, output, [&] {
        const ProcessingSettings& settings = request.configView->settings;
        bool saved = false;
        FailureReason reason;
        if (!MakeExportSubfolders(settings, output, &reason)) {
            return ExportFailed(request, output, std::move(reason));
        }
        // Overwriting with the Trash on: the original goes to the Trash first and the result
        // takes its name; when the move fails nothing is replaced, and when the write fails
        // the original is put back.
        Trash::Moved trashed;
        bool inTrash = false;
        struct stat original {};
        // Through a symbolic link the file it leads to is the original (the writer replaces
        // that file and keeps the link).
        std::string originalPath = output;
        if (char* real = ::realpath(output.c_str(), nullptr)) {
            originalPath = real;
            std::free(real);
        }
        if (settings.overwriteOriginal && settings.moveOriginalsToTrash &&
            ::stat(originalPath.c_str(), &original) == 0) {
            std::string error;
            if (!Trash::MoveToTrash(originalPath, &trashed, &error)) {
                return ExportFailed(request, output, {FileFailure::System, 0, error});
            }
            inTrash = true;
        }
        {
            std::unique_lock lock(imageLock, std::defer_lock);
            if (viewIsShown) {
                lock.lock();
            }
            const MemoryBudget::HeldScope held(view->HeldBytes());
            saved = SaveImageFile(&view->displayImage, output, &view->metadata, &reason,
                                  SaveOptionsFor(request.configView->settings));
        }
        if (!saved) {
            if (inTrash && !Trash::Restore(trashed, originalPath)) {
                reason.note += (reason.note.empty() ? "" : " ") +
                               std::string("The original is in ") + trashed.trashedFile + ".";
            }
            return ExportFailed(request, output, std::move(reason));
        }
        if (inTrash && S_ISREG(original.st_mode)) {
            // The result is a new file: it takes the permissions the original had.
            ::chmod(originalPath.c_str(), original.st_mode & 07777);
        }
        ReportEnd(request);
        RunResult done = RunResult::Done();
        done.originalTrashed = inTrash;
        return done;
    });
}

} // namespace ExportSteps

RunResult ExportSteps::All(const ProcessRequest& request, PreviewView* view,
                           const std::string& output) {
    PipelineControl control;
    control.resultOnly = true;
    RunResult result = Start(request, output);
    if (result) {
        result = Process(request, view, &control, output);
    }
    if (result) {
        result = Write(request, view, output, true);
    }
    return result;
}

RunResult ProcessAndExport(const ProcessRequest& request, PreviewView* view) {
    std::string output;
    return Guarded(request, output, [&] {
        output = ExportPathFor(request.configView->settings, request.filePath);
        return ExportSteps::All(request, view, output);
    });
}
