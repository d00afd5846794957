#include "Export.h"

#include "ImageCodec.h"
#include "ImageLock.h"
#include "MemoryBudget.h"
#include "Pipeline.h"
#include "ProcessRequest.h"
#include "ProcessingSettings.h"
#include "ProgressState.h"
#include "StageCache.h"
#include "UserMessages.h"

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
int Guarded(const ProcessRequest& request, const std::string& output, Step step) {
    try {
        return step();
    } catch (const std::exception&) {
        try {
            ShowUserMessage(FormatUserMessage("Export file error : %s", output),
                            FailureReason::Of(FileFailure::OutOfMemory).Text());
        } catch (const std::exception&) {
            // Not even the message can be made; the status still says "Error".
        }
        ReportEnd(request);
        return 0;
    }
}

uint64_t HeldBytes(const StageCache& cache) {
    return cache.displayImage.BlockSize() + cache.originalImage.BlockSize() +
           cache.flippedImage.BlockSize() + cache.rotatedImage.BlockSize() +
           cache.cutImage.BlockSize() + cache.resizedImage.BlockSize();
}

} // namespace

namespace ExportSteps {

int Start(const ProcessRequest& request, const std::string& output) {
    return Guarded(request, output, [&] {
        Report(request, request.progressBase);
        if (!FindEncoderForPath(output, nullptr)) {
            ShowUserMessage(FormatUserMessage("Export file error : %s", output),
                            FailureReason::Of(FileFailure::NoEncoder).Text());
            ReportEnd(request);
            return 0;
        }
        return 1;
    });
}

int Process(const ProcessRequest& request, PreviewView* view, PipelineControl* control,
            const std::string& output) {
    return Guarded(request, output, [&] {
        ProcessRequest local = PartOf(request);
        local.progressBase = request.progressBase;
        local.progressSpan = float(0.9 * request.progressSpan);
        if (!RunPipeline(local, view, control)) {
            ReportEnd(request);
            return 0;
        }
        return 1;
    });
}

int Write(const ProcessRequest& request, PreviewView* view, const std::string& output,
          bool viewIsShown) {
    return Guarded(request, output, [&] {
        bool saved = false;
        FailureReason reason;
        {
            std::unique_lock lock(imageLock, std::defer_lock);
            if (viewIsShown) {
                lock.lock();
            }
            const MemoryBudget::HeldScope held(HeldBytes(*view));
            saved = SaveImageFile(&view->displayImage, output, &view->metadata, &reason);
        }
        if (!saved) {
            ShowUserMessage(FormatUserMessage("Export file error : %s", output), reason.Text());
            ReportEnd(request);
            return 0;
        }
        ReportEnd(request);
        return 1;
    });
}

} // namespace ExportSteps

int ProcessAndExport(const ProcessRequest& request, PreviewView* view) {
    std::string output;
    return Guarded(request, output, [&] {
        output = ExportPathFor(request.configView->settings, request.filePath);
        PipelineControl control;
        control.resultOnly = true;
        return ExportSteps::Start(request, output) &&
               ExportSteps::Process(request, view, &control, output) &&
               ExportSteps::Write(request, view, output, true);
    });
}
