// The batch against a model of what it may do to a folder tree. Random small trees (nested
// folders, same-named photos of different formats, links, earlier results, an export folder
// beside the photos, inside them or the photos' own folder) meet random option sets (mode,
// format, name pattern, folders kept, Trash, existing-file policy, operations, files under
// way); each run works on real files, and what changed is checked against a snapshot:
//
// - every entry that existed is unchanged, or is one the plan listed as replaced (a source by
//   its own result, or another file by the policy that allows it), and each replaced entry is
//   in the Trash when the Trash is chosen;
// - nothing else changed: every new entry is the result of a file reported "OK" (or a folder
//   made for one), and no temporary file is left;
// - every "OK" has its result, a picture (or the source's own bytes when copied);
// - the rules hold whatever the plan says: no other source of the run is replaced, nothing
//   else in a source folder without the Replace policy, no original by an export, and the
//   Trash changes no route.
//
// The cases come from one seed (QUILLMAR_MODEL_SEED, else a fixed one) and their number from
// QUILLMAR_MODEL_CASES; a failing case prints the seed that makes it again.
#include "ProcessingFixtures.h"
#include "TestImages.h"
#include "image/ImageCodec.h"
#include "image/SaveOptions.h"
#include "processing/BatchEngine.h"
#include "processing/BatchRunner.h"
#include "processing/FilePlan.h"
#include "processing/PathIdentity.h"

#include <dirent.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kDefaultCases = 60; // the sanitizers make every file several times slower
#else
constexpr int kDefaultCases = 300;
#endif
constexpr uint32_t kDefaultSeed = 30;

int EnvNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

// One entry of the tree as the snapshot keeps it.
struct Entry {
    char kind;           // 'f' file, 'l' link, 'd' folder
    std::string content; // a file's bytes, a link's target
    bool operator==(const Entry&) const = default;
};
using Snapshot = std::map<std::string, Entry>; // by path below the case's folder

void Walk(const std::string& root, const std::string& below, Snapshot* out) {
    const std::string folder = below.empty() ? root : root + "/" + below;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    for (const std::string& name : names) {
        const std::string relative = below.empty() ? name : below + "/" + name;
        const std::string path = root + "/" + relative;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            continue;
        }
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
            (*out)[relative] = {'l', std::string(target, n > 0 ? size_t(n) : 0)};
        } else if (S_ISDIR(st.st_mode)) {
            (*out)[relative] = {'d', ""};
            Walk(root, relative, out);
        } else {
            (*out)[relative] = {'f', ReadFileBytes(path)};
        }
    }
}

// The window's list, with the folder each file was added with.
class RootedList : public TestFileList {
public:
    std::string ItemRoot(int item) override { return roots.at(size_t(item)); }
    std::vector<std::string> roots;
};

// A random tree, a random option set, and what came of running the batch over them.
class ModelCase {
public:
    ModelCase(uint32_t seed) : random(seed), trash(dir.File("data")) {}

    void Build() {
        for (const char* folder : {"photos", "photos/sub", "elsewhere"}) {
            ::mkdir(dir.File(folder).c_str(), 0755);
        }
        // The export folder: beside the photos, inside them, or their own folder.
        const int where = Pick(6);
        exportFolder = where <= 2 ? "out" : where <= 4 ? "photos/out" : "photos";
        ::mkdir(dir.File(exportFolder).c_str(), 0755);
        const char* names[] = {"IMG_1", "IMG_2", "a"};
        const char* extensions[] = {"png", "jpg", "bmp", "tif"};
        const char* folders[] = {"photos", "photos", "photos/sub", "elsewhere"};
        const int photos = 3 + Pick(5);
        for (int k = 0; k < photos; ++k) {
            const std::string name =
                std::string(folders[Pick(4)]) + "/" + names[Pick(3)] + "." + extensions[Pick(4)];
            Picture(name);
        }
        // A photo someone else keeps, and earlier results in the export folder.
        Picture("elsewhere/victim.png");
        for (int k = 1 + Pick(4); k > 0; --k) {
            Picture(exportFolder + "/" + names[Pick(3)] + "." + extensions[Pick(2)]);
        }
        // Links: a source of another format than its name says, and a link planted at a
        // name a result may take.
        const std::vector<std::string> files = Files();
        if (Pick(2) == 0 && !files.empty()) {
            Link("photos/link.jpg", files[Pick(int(files.size()))]);
        }
        if (Pick(2) == 0) {
            Link(exportFolder + "/" + names[Pick(3)] + ".png", "elsewhere/victim.png");
        }
    }

