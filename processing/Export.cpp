#include "Export.h"

#include "ImageLock.h"
#include "Pipeline.h"
#include "ProcessRequest.h"
#include "ProgressState.h"
#include "Stage.h"
#include "StageCache.h"
#include "UserMessages.h"
#include "image/FormatTable.h"
#include "image/ImageCodec.h"
#include "image/MemoryBudget.h"
#include "image/SaveOptions.h"
#include "image/codecs/SafeFileWriter.h"
#include "settings/ProcessingSettings.h"

#include <fstream>
#include <iterator>
#include <vector>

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

bool DefaultSaveOptions(const SaveOptions& options) {
    const SaveOptions defaults;
    return options.jpegQuality == defaults.jpegQuality &&
           options.jpegSubsampling == defaults.jpegSubsampling &&
           options.pngCompressionLevel == defaults.pngCompressionLevel &&
           options.tiffCompression == defaults.tiffCompression;
}

// The format the file's first bytes name, or null.
const ImageFormat* FormatOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[64] = {};
    in.read(head, sizeof head);
    return FormatTable::Recognise(reinterpret_cast<const uint8_t*>(head), size_t(in.gcount()));
}

// Copies the source's bytes to `output` as a save writes (a temporary file renamed over the
// target once flushed), so a failed copy never damages what was there.
bool CopyFileSafely(const std::string& source, const std::string& output, FailureReason* reason) {
    std::ifstream in(source, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        *reason = FailureReason::Of(in.is_open() ? FileFailure::Damaged : FileFailure::Missing);
        return false;
    }
    return WriteFileAtomically(output, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                               reason);
}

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

bool WouldSaveAsSource(const ProcessingSettings& settings, const std::string& source,
                       const std::string& output, int width, int height) {
    if (AnyStageChanges(settings, width, height) || !DefaultSaveOptions(SaveOptionsFor(settings))) {
        return false;
    }
    EncoderId encoder{};
    const ImageFormat* format = FormatOfFile(source);
    return format != nullptr && FindEncoderForPath(output, &encoder) && format->encoder == encoder;
}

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
        const TwDIB& loaded = view->originalImage;
        if (!view->originalReduced && !loaded.IsEmpty() &&
            WouldSaveAsSource(request.configView->settings, request.filePath, output,
                              loaded.Width(), loaded.Height())) {
            // Encoding again would only lose quality: the result is the source's own bytes,
            // which are already in place when the source is the target.
            if (output != request.filePath && !CopyFileSafely(request.filePath, output, &reason)) {
                return ExportFailed(request, output, std::move(reason));
            }
            ReportEnd(request);
            return RunResult::Done();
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
