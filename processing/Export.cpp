#include "Export.h"

#include "ImageLock.h"
#include "LosslessPreview.h"
#include "Pipeline.h"
#include "ProcessRequest.h"
#include "ProgressState.h"
#include "StageCache.h"
#include "Trash.h"
#include "UserMessages.h"
#include "image/ImageCodec.h"
#include "image/MemoryBudget.h"
#include "image/SaveOptions.h"
#include "image/codecs/SafeFileWriter.h"
#include "settings/ProcessingSettings.h"
#include "text/TextCatalogue.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <vector>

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
                why.note = FillText(TrText("Export", "The folder %1 cannot be made."), {folder});
                SetFailure(reason, std::move(why));
                return false;
            }
        }
        at = slash + 1;
    }
}

namespace {

constexpr const char* kExportFileError =
    QUILLMAR_TEXT_NOOP("UserMessages", "Export file error : %1");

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
            ReportFailure(request, result);
        } catch (const std::exception&) {
            // Not even the message can be made; the status still says "Error".
        }
        ReportEnd(request);
        return result;
    }
}

// The export's failure: reported with its message and reason, then the slice ended.
RunResult ExportFailed(const ProcessRequest& request, const std::string& output,
                       FailureReason reason) {
    RunResult failed = RunResult::Failed(
        RunResult::kExportStep, FormatUserMessage(kExportFileError, output), std::move(reason));
    ReportFailure(request, failed);
    ReportEnd(request);
    return failed;
}

// Copies the source's bytes to `output` as a save writes (a complete file put in place as
// the plan says), so a failed copy never damages what was there.
bool CopyFileSafely(const std::string& source, const std::string& output,
                    const WritePlacement& placement, FailureReason* reason) {
    std::ifstream in(source, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        *reason = FailureReason::Of(in.is_open() ? FileFailure::Damaged : FileFailure::Missing);
        return false;
    }
    return WriteFileAtomically(output, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                               reason, &placement);
}

// What a result replaces goes to the Trash by a hard link, made by the writer at the last
// moment (with the signals held) just before the result is renamed over it: the file is then
// in the Trash and still in its place, and a kill in between leaves a spare Trash entry,
// never a missing photo.
class TrashKeeper : public ReplaceKeeper {
public:
    bool Keep(const std::string& target, FailureReason* reason) override {
        std::string error;
        if (!Trash::LinkIntoTrash(target, &moved, &error)) {
            *reason = {FileFailure::System, 0, error};
            return false;
        }
        kept = true;
        return true;
    }
    void Undo(const std::string& target) override {
        Trash::Forget(moved, target);
        kept = false;
    }
    bool kept = false;

private:
    Trash::Moved moved;
};

} // namespace

