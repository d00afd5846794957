#include "Export.h"

#include "ImageLock.h"
#include "Pipeline.h"
#include "ProcessRequest.h"
#include "ProgressState.h"
#include "Stage.h"
#include "StageCache.h"
#include "StageSizes.h"
#include "Trash.h"
#include "UserMessages.h"
#include "image/FormatTable.h"
#include "image/ImageCodec.h"
#include "image/JpegTransform.h"
#include "image/MemoryBudget.h"
#include "image/SaveOptions.h"
#include "image/codecs/SafeFileWriter.h"
#include "settings/NamePattern.h"
#include "settings/ProcessingSettings.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <vector>

SaveOptions SaveOptionsFor(const ProcessingSettings& settings) {
    using S = ProcessingSettings;
    SaveOptions options;
    options.jpegQuality = std::clamp(settings.jpegQuality, 1, 100);
    options.jpegSubsampling =
        settings.jpegFullColour ? JpegSubsampling::Yuv444 : JpegSubsampling::Yuv420;
    switch (settings.pngCompression) {
    case S::PngCompression::Fast:
        options.pngCompressionLevel = 1;
        break;
    case S::PngCompression::Default:
        options.pngCompressionLevel = 6;
        break;
    case S::PngCompression::Smallest:
        options.pngCompressionLevel = 9;
        break;
    }
    switch (settings.tiffCompression) {
    case S::TiffCompression::None:
        options.tiffCompression = TiffCompression::None;
        break;
    case S::TiffCompression::Lzw:
        options.tiffCompression = TiffCompression::Lzw;
        break;
    case S::TiffCompression::Deflate:
        options.tiffCompression = TiffCompression::Deflate;
        break;
    }
    options.webpQuality = std::clamp(settings.webpQuality, 1, 100);
    options.webpLossless = settings.webpLossless != 0;
    options.avifQuality = std::clamp(settings.avifQuality, 1, 100);
    switch (settings.metadata) {
    case S::Metadata::KeepAll:
        options.metadataPolicy = MetadataPolicy::KeepAll;
        break;
    case S::Metadata::RemoveLocation:
        options.metadataPolicy = MetadataPolicy::RemoveLocation;
        break;
    case S::Metadata::OnlyColourProfile:
        options.metadataPolicy = MetadataPolicy::OnlyColourProfile;
        break;
    }
    return options;
}

const ImageFormat* ChosenSaveFormat(const ProcessingSettings& settings) {
    using F = ProcessingSettings::SaveFormat;
    switch (settings.saveFormat) {
    case F::SameAsSource:
        return nullptr;
    case F::Jpeg:
        return &FormatTable::OfEncoder(EncoderId::Jpeg);
    case F::Png:
        return &FormatTable::OfEncoder(EncoderId::Png);
    case F::Tiff:
        return &FormatTable::OfEncoder(EncoderId::Tiff);
    case F::Bmp:
        return &FormatTable::OfEncoder(EncoderId::Bmp);
    case F::Gif:
        return &FormatTable::OfEncoder(EncoderId::Gif);
    case F::Webp:
        return &FormatTable::OfEncoder(EncoderId::Webp);
    case F::Avif:
        return &FormatTable::OfEncoder(EncoderId::Avif);
    }
    return nullptr;
}

namespace {

// The format a result is written in: the chosen one, or for a source of a format that is
// read only (HEIC) saved "as the source", the format that stands in for it (JPEG).
const ImageFormat* TargetFormat(const ProcessingSettings& settings, std::string_view extension) {
    if (const ImageFormat* chosen = ChosenSaveFormat(settings)) {
        return chosen;
    }
    const ImageFormat* source = FormatTable::OfExtension(extension);
    if (source != nullptr && !source->Writable()) {
        return &FormatTable::OfEncoder(source->savedAs);
    }
    return nullptr;
}

} // namespace

std::string ExportPathFor(const ProcessingSettings& settings, const std::string& filePath) {
    const size_t slash = filePath.rfind('/');
    std::string name = slash == std::string::npos ? filePath : filePath.substr(slash + 1);
    // A converted result takes its format's usual extension; a name whose extension is
    // already one of that format's keeps it (photo.jpeg stays photo.jpeg as JPEG).
    // A name's leading dot (".photo") hides it; it does not start an extension.
    size_t dot = name.rfind('.');
    if (dot == 0) {
        dot = std::string::npos;
    }
    const std::string_view extension =
        dot == std::string::npos ? std::string_view() : std::string_view(name).substr(dot + 1);
    if (const ImageFormat* format = TargetFormat(settings, extension)) {
        if (FormatTable::OfExtension(extension) != format) {
            name = name.substr(0, dot) + "." + std::string(format->extensions[0]);
        }
    }
    std::string path;
    if (settings.overwriteOriginal) {
        // Beside the source: the source itself when the name stays.
        path = slash == std::string::npos ? std::string() : filePath.substr(0, slash + 1);
    } else {
        path = settings.exportFolder;
        if (path.empty() || path.back() != '/') {
            path += '/';
        }
    }
    return path + name;
}

bool OnlySavesAgain(const ProcessingSettings& settings) {
    const ProcessingSettings today;
    return settings.overwriteOriginal && !AnyStageEnabled(settings) &&
           settings.saveFormat == today.saveFormat && settings.jpegQuality == today.jpegQuality &&
           !settings.jpegQualityFromSource && settings.jpegFullColour == today.jpegFullColour &&
           settings.pngCompression == today.pngCompression &&
           settings.tiffCompression == today.tiffCompression &&
           settings.metadata == today.metadata && settings.webpQuality == today.webpQuality &&
           settings.webpLossless == today.webpLossless && settings.avifQuality == today.avifQuality;
}