    void ChooseOptions() {
        ProcessingSettings& s = rig.config.settings;
        s.overwriteOriginal = Pick(2);
        s.exportFolder = dir.File(exportFolder);
        const ProcessingSettings::SaveFormat formats[] = {
            ProcessingSettings::SaveFormat::SameAsSource,
            ProcessingSettings::SaveFormat::SameAsSource, ProcessingSettings::SaveFormat::Jpeg,
            ProcessingSettings::SaveFormat::Png};
        s.saveFormat = formats[Pick(4)];
        const char* patterns[] = {"{name}", "{name}", "p{n}", "{name}_{width}", "x"};
        s.exportNamePattern = patterns[Pick(5)];
        s.moveOriginalsToTrash = Pick(2);
        const ProcessingSettings::ExistingFiles policies[] = {
            ProcessingSettings::ExistingFiles::Auto, ProcessingSettings::ExistingFiles::Fail,
            ProcessingSettings::ExistingFiles::Number, ProcessingSettings::ExistingFiles::Replace};
        s.existingFiles = policies[Pick(4)];
        switch (Pick(4)) {
        case 0: // a quarter turn: JPEGs of whole blocks are rearranged
            s.rotateEnabled = 1;
            s.rotateAngle = 90.0f;
            break;
        case 1:
            s.flipEnabled = 1;
            s.flipHorizontal = 1;
            break;
        case 2: // only shrinking: a small photo is copied or left as it is
            s.resizeMode = 1;
            s.resizeWidthValue = 16;
            s.resizeShrinkOnly = 1;
            break;
        default: // nothing to do but a new name or format
            break;
        }
        if (s.overwriteOriginal && !AnyOperation() &&
            s.saveFormat == ProcessingSettings::SaveFormat::SameAsSource) {
            s.flipEnabled = 1;
            s.flipVertical = 1;
        }
        withRoots = Pick(2) == 0;
        BatchEngine::SetFilesInFlight(Pick(2) == 0 ? 1 : 3);
        // The list: some of the tree's pictures in some order, one maybe twice.
        std::vector<std::string> files = Files();
        std::shuffle(files.begin(), files.end(), random);
        files.resize(std::min(files.size(), size_t(1 + Pick(6))));
        if (!files.empty() && Pick(4) == 0) {
            files.push_back(files.front());
        }
        for (const std::string& file : files) {
            sources.push_back(dir.File(file));
            roots.push_back(withRoots && file.rfind("photos/", 0) == 0 ? dir.File("photos") : "");
            list.items.push_back({"", sources.back(), false});
            list.roots.push_back(roots.back());
        }
    }

