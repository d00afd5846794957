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

int ExportOne(const ProcessRequest& request, PreviewView* view, std::string* output);

} // namespace

// Running out of memory outside the image steps (which report it as their own failure)
// fails this file with the export's message; the batch goes on with the next.
int ProcessAndExport(const ProcessRequest& request, PreviewView* view) {
    std::string output;
    try {
        return ExportOne(request, view, &output);
    } catch (const std::exception&) {
        try {
            ShowUserMessage(FormatUserMessage("Export file error : %s", output),
                            FailureReason::Of(FileFailure::OutOfMemory).Text());
        } catch (const std::exception&) {
            // Not even the message can be made; the status still says "Error".
        }
        if (request.progressDlg != nullptr) {
            request.progressDlg->SetProgress(double(request.progressBase) + request.progressSpan);
        }
        return 0;
    }
}

int RefuseExport(const ProcessRequest& request, const std::string& outputPath,
                 const FailureReason& reason) {
    if (request.progressDlg != nullptr) {
        request.progressDlg->SetProgress(request.progressBase);
    }
    ShowUserMessage(FormatUserMessage("Export file error : %s", outputPath), reason.Text());
    if (request.progressDlg != nullptr) {
        request.progressDlg->SetProgress(double(request.progressBase) + request.progressSpan);
    }
    return 0;
}

namespace {

uint64_t HeldBytes(const StageCache& cache) {
    return cache.displayImage.BlockSize() + cache.originalImage.BlockSize() +
           cache.flippedImage.BlockSize() + cache.rotatedImage.BlockSize() +
           cache.cutImage.BlockSize() + cache.resizedImage.BlockSize();
}

int ExportOne(const ProcessRequest& request, PreviewView* view, std::string* outputPath) {
    ProcessRequest local = PartOf(request);
    local.progressBase = request.progressBase;
    local.progressSpan = float(0.9 * request.progressSpan);

    const double B = request.progressBase;
    const double S = request.progressSpan;
    auto report = [&](double percent) {
        if (request.progressDlg != nullptr) {
            request.progressDlg->SetProgress(percent);
        }
    };

    report(B);
    *outputPath = ExportPathFor(request.configView->settings, request.filePath);
    const std::string& output = *outputPath;
    // A result that could not be written in the file's format is not worth decoding.
    if (!FindEncoderForPath(output, nullptr)) {
        ShowUserMessage(FormatUserMessage("Export file error : %s", output),
                        FailureReason::Of(FileFailure::NoEncoder).Text());
        report(B + S);
        return 0;
    }
    if (!RunPipeline(local, view)) {
        report(B + S);
        return 0;
    }
    bool saved = false;
    FailureReason reason;
    {
        std::lock_guard lock(imageLock);
        const MemoryBudget::HeldScope held(HeldBytes(*view));
        saved = SaveImageFile(&view->displayImage, output, &view->metadata, &reason);
    }
    if (!saved) {
        ShowUserMessage(FormatUserMessage("Export file error : %s", output), reason.Text());
        report(B + S);
        return 0;
    }
    report(B + S);
    return 1;
}

} // namespace
