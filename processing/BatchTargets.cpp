/*
 * Decides, before a run touches any file, where each result goes and which items are refused,
 * comparing files as the system resolves their paths. ResolvedFileKey gives each path a key:
 * device and inode for an existing file, else its resolved folder and name. PlanBatchTargets keys
 * every source first, then walks the items in list order so that the first claim on a target wins.
 * When the name pattern needs the result's size or date, each file is read for them before its
 * target path is built.
 */
#include "BatchTargets.h"

#include "Export.h"
#include "PathParts.h"
#include "Stage.h"
#include "image/ImageCodec.h"
#include "image/TwDIB.h"
#include "image/metadata/PhotoMetadata.h"
#include "settings/NamePattern.h"
#include "settings/ProcessingSettings.h"
#include "text/TextCatalogue.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using PathParts::FolderOf;
using PathParts::NameOf;

// realpath with a null buffer allocates its result, which the unique_ptr frees on every return; on
// failure *real is left untouched.
bool RealPath(const std::string& path, std::string* real) {
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                         &std::free);
    if (!resolved) {
        return false;
    }
    *real = resolved.get();
    return true;
}

// The path of the file a write to `path` replaces or creates: the links of the name itself
// followed (a dangling one included, as the writer follows it), then the folder resolved.
std::string ResolvedLocation(const std::string& path) {
    std::string current = path;
    // At most 40 links are followed, so a loop of links ends at the name last reached.
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            break;
        }
        char target[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), target, sizeof target - 1);
        if (n <= 0) {
            break;
        }
        target[n] = '\0';
        // A relative link target is read from the link's own folder, as the system reads it.
        current = target[0] == '/' ? std::string(target) : FolderOf(current) + "/" + target;
    }
    const std::string name = NameOf(current);
    std::string real;
    // Such a name is the folder itself, so the whole path is resolved rather than folder plus
    // name.
    if (name.empty() || name == "." || name == "..") {
        return RealPath(current, &real) ? real : current;
    }
    if (!RealPath(FolderOf(current), &real)) {
        return current; // a folder that does not exist: the save will fail on it
    }
    // The root resolves to "/", dropped here so that a name in it gives "/a", not "//a".
    return (real == "/" ? "" : real) + "/" + name;
}

} // namespace

// stat follows links, so a link and its target share one key; the prefixes keep inode keys and
// path keys from ever being equal.
std::string ResolvedFileKey(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        return "inode:" + std::to_string(uint64_t(st.st_dev)) + ":" +
               std::to_string(uint64_t(st.st_ino));
    }
    return "path:" + ResolvedLocation(path);
}

// For example, "./a//b/" with the working folder "/w" gives "/w/a/b". The working folder comes
// from realpath, so its own links are resolved; when it cannot be had, the path is returned as
// given.
std::string AbsolutePathAsGiven(const std::string& path) {
    std::string full = path;
    if (path.empty() || path[0] != '/') {
        std::string cwd;
        if (!RealPath(".", &cwd)) {
            return path;
        }
        full = cwd + "/" + path;
    }
    std::string tidy;
    size_t start = 0;
    // The `<=` lets the part after the last slash be handled; a trailing slash gives an empty
    // part, which is dropped.
    while (start <= full.size()) {
        size_t end = full.find('/', start);
        if (end == std::string::npos) {
            end = full.size();
        }
        const std::string part = full.substr(start, end - start);
        if (!part.empty() && part != ".") {
            tidy += "/" + part;
        }
        start = end + 1;
    }
    return tidy.empty() ? "/" : tidy;
}

std::vector<BatchTarget> PlanBatchTargets(const std::vector<std::string>& sources,
                                          const ProcessingSettings& settings) {
    return PlanBatchTargets(sources, {}, settings);
}