    void RunAndCheck() {
        Snapshot before;
        Walk(dir.Path(), "", &before);
        const RunPlan plan = PlanRun(sources, roots, rig.config.settings);
        CheckRules(plan);
        for (const PlannedFile& file : plan.files) {
            trace += "\n  " + std::string(RouteName(file.route)) + " " + Relative(file.source) +
                     " -> " + Relative(file.target) +
                     (file.Refused() ? " (" + file.refusal.Text() + ")" : "");
        }
        SCOPED_TRACE(trace);

        ProcessRequest request = rig.Request("File");
        request.requestMode = kRequestAll;
        const BatchResult done = RunBatchAll(request, &list);
        Snapshot after;
        Walk(dir.Path(), "", &after);

        if (plan.Refused()) {
            EXPECT_FALSE(done.refusal.empty());
            EXPECT_EQ(done.taken, 0);
            EXPECT_TRUE(after == before) << "a refused run changed the tree";
            return;
        }
        EXPECT_EQ(done.taken, int(sources.size()));
        EXPECT_EQ(done.succeeded + done.failed, done.taken);

        // What the run may have changed: each "OK" file's target (its writePath), and the
        // folders made on the way to one.
        std::set<std::string> mayChange;
        std::map<std::string, const PlannedFile*> resultAt;
        for (size_t k = 0; k < plan.files.size(); ++k) {
            const PlannedFile& file = plan.files[k];
            const bool ok = list.items[k].status == "OK";
            if (file.Refused()) {
                EXPECT_FALSE(ok) << Relative(file.source) << " was refused but reported OK";
                continue;
            }
            if (!ok || file.route == FileRoute::Untouched) {
                continue;
            }
            const std::string at = Relative(file.writePath);
            mayChange.insert(at);
            resultAt[at] = &file;
            for (size_t slash = at.find('/'); slash != std::string::npos;
                 slash = at.find('/', slash + 1)) {
                mayChange.insert(at.substr(0, slash));
            }
        }
        for (const auto& [path, entry] : before) {
            if (path.rfind("data", 0) == 0) {
                continue;
            }
            const auto now = after.find(path);
            const bool same = now != after.end() && now->second == entry;
            if (!same) {
                EXPECT_TRUE(mayChange.count(path) > 0)
                    << path << " changed, and no result of the run goes there";
            }
        }
        for (const auto& [path, entry] : after) {
            EXPECT_EQ(path.find(".quillmar-"), std::string::npos)
                << "temporary file left: " << path;
            if (path.rfind("data", 0) == 0 || before.count(path) > 0) {
                continue;
            }
            EXPECT_TRUE(mayChange.count(path) > 0)
                << path << " is new, and no result of the run goes there";
        }
        // Every "OK" has its result; every replaced entry is in the Trash when chosen.
        const std::map<std::string, Entry> trashed = TrashedByPath();
        for (const auto& [at, file] : resultAt) {
            const auto now = after.find(at);
            ASSERT_TRUE(now != after.end() && now->second.kind == 'f') << at << ": no result";
            if (file->route == FileRoute::Copy) {
                EXPECT_EQ(now->second.content,
                          before.at(Relative(RealPathOf(file->source))).content);
            } else {
                TwDIB result;
                EXPECT_TRUE(LoadImageFile(dir.File(at), &result)) << at << " is no picture";
            }
            if (file->replaced == ReplacedGoes::ToTrash) {
                const auto kept = trashed.find(RealPathOf(PathParts(dir.File(at))));
                ASSERT_TRUE(kept != trashed.end()) << at << " replaced but not in the Trash";
                EXPECT_TRUE(kept->second == before.at(at))
                    << at << ": the Trash holds another file";
            }
        }
    }

    std::string trace;

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    bool AnyOperation() const {
        const ProcessingSettings& s = rig.config.settings;
        return s.rotateEnabled || s.flipEnabled || s.resizeMode != 0;
    }

    void Picture(const std::string& name) {
        TwDIB image;
        const bool blocks = Pick(2) == 0; // whole JPEG blocks, larger than the shrink's 16
        MakePattern(&image, blocks ? 32 : 8, blocks ? 16 : 6, uint32_t(Pick(1000)));
        SaveOptions options;
        options.jpegQuality = 60 + Pick(40);
        SaveImageFile(&image, dir.File(name), nullptr, nullptr, options);
    }

    void Link(const std::string& name, const std::string& target) {
        ::unlink(dir.File(name).c_str());
        ::symlink(dir.File(target).c_str(), dir.File(name).c_str());
    }

    // The pictures of the tree outside the Trash (links included), below the case's folder.
    std::vector<std::string> Files() const {
        Snapshot all;
        Walk(dir.Path(), "", &all);
        std::vector<std::string> files;
        for (const auto& [path, entry] : all) {
            if (entry.kind != 'd' && path.rfind("data", 0) != 0) {
                files.push_back(path);
            }
        }
        return files;
    }

    std::string Relative(const std::string& path) const {
        const std::string base = RealPathOf(dir.Path()) + "/";
        if (path.rfind(base, 0) == 0) {
            return path.substr(base.size());
        }
        return path.rfind(dir.Path() + "/", 0) == 0 ? path.substr(dir.Path().size() + 1) : path;
    }

    // The real folder of a path, and its name.
    static std::string PathParts(const std::string& path) {
        const size_t slash = path.rfind('/');
        return RealPathOf(path.substr(0, slash)) + path.substr(slash);
    }