std::optional<JpegTurn> LosslessTurnFor(const ProcessingSettings& settings) {
    // The coefficients keep the source's quality and colour resolution: a quality or a
    // colour resolution of the user's own choosing asks for a new encoding.
    const ProcessingSettings today;
    if (!settings.losslessWhenPossible ||
        (!settings.jpegQualityFromSource && settings.jpegQuality != today.jpegQuality) ||
        settings.jpegFullColour != today.jpegFullColour) {
        return std::nullopt;
    }
    JpegTurn turn = JpegTurn::None;
    for (const Stage* stage : Stages()) {
        if (!stage->enabled(settings)) {
            continue;
        }
        const std::string_view name = stage->name;
        if (name == StageNames::kFlip) {
            if (settings.flipHorizontal && settings.flipVertical) {
                turn = ComposeTurns(turn, JpegTurn::Turn180);
            } else if (settings.flipHorizontal) {
                turn = ComposeTurns(turn, JpegTurn::MirrorLeftRight);
            } else if (settings.flipVertical) {
                turn = ComposeTurns(turn, JpegTurn::MirrorTopBottom);
            }
        } else if (name == StageNames::kRotate) {
            // Quarter turns only: any other angle draws new pixels.
            int quarters = 0;
            if (settings.rotateAngle == 90.0f) {
                quarters = 1;
            } else if (settings.rotateAngle == 180.0f) {
                quarters = 2;
            } else if (settings.rotateAngle == 270.0f) {
                quarters = 3;
            } else {
                return std::nullopt;
            }
            if (!settings.rotateClockwise) {
                quarters = 4 - quarters;
            }
            constexpr JpegTurn kClockwise[] = {JpegTurn::None, JpegTurn::Clockwise90,
                                               JpegTurn::Turn180, JpegTurn::Clockwise270};
            turn = ComposeTurns(turn, kClockwise[quarters]);
        } else if (name != StageNames::kCutting) {
            return std::nullopt; // the cut follows the turns; anything else draws pixels
        }
    }
    return turn;
}

std::string ExportPathFor(const ProcessingSettings& settings, const std::string& filePath,
                          const ExportNaming& naming) {
    if (settings.overwriteOriginal) {
        return ExportPathFor(settings, filePath); // beside the source, converted or not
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
    std::string name = NamePattern::FileName(pattern, fields);
    // A converted result takes its format's usual extension in place of the source's, as
    // without a pattern ({ext} still names the source's).
    if (const ImageFormat* format = TargetFormat(settings, fields.ext);
        format != nullptr && FormatTable::OfExtension(fields.ext) != format) {
        if (!fields.ext.empty()) {
            name.resize(name.size() - fields.ext.size() - 1);
        }
        name += "." + std::string(format->extensions[0]);
    }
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
                why.note = FillText(TrText("Export", "The folder %1 cannot be made."), {folder});
                SetFailure(reason, std::move(why));
                return false;
            }
        }
        at = slash + 1;
    }
}

namespace {

bool DefaultSaveOptions(const SaveOptions& options) {
    const SaveOptions defaults;
    return options.jpegQuality == defaults.jpegQuality &&
           options.jpegSubsampling == defaults.jpegSubsampling &&
           options.pngCompressionLevel == defaults.pngCompressionLevel &&
           options.tiffCompression == defaults.tiffCompression &&
           options.webpQuality == defaults.webpQuality &&
           options.webpLossless == defaults.webpLossless &&
           options.avifQuality == defaults.avifQuality && options.avifSpeed == defaults.avifSpeed &&
           // A copy would carry every block of metadata the policy is there to leave out.
           options.metadataPolicy == defaults.metadataPolicy;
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
        const ProcessingSettings& settings = request.configView->settings;
        bool saved = false;
        FailureReason reason;
        if (!MakeExportSubfolders(settings, output, &reason)) {
            return ExportFailed(request, output, std::move(reason));
        }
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
            const ProcessingSettings& settings = request.configView->settings;
            SaveOptions options = SaveOptionsFor(settings);
            // Only a JPEG result has a quality, or can be its source's blocks.
            EncoderId encoder{};
            const bool toJpeg = FindEncoderForPath(output, &encoder) && encoder == EncoderId::Jpeg;
            if (toJpeg && settings.jpegQualityFromSource) {
                if (const int quality = EstimateJpegQualityOfFile(request.filePath); quality > 0) {
                    options.jpegQuality = quality;
                }
            }
            LosslessSave lossless = LosslessSave::NotPossible;
            const std::optional<JpegTurn> turn =
                toJpeg ? LosslessTurnFor(settings) : std::optional<JpegTurn>();
            if (turn) {
                JpegCut cut;
                if (StageSizes::CutEnabled(settings)) {
                    cut = [&settings](int width, int height, JpegKeep* keep) {
                        StageSizes::Margins m;
                        if (!StageSizes::CutLeavesPicture(settings, width, height, &m)) {
                            return false;
                        }
                        *keep = {m.left, m.top, width - m.left - m.right,
                                 height - m.top - m.bottom};
                        return true;
                    };
                }
                lossless = SaveJpegLosslessly(
                    request.filePath, *turn, cut, view->displayImage.Width(),
                    view->displayImage.Height(), output, &view->metadata, &reason, options);
            }
            if (lossless == LosslessSave::NotPossible) {
                saved =
                    SaveImageFile(&view->displayImage, output, &view->metadata, &reason, options);
            } else {
                saved = lossless == LosslessSave::Saved;
            }
        }
        if (!saved) {
            if (inTrash && !Trash::Restore(trashed, originalPath)) {
                if (!reason.note.empty()) {
                    reason.note += ' ';
                }
                reason.note +=
                    FillText(TrText("Export", "The original is in %1."), {trashed.trashedFile});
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