std::string ExifCaptureDate(const uint8_t* exif, size_t size) {
    if (exif == nullptr || size < 8) {
        return {};
    }
    // The byte order mark: "II" is little-endian, "MM" big-endian, anything else is not a TIFF
    // block.
    const bool little = exif[0] == 'I' && exif[1] == 'I';
    if (!little && !(exif[0] == 'M' && exif[1] == 'M')) {
        return {};
    }
    auto u16 = [&](size_t at) -> uint32_t {
        return little ? uint32_t(exif[at] | exif[at + 1] << 8)
                      : uint32_t(exif[at] << 8 | exif[at + 1]);
    };
    auto u32 = [&](size_t at) -> uint32_t {
        return little ? (u16(at) | u16(at + 2) << 16) : (u16(at) << 16 | u16(at + 2));
    };
    // The entry of `tag` in the IFD at `ifd`: its offset in the block, or 0.
    auto find = [&](uint32_t ifd, uint32_t tag) -> size_t {
        // Offsets below 8 would point into the header; each entry must fit in the block before its
        // tag is read.
        if (ifd < 8 || size_t(ifd) + 2 > size) {
            return 0;
        }
        const uint32_t count = u16(ifd);
        for (uint32_t k = 0; k < count; ++k) {
            const size_t entry = size_t(ifd) + 2 + size_t(k) * 12;
            if (entry + 12 > size) {
                return 0;
            }
            if (u16(entry) == tag) {
                return entry;
            }
        }
        return 0;
    };
    // The header holds the first IFD's offset at byte 4. Tag 0x8769 there must be of type 4
    // (LONG); its value at entry+8 is the EXIF IFD's offset.
    const size_t pointer = find(u32(4), 0x8769);
    if (pointer == 0 || u16(pointer + 2) != 4) {
        return {};
    }
    const size_t entry = find(u32(pointer + 8), 0x9003);
    // DateTimeOriginal must be ASCII (type 2) with at least the 10 characters of the date part.
    if (entry == 0 || u16(entry + 2) != 2 || u32(entry + 4) < 10) {
        return {};
    }
    const uint32_t count = u32(entry + 4);
    // A value of at most 4 bytes sits in the entry itself; a longer one, such as a full date
    // string, lies at the offset stored there.
    const size_t at = count <= 4 ? entry + 8 : size_t(u32(entry + 8));
    if (at + 10 > size) {
        return {};
    }
    // "YYYY:MM:DD hh:mm:ss"
    std::string date(reinterpret_cast<const char*>(exif + at), 10);
    for (size_t k = 0; k < 10; ++k) {
        const bool separator = k == 4 || k == 7;
        if (separator ? date[k] != ':' && date[k] != '-' : date[k] < '0' || date[k] > '9') {
            return {};
        }
    }
    // An all-zero date counts as none. Either separator comes out as '-'.
    if (date == "0000:00:00") {
        return {};
    }
    date[4] = '-';
    date[7] = '-';
    return date;
}

namespace {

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

// The result's size and the capture date, for a pattern that names them.
bool ReadNamingFacts(const std::string& source, const ProcessingSettings& settings, bool wantsSize,
                     bool wantsDate, ExportNaming* naming) {
    TwDIB picture;
    PhotoMetadata metadata;
    LoadReduction reduction;
    // Only the size and the metadata are wanted: the smallest picture the decoder gives.
    reduction.smallestWanted = [](int, int, int* w, int* h) {
        *w = 1;
        *h = 1;
        return true;
    };
    // The callback asks for a 1 by 1 picture, the smallest the decoder gives; the file's full size
    // still comes back in fullWidth and fullHeight for ResultSize.
    if (!LoadImageFile(source, &picture, &metadata, nullptr, &reduction)) {
        return false;
    }
    // A stage that can make no size fails for this file at its turn.
    if (wantsSize && !ResultSize(settings, reduction.fullWidth, reduction.fullHeight,
                                 &naming->width, &naming->height)) {
        return false;
    }
    if (wantsDate) {
        naming->date = ExifCaptureDate(metadata.exif.data(), metadata.exif.size());
        // Without an EXIF capture date, the date of the file's last change is used; that is empty
        // too when stat fails.
        if (naming->date.empty()) {
            naming->date = FileDate(source);
        }
    }
    return true;
}

} // namespace