namespace ExportSteps {

RunResult Start(const ProcessRequest& request, const PlannedFile& plan) {
    return Guarded(request, plan.target, [&] {
        Report(request, request.progressBase);
        if (plan.Refused()) {
            return ExportFailed(request, plan.target, plan.refusal);
        }
        // A file that is no picture we read is refused for what it holds, by the load, before
        // its name says anything about the result.
        if (!FindEncoderForPath(plan.writePath, nullptr) &&
            (request.filePath.empty() || IsPictureFile(request.filePath))) {
            return ExportFailed(request, plan.target, FailureReason::Of(FileFailure::NoEncoder));
        }
        return RunResult::Done();
    });
}

RunResult Process(const ProcessRequest& request, PreviewView* view, PipelineControl* control,
                  const PlannedFile& plan) {
    return Guarded(request, plan.target, [&] {
        ProcessRequest local = PartOf(request);
        local.progressBase = request.progressBase;
        local.progressSpan = float(0.9 * request.progressSpan);
        // A batch's lossless file is written from the file itself: only what is seen of it
        // is made.
        RunResult result =
            plan.route == FileRoute::Lossless && control != nullptr && control->resultOnly
                ? LosslessPreview::Run(local, view, control, plan)
                : RunPipeline(local, view, control);
        if (!result) {
            ReportEnd(request);
        }
        return result;
    });
}

RunResult Write(const ProcessRequest& request, PreviewView* view, const PlannedFile& plan,
                bool viewIsShown) {
    return Guarded(request, plan.target, [&] {
        const ProcessingSettings& settings = request.settings;
        FailureReason reason;
        if (plan.route == FileRoute::Untouched) {
            // Nothing to do, and the result would be the source itself: it stays as it is.
            ReportEnd(request);
            return RunResult::Done();
        }
        if (!MakeExportSubfolders(settings, plan.writePath, &reason)) {
            return ExportFailed(request, plan.target, std::move(reason));
        }
        TrashKeeper keeper;
        WritePlacement placement;
        placement.expect =
            plan.existing.exists ? WritePlacement::Expect::Entry : WritePlacement::Expect::Nothing;
        placement.entry = plan.existing;
        placement.keeper = plan.replaced == ReplacedGoes::ToTrash ? &keeper : nullptr;
        bool saved = false;
        SaveOptions options = SaveOptionsFor(settings);
        options.jpegQuality = plan.jpegQuality;
        if (plan.jpegSubsampling) {
            options.jpegSubsampling = *plan.jpegSubsampling;
        }
        options.placement = &placement;
        LosslessSave lossless = LosslessSave::NotPossible;
        if (plan.route == FileRoute::Lossless && view->resultFromSource) {
            // No picture was made for the result: the blocks and the metadata come from the
            // file, with no lock (the view's images are not read).
            lossless = SaveJpegLosslesslyUnseen(request.filePath, plan.losslessTurn,
                                                LosslessCutFor(settings), plan.writePath, &reason,
                                                options);
            if (lossless == LosslessSave::NotPossible) {
                // The file changed since it was planned: it takes the ordinary route after
                // all, and its picture is made now.
                PipelineControl control;
                control.resultOnly = true;
                control.holdLockForRun = viewIsShown;
                ProcessRequest local = PartOf(request);
                local.progressBase = request.progressBase;
                local.progressSpan = float(0.9 * request.progressSpan);
                RunResult made = RunPipeline(local, view, &control);
                if (!made) {
                    ReportEnd(request);
                    return made;
                }
            }
        }
        if (plan.route == FileRoute::Copy) {
            // Encoding again would only lose quality: the result is the source's own bytes.
            saved = CopyFileSafely(request.filePath, plan.writePath, placement, &reason);
        } else if (lossless != LosslessSave::NotPossible) {
            saved = lossless == LosslessSave::Saved;
        } else {
            std::unique_lock lock(imageLock, std::defer_lock);
            if (viewIsShown) {
                lock.lock();
            }
            const MemoryBudget::HeldScope held(view->HeldBytes());
            if (plan.route == FileRoute::Lossless && !view->resultFromSource) {
                lossless = SaveJpegLosslessly(request.filePath, plan.losslessTurn,
                                              LosslessCutFor(settings), view->displayImage.Width(),
                                              view->displayImage.Height(), plan.writePath,
                                              &view->metadata, &reason, options);
            }
            if (lossless == LosslessSave::NotPossible) {
                saved = SaveImageFile(&view->displayImage, plan.writePath, &view->metadata, &reason,
                                      options);
            } else {
                saved = lossless == LosslessSave::Saved;
            }
        }
        if (!saved) {
            return ExportFailed(request, plan.target, std::move(reason));
        }
        ReportEnd(request);
        RunResult done = RunResult::Done();
        done.originalTrashed = keeper.kept && plan.atTarget == AtTarget::OwnSource;
        done.otherTrashed = keeper.kept && plan.atTarget == AtTarget::OtherFile;
        done.note = plan.note;
        return done;
    });
}

RunResult All(const ProcessRequest& request, PreviewView* view, const PlannedFile& plan) {
    PipelineControl control;
    control.resultOnly = true;
    control.pictureSeen = view->ShowsPictures();
    RunResult result = Start(request, plan);
    if (result) {
        result = Process(request, view, &control, plan);
    }
    if (result) {
        result = Write(request, view, plan, true);
    }
    return result;
}

} // namespace ExportSteps

RunResult ProcessAndExport(const ProcessRequest& request, PreviewView* view) {
    std::string output;
    return Guarded(request, output, [&] {
        const ProcessingSettings& settings = request.settings;
        output = ExportPathFor(settings, request.filePath);
        const RunPlan plan = PlanRun({request.filePath}, {}, settings);
        const PlannedFile& file = plan.files.front();
        output = file.target;
        if (file.Refused()) {
            Report(request, request.progressBase);
            return ExportFailed(request, file.target, file.refusal);
        }
        return ExportSteps::All(request, view, file);
    });
}
