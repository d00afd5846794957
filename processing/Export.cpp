#include "Export.h"

#include "ImageLock.h"
#include "Pipeline.h"
#include "ProcessRequest.h"
#include "ProgressState.h"
#include "StageCache.h"
#include "UserMessages.h"
#include "image/ImageCodec.h"
#include "image/MemoryBudget.h"
#include "image/SaveOptions.h"
#include "settings/ProcessingSettings.h"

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
        bool saved = false;
        FailureReason reason;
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
            return ExportFailed(request, output, std::move(reason));
        }
        ReportEnd(request);
        return RunResult::Done();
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
