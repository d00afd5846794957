#include "FilePlan.h"

#include "PathIdentity.h"
#include "PathParts.h"
#include "ResultNames.h"
#include "SaveDecisions.h"
#include "Stage.h"
#include "StageSizes.h"
#include "image/ImageCodec.h"
#include "image/TwDIB.h"
#include "image/metadata/PhotoMetadata.h"
#include "settings/NamePattern.h"
#include "settings/ProcessingSettings.h"
#include "text/TextCatalogue.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <set>
#include <sys/stat.h>

namespace {

using PathParts::FolderOf;
using PathParts::NameOf;

// The entry's key: its device and inode (the entry itself, a link as the link).
std::string EntryKey(const FileIdentity& identity) {
    return "inode:" + std::to_string(identity.device) + ":" + std::to_string(identity.inode);
}

// The key of the name a result takes: the entry there, or the real folder and the name.
std::string TargetKey(const std::string& path, const FileIdentity& there) {
    if (there.exists) {
        return EntryKey(there);
    }
    const std::string folder = RealPathOf(FolderOf(path));
    return "path:" + (folder.empty() ? FolderOf(path) : folder) + "/" + NameOf(path);
}

// What the run knows of each source before any file is touched.
struct SourceFacts {
    FileIdentity entry;   // the name itself (a link as the link)
    FileIdentity real;    // the file the name leads to
    std::string realPath; // empty when it leads nowhere
};

SourceFacts FactsOf(const std::string& source) {
    SourceFacts facts;
    facts.entry = FileIdentity::Of(source);
    facts.realPath = RealPathOf(source);
    if (!facts.realPath.empty()) {
        facts.real = FileIdentity::Of(facts.realPath);
    }
    return facts;
}

// The date of the file's last change, YYYY-MM-DD in local time.
std::string FileDate(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return {};
    }
    std::tm local{};
    ::localtime_r(&st.st_mtime, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// What the plan needs to read of a picture: its upright size (for the result's size, and
// for a resize that may leave it as it is) and the capture date. Both come from the file's
// headers where its format allows (a JPEG's frame header and EXIF block), so that planning
// a folder of large photos decodes none of them.
struct PictureFacts {
    int width = 0;
    int height = 0;
    std::string date;
};

bool ReadPictureFacts(const std::string& source, bool wantsDate, PictureFacts* facts) {
    PhotoMetadata metadata;
    if (!ReadImageHeader(source, &facts->width, &facts->height, &metadata)) {
        return false;
    }
    if (wantsDate) {
        facts->date = ExifCaptureDate(metadata.exif.data(), metadata.exif.size());
        if (facts->date.empty()) {
            facts->date = FileDate(source);
        }
    }
    return true;
}

// Whether the picture decodes, as the run would load it: a file is copied as it is only
// when the run could have made its result, a damaged one fails at its load instead. Only
// the smallest picture the decoder gives is made.
bool PictureDecodes(const std::string& source) {
    TwDIB picture;
    LoadReduction reduction;
    reduction.smallestWanted = [](int, int, int* w, int* h) {
        *w = 1;
        *h = 1;
        return true;
    };
    return LoadImageFile(source, &picture, nullptr, nullptr, &reduction);
}

// Whether the resize alone is on: only then does the picture's size decide whether any
// operation changes it (a resize that leaves a picture at its size).
bool OnlyResizeDecides(const ProcessingSettings& settings) {
    int enabled = 0;
    for (const Stage* stage : Stages()) {
        enabled += stage->enabled(settings) ? 1 : 0;
    }
    return enabled == 1 && StageSizes::ResizeEnabled(settings);
}

FailureReason Because(std::string note, FileFailure kind = FileFailure::None) {
    return {kind, 0, std::move(note)};
}

// The first free name of the form "NAME-1.ext", "NAME-2.ext", ... beside `path`: nothing
// there, and not taken by another result of the run.
std::string FreeName(const std::string& path, const std::set<std::string>& taken) {
    const std::string folder = FolderOf(path);
    const std::string name = NameOf(path);
    size_t dot = name.rfind('.');
    if (dot == 0) {
        dot = std::string::npos;
    }
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    for (int n = 1; n < 100000; ++n) {
        const std::string candidate =
            (folder == "/" ? "" : folder) + "/" + stem + "-" + std::to_string(n) + extension;
        const FileIdentity there = FileIdentity::Of(candidate);
        if (!there.exists && taken.count(TargetKey(candidate, there)) == 0) {
            return candidate;
        }
    }
    return {};
}

// A JPEG that was to keep its blocks but cannot (its turn would move partial edge blocks, or
// its cut does not fall on blocks), and whose quality the user left alone: encoded again as
// its source was, at its quality and colour resolution, and the user is told why.
void KeepSourceEncoding(const std::string& source, PlannedFile* file) {
    const int quality = EstimateJpegQualityOfFile(source);
    if (quality <= 0) {
        return; // not a JPEG: the settings' encoding
    }
    file->jpegQuality = quality;
    JpegSubsampling subsampling{};
    if (ReadJpegSubsamplingOfFile(source, &subsampling)) {
        file->jpegSubsampling = subsampling;
    }
    file->note = TrText("BatchNotes", "re-encoded: not a whole number of blocks");
}

// What holds the target, as the rules tell the cases apart.
enum class Holder { Free, OwnSource, OtherSource, EarlierResult, Foreign };

} // namespace

const char* RouteName(FileRoute route) {
    switch (route) {
    case FileRoute::Lossless:
        return "lossless";
    case FileRoute::Encode:
        return "encode";
    case FileRoute::Copy:
        return "copy";
    case FileRoute::Untouched:
        return "untouched";
    case FileRoute::Refused:
        return "refused";
    }
    return "";
}

int RunPlan::ReplacedForGoodInSourceFolders() const {
    int count = 0;
    for (const PlannedFile& file : files) {
        count += file.replaced == ReplacedGoes::ForGood && file.inSourceFolder ? 1 : 0;
    }
    return count;
}

RunPlan PlanRun(const std::vector<std::string>& sources, const std::vector<std::string>& roots,
                const ProcessingSettings& settings) {
    using Existing = ProcessingSettings::ExistingFiles;
    const std::string& pattern = settings.exportNamePattern;
    const bool exporting = !settings.overwriteOriginal;
    const bool wantsSize =
        exporting && (NamePattern::Uses(pattern, "width") || NamePattern::Uses(pattern, "height"));
    const bool wantsDate = exporting && NamePattern::Uses(pattern, "date");
    const bool sizeDecidesCopy = OnlyResizeDecides(settings);
    const std::optional<JpegTurn> turn = LosslessTurnFor(settings);
    const JpegCut cut = LosslessCutFor(settings);

    RunPlan plan;
    plan.files.resize(sources.size());
    // Every entry the run reads (a source's name and the file it leads to), with the first
    // file that reads it, and every folder that holds a source.
    std::vector<SourceFacts> facts;
    facts.reserve(sources.size());
    std::map<std::string, size_t> readBy;
    std::set<std::string> sourceFolders;
    for (size_t i = 0; i < sources.size(); ++i) {
        facts.push_back(FactsOf(sources[i]));
        const SourceFacts& f = facts.back();
        if (f.entry.exists) {
            readBy.emplace(EntryKey(f.entry), i);
        }
        if (f.real.exists) {
            readBy.emplace(EntryKey(f.real), i);
            sourceFolders.insert(RealPathOf(FolderOf(f.realPath)));
        }
        if (const std::string folder = RealPathOf(FolderOf(sources[i])); !folder.empty()) {
            sourceFolders.insert(folder);
        }
    }
    // Every name a result of the run takes, with the file whose result it is.
    std::map<std::string, size_t> claimedBy;
    std::set<std::string> claimed;

    for (size_t i = 0; i < sources.size(); ++i) {
        const std::string& source = sources[i];
        const SourceFacts& mine = facts[i];
        PlannedFile& file = plan.files[i];
        file.source = source;
        file.jpegQuality = std::clamp(settings.jpegQuality, 1, 100);
        auto refuse = [&file](FailureReason why) {
            file.route = FileRoute::Refused;
            file.refusal = std::move(why);
        };

        ExportNaming naming;
        naming.root = i < roots.size() ? roots[i] : std::string();
        naming.position = int(i + 1);
        PictureFacts picture;
        bool pictureRead = false;
        bool known = true;
        if (wantsSize || wantsDate) {
            pictureRead = ReadPictureFacts(source, wantsDate, &picture);
            naming.date = picture.date;
            // A stage that can make no size fails for this file at its turn.
            known =
                pictureRead && (!wantsSize || ResultSize(settings, picture.width, picture.height,
                                                         &naming.width, &naming.height));
        }
        file.target = ExportPathFor(settings, source, naming);
        if (file.target.empty()) {
            file.target = ExportPathFor(settings, source);
            file.writePath = file.target;
            refuse(Because(TrText("BatchTargets", "The name pattern leaves no file name for it.")));
            continue;
        }
        file.writePath = file.target;

        // A source reached through a symbolic link, overwritten under its own name: the file
        // the link leads to is replaced, when its own name says the result's format.
        const bool ownName = settings.overwriteOriginal && file.target == source;
        if (ownName && mine.entry.isLink && mine.real.exists) {
            EncoderId result{};
            EncoderId real{};
            const bool sameFormat = FindEncoderForPath(file.target, &result) &&
                                    FindEncoderForPath(mine.realPath, &real) && result == real;
            if (!sameFormat) {
                refuse(Because(FillText(TrText("BatchTargets",
                                               "%1 is a link to %2, whose name does not say the "
                                               "result's format; nothing is written through it."),
                                        {NameOf(source), mine.realPath})));
                continue;
            }
            file.writePath = mine.realPath;
        }

        FileIdentity there = FileIdentity::Of(file.writePath);
        std::string key = TargetKey(file.writePath, there);
        const std::string folder = RealPathOf(FolderOf(file.target));
        file.inSourceFolder = !folder.empty() && sourceFolders.count(folder) > 0;

        Holder holder = Holder::Free;
        size_t other = 0;
        if (const auto earlier = claimedBy.find(key); earlier != claimedBy.end()) {
            holder = Holder::EarlierResult;
            other = earlier->second;
        } else if (there.exists && mine.entry.exists &&
                   (EntryKey(there) == EntryKey(mine.entry) ||
                    (mine.real.exists && EntryKey(there) == EntryKey(mine.real)))) {
            holder = Holder::OwnSource;
        } else if (const auto reader = there.exists ? readBy.find(EntryKey(there)) : readBy.end();
                   reader != readBy.end()) {
            holder = Holder::OtherSource;
            other = reader->second;
        } else if (there.exists) {
            holder = Holder::Foreign;
        }

        Existing policy = settings.existingFiles;
        if (policy == Existing::Auto) {
            policy = file.inSourceFolder ? Existing::Fail : Existing::Replace;
        }
        bool takeFreeName = false;
        switch (holder) {
        case Holder::Free:
            break;
        case Holder::OwnSource:
            if (exporting) {
                if (policy == Existing::Number) {
                    takeFreeName = true;
                    break;
                }
                // Exporting over the originals themselves is never what the export folder
                // was chosen for: the whole run is refused before any file.
                refuse(Because(TrText("BatchTargets", "The export folder is its own folder and "
                                                      "the name stays: it would replace its "
                                                      "original.")));
                if (plan.refusal.empty()) {
                    plan.refusal = FillText(
                        TrText("BatchTargets",
                               "The result of %1 would replace the original: the export folder "
                               "is the photo's own folder and the name stays the same. Choose "
                               "another export folder, a name pattern that changes the name, "
                               "numbered names for files already there, or overwriting the "
                               "originals (with the Trash to keep them)."),
                        {source});
                }
            }
            break;
        case Holder::OtherSource:
            if (policy == Existing::Number) {
                takeFreeName = true;
                break;
            }
            refuse(Because(
                FillText(TrText("BatchTargets", "It is the source of %1."), {sources[other]}),
                FileFailure::TargetInUse));
            break;
        case Holder::EarlierResult:
            if (policy == Existing::Number) {
                takeFreeName = true;
                break;
            }
            refuse(Because(
                FillText(TrText("BatchTargets", "It receives the result of %1."), {sources[other]}),
                FileFailure::TargetInUse));
            break;
        case Holder::Foreign:
            if (policy == Existing::Number) {
                takeFreeName = true;
            } else if (policy == Existing::Fail) {
                refuse(Because(FillText(TrText("BatchTargets", "%1 is already there and is not "
                                                               "this file's source"),
                                        {NameOf(file.target)})));
            }
            break;
        }
        if (takeFreeName) {
            file.target = FreeName(file.target, claimed);
            file.writePath = file.target;
            there = FileIdentity::Of(file.writePath);
            key = TargetKey(file.writePath, there);
            holder = Holder::Free;
            if (file.target.empty()) {
                refuse(Because(TrText("BatchTargets", "No free name is left for it.")));
            }
        }
        if (file.Refused()) {
            continue;
        }
        file.existing = there;
        file.atTarget = holder == Holder::Free        ? AtTarget::Nothing
                        : holder == Holder::OwnSource ? AtTarget::OwnSource
                                                      : AtTarget::OtherFile;
        // A file that cannot be read for its name fails at its load; it claims nothing.
        if (known) {
            claimedBy.emplace(key, i);
            claimed.insert(key);
        }

        // The route, decided from the source as it is now, before anything moves.
        EncoderId encoder{};
        const bool toJpeg = FindEncoderForPath(file.target, &encoder) && encoder == EncoderId::Jpeg;
        if (toJpeg) {
            file.jpegQuality = JpegQualityFor(settings, source);
        }
        bool copy = false;
        if (SavesAsSourceWhenUnchanged(settings, source, file.target)) {
            if (!AnyStageEnabled(settings)) {
                copy = true;
            } else if (sizeDecidesCopy) {
                if (!pictureRead) {
                    pictureRead = ReadPictureFacts(source, false, &picture);
                }
                copy = pictureRead && !AnyStageChanges(settings, picture.width, picture.height) &&
                       PictureDecodes(source);
            }
        }
        // A resize that leaves the picture at its size and a new encoding only for its
        // metadata: the blocks are kept (the picture's size decides, so it is read). As for a
        // copy, only of a picture that decodes: a damaged one fails at its load.
        std::optional<JpegTurn> fileTurn = turn;
        if (!copy && toJpeg && !fileTurn && sizeDecidesCopy) {
            if (!pictureRead) {
                pictureRead = ReadPictureFacts(source, false, &picture);
            }
            if (pictureRead) {
                fileTurn = LosslessTurnFor(settings, picture.width, picture.height);
            }
            if (fileTurn && !PictureDecodes(source)) {
                fileTurn.reset();
            }
        }
        int losslessWidth = 0;
        int losslessHeight = 0;
        if (copy) {
            file.route =
                file.atTarget == AtTarget::OwnSource ? FileRoute::Untouched : FileRoute::Copy;
        } else if (toJpeg && fileTurn &&
                   CanSaveJpegLosslessly(source, *fileTurn, cut, &losslessWidth, &losslessHeight)) {
            file.route = FileRoute::Lossless;
            file.losslessTurn = *fileTurn;
        } else {
            file.route = FileRoute::Encode;
            if (toJpeg && fileTurn) {
                KeepSourceEncoding(source, &file);
            }
        }
        if (file.atTarget != AtTarget::Nothing && file.route != FileRoute::Untouched) {
            file.replaced =
                settings.moveOriginalsToTrash ? ReplacedGoes::ToTrash : ReplacedGoes::ForGood;
        }
    }
    return plan;
}