    // What the Trash holds, by the path its info file names.
    std::map<std::string, Entry> TrashedByPath() const {
        std::map<std::string, Entry> kept;
        Snapshot trash;
        Walk(dir.File("data/Trash"), "", &trash);
        for (const auto& [path, entry] : trash) {
            if (path.rfind("info/", 0) != 0) {
                continue;
            }
            const std::string name =
                path.substr(5, path.size() - 5 - std::string(".trashinfo").size());
            const size_t at = entry.content.find("Path=");
            const std::string encoded =
                entry.content.substr(at + 5, entry.content.find('\n', at) - at - 5);
            std::string decoded;
            for (size_t k = 0; k < encoded.size(); ++k) {
                if (encoded[k] == '%' && k + 2 < encoded.size()) {
                    decoded += char(std::stoi(encoded.substr(k + 1, 2), nullptr, 16));
                    k += 2;
                } else {
                    decoded += encoded[k];
                }
            }
            const auto file = trash.find("files/" + name);
            if (file != trash.end()) {
                kept[decoded] = file->second;
            }
        }
        return kept;
    }

    // The rules, checked on the plan by the model's own reckoning.
    void CheckRules(const RunPlan& plan) {
        const ProcessingSettings& s = rig.config.settings;
        std::set<std::string> sourceFolders;
        std::set<std::string> sourceEntries;
        for (const std::string& source : sources) {
            sourceFolders.insert(RealPathOf(source.substr(0, source.rfind('/'))));
            const std::string real = RealPathOf(source);
            if (!real.empty()) {
                sourceFolders.insert(real.substr(0, real.rfind('/')));
            }
            struct stat st {};
            if (::lstat(source.c_str(), &st) == 0) {
                sourceEntries.insert(std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino));
            }
            if (::stat(source.c_str(), &st) == 0) {
                sourceEntries.insert(std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino));
            }
        }
        ProcessingSettings trashFlipped = s;
        trashFlipped.moveOriginalsToTrash = !s.moveOriginalsToTrash;
        const RunPlan other = PlanRun(sources, roots, trashFlipped);
        for (size_t k = 0; k < plan.files.size(); ++k) {
            const PlannedFile& file = plan.files[k];
            EXPECT_EQ(other.files[k].route, file.route)
                << "the Trash changed the route of " << file.source;
            EXPECT_EQ(other.files[k].jpegQuality, file.jpegQuality);
            if (file.Refused() || file.replaced == ReplacedGoes::Nowhere) {
                continue;
            }
            EXPECT_EQ(file.replaced == ReplacedGoes::ToTrash, s.moveOriginalsToTrash != 0);
            if (file.atTarget == AtTarget::OwnSource) {
                EXPECT_TRUE(s.overwriteOriginal)
                    << "an export replaces its original " << file.source;
                continue;
            }
            struct stat st {};
            ASSERT_EQ(::lstat(file.writePath.c_str(), &st), 0);
            EXPECT_EQ(
                sourceEntries.count(std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino)),
                0u)
                << file.source << " replaces another source of the run: " << file.writePath;
            const std::string folder =
                RealPathOf(file.writePath.substr(0, file.writePath.rfind('/')));
            const bool replaceAllowed =
                s.existingFiles == ProcessingSettings::ExistingFiles::Replace ||
                (s.existingFiles == ProcessingSettings::ExistingFiles::Auto &&
                 sourceFolders.count(folder) == 0);
            EXPECT_TRUE(replaceAllowed) << file.source << " replaces " << file.writePath
                                        << " without the policy that allows it";
        }
    }

    std::mt19937 random;
    PipelineRig rig;
    RootedList list;
    TempDir& dir = rig.dir;
    HomeTrashScope trash;
    std::string exportFolder;
    bool withRoots = false;
    std::vector<std::string> sources;
    std::vector<std::string> roots;
};

TEST(BatchModel, NoOptionSetLosesOrChangesAFileItShouldNot) {
    const uint32_t seed = uint32_t(EnvNumber("QUILLMAR_MODEL_SEED", int(kDefaultSeed)));
    const int cases = EnvNumber("QUILLMAR_MODEL_CASES", kDefaultCases);
    for (int n = 0; n < cases; ++n) {
        const uint32_t caseSeed = seed + uint32_t(n) * 7919u;
        ModelCase one(caseSeed);
        one.Build();
        one.ChooseOptions();
        one.RunAndCheck();
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "case " << n
                          << " failed; run it alone with QUILLMAR_MODEL_SEED=" << caseSeed
                          << " QUILLMAR_MODEL_CASES=1";
            break;
        }
    }
    BatchEngine::SetFilesInFlight(0);
}

} // namespace