std::vector<BatchTarget> PlanBatchTargets(const std::vector<std::string>& sources,
                                          const std::vector<std::string>& roots,
                                          const ProcessingSettings& settings) {
    const std::string& pattern = settings.exportNamePattern;
    const bool exporting = !settings.overwriteOriginal;
    // Overwriting the original uses no export name, so nothing is read for the pattern then.
    const bool wantsSize =
        exporting && (NamePattern::Uses(pattern, "width") || NamePattern::Uses(pattern, "height"));
    const bool wantsDate = exporting && NamePattern::Uses(pattern, "date");
    std::vector<BatchTarget> plan(sources.size());
    std::vector<std::string> sourceKeys;
    // Every file the run reads, with the first item that reads it.
    std::map<std::string, size_t> readBy;
    // All sources are keyed before any target, so an item's target is checked against every
    // source, later items' and refused items' included; emplace keeps the first reader of a
    // repeated source.
    for (size_t i = 0; i < sources.size(); ++i) {
        sourceKeys.push_back(ResolvedFileKey(sources[i]));
        readBy.emplace(sourceKeys.back(), i);
    }
    // Every file a result is written to, with the item that writes it.
    std::map<std::string, size_t> writtenBy;
    for (size_t i = 0; i < sources.size(); ++i) {
        BatchTarget& target = plan[i];
        ExportNaming naming;
        naming.root = i < roots.size() ? roots[i] : std::string();
        naming.position = int(i + 1);
        // Files are read here only when the pattern needs size or date; known is false when that
        // read fails.
        const bool known = !(wantsSize || wantsDate) ||
                           ReadNamingFacts(sources[i], settings, wantsSize, wantsDate, &naming);
        target.outputPath = ExportPathFor(settings, sources[i], naming);
        // The default export path is kept for the message to name; the item claims no target.
        if (target.outputPath.empty()) {
            target.outputPath = ExportPathFor(settings, sources[i]);
            target.refused = true;
            target.reason = {
                FileFailure::None, 0,
                TrText("BatchTargets", "The name pattern leaves no file name for it.")};
            continue;
        }
        if (!known) {
            continue; // its load fails at its turn; it claims nothing
        }
        const std::string key = ResolvedFileKey(target.outputPath);
        const auto reader = readBy.find(key);
        // A target whose key is the item's own source is allowed. For example, if b.png's result
        // would be named a.png while a.png is also a source, b.png is refused, even though a.png
        // comes first in the list.
        if (key != sourceKeys[i] && reader != readBy.end()) {
            target.refused = true;
            target.reason = {FileFailure::TargetInUse, 0,
                             FillText(TrText("BatchTargets", "It is the source of %1."),
                                      {sources[reader->second]})};
            continue;
        }
        // The first item to claim a key writes it; every later one with that key is refused.
        const auto writer = writtenBy.find(key);
        if (writer != writtenBy.end()) {
            target.refused = true;
            target.reason = {FileFailure::TargetInUse, 0,
                             FillText(TrText("BatchTargets", "It receives the result of %1."),
                                      {sources[writer->second]})};
            continue;
        }
        // Only items that pass every check claim their target, so a refused item never blocks a
        // later one.
        writtenBy.emplace(key, i);
    }
    return plan;
}

std::vector<int> EarlierSameFile(const std::vector<std::string>& paths) {
    std::vector<int> earlier(paths.size(), -1);
    std::map<std::string, int> first;
    for (size_t i = 0; i < paths.size(); ++i) {
        // Paths to the same file share a key. For example, {"a", "b", "./a"} gives {-1, -1, 0}.
        const auto [at, inserted] = first.emplace(ResolvedFileKey(paths[i]), int(i));
        if (!inserted) {
            earlier[i] = at->second;
        }
    }
    return earlier;
}
