// quillmar-batch: the window program's batch, for scripts and terminals.
#include "BatchOptions.h"
#include "ConsoleBatch.h"
#include "FileListInput.h"
#include "FolderInput.h"
#include "QuillmarBuildInfo.h"
#include "TerminalText.h"
#include "image/codecs/SafeFileWriter.h"
#include "processing/BatchEngine.h"
#include "processing/BatchRunner.h"
#include "processing/FilePlan.h"
#include "processing/PathIdentity.h"
#include "processing/ProcessRequest.h"
#include "processing/ProgressState.h"
#include "settings/Presets.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

ProgressState progress;
std::atomic<int> interrupts{0};

void WriteToStderr(const char* text) {
    size_t length = 0;
    while (text[length] != '\0') {
        ++length;
    }
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, text, length);
}

// The first Ctrl+C asks the batch to stop before the next file, as Esc does in the window.
// The second ends the program at once; a file being written is still only a temporary
// file, which is removed, so no source is left half-written.
void OnInterrupt(int) {
    if (interrupts.fetch_add(1) == 0) {
        progress.cancelRequested.store(true);
        WriteToStderr("\nStopping after the current file (Ctrl+C again to stop at once).\n");
        return;
    }
    RemovePendingTemporaryFiles();
    _exit(130);
}

// What the plan does to the entry at a file's target, in the dry run's fourth field.
const char* ReplacedText(const PlannedFile& file) {
    if (file.replaced == ReplacedGoes::Nowhere) {
        return "-";
    }
    const bool trash = file.replaced == ReplacedGoes::ToTrash;
    if (file.atTarget == AtTarget::OwnSource) {
        return trash ? "source, to the Trash" : "source, for good";
    }
    return trash ? "other file, to the Trash" : "other file, for good";
}

// The command line's own words for a run refused as a whole.
void TellWhatToChooseInstead() {
    std::fputs("quillmar-batch: give another --output-folder, a --name that changes the names, "
               "--existing number, or no --output-folder to overwrite the originals (--trash "
               "keeps them).\n",
               stderr);
}

// --dry-run: one line per file, "route<TAB>source<TAB>target<TAB>replaced<TAB>reason", and
// the exit status the run would have. Nothing is touched.
int PrintPlan(const RunPlan& plan, const std::vector<ConsoleFileList::Item>& items,
              bool nullRecords, bool foldersUnreadable) {
    bool anyRefused = false;
    for (size_t k = 0; k < plan.files.size(); ++k) {
        const PlannedFile& file = plan.files[k];
        anyRefused = anyRefused || file.Refused();
        auto field = [nullRecords](const std::string& text) {
            return nullRecords ? text : EscapeForTerminal(text);
        };
        const std::string line = std::string(RouteName(file.route)) + '\t' +
                                 field(items[k].shownPath) + '\t' + field(file.target) + '\t' +
                                 ReplacedText(file) + '\t' +
                                 field(file.Refused() ? file.refusal.Text() : std::string()) +
                                 (nullRecords ? '\0' : '\n');
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    std::fflush(stdout);
    if (plan.Refused()) {
        std::fprintf(stderr, "quillmar-batch: %s\n", EscapeForTerminal(plan.refusal).c_str());
        TellWhatToChooseInstead();
        return 2;
    }
    return anyRefused || foldersUnreadable ? 1 : 0;
}

void InstallInterruptHandler() {
    // SIGTERM, SIGHUP and the other ending signals remove a temporary file of ours and
    // end the program at once; Ctrl+C gets its two steps below.
    InstallTemporaryFileCleanup();
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    BatchOptions options;
    std::string error;
    const ParseOutcome outcome = ParseBatchOptions({argv + 1, argv + argc}, &options, &error);
    if (!options.presetNotice.empty() &&
        (outcome == ParseOutcome::Run || outcome == ParseOutcome::SavePreset)) {
        std::fprintf(stderr, "quillmar-batch: %s\n",
                     EscapeForTerminal(options.presetNotice).c_str());
    }
    switch (outcome) {
    case ParseOutcome::Help:
        std::fputs(BatchHelpText().c_str(), stdout);
        return 0;
    case ParseOutcome::Version:
        std::printf("quillmar-batch %s\n", QUILLMAR_VERSION);
        return 0;
    case ParseOutcome::Error:
        std::fprintf(stderr, "quillmar-batch: %s\nTry 'quillmar-batch --help' for more.\n",
                     EscapeForTerminal(error).c_str());
        return 2;
    case ParseOutcome::SavePreset: {
        if (!Presets::Save(options.savePreset, options.settings, &error)) {
            std::fprintf(stderr, "quillmar-batch: %s\n", EscapeForTerminal(error).c_str());
            return 1;
        }
        std::fprintf(stderr, "quillmar-batch: preset \"%s\" saved in %s\n",
                     EscapeForTerminal(options.savePreset).c_str(),
                     EscapeForTerminal(Presets::Folder()).c_str());
        return 0;
    }
    case ParseOutcome::Run:
        break;
    }
    if (!options.filesFrom.empty()) {
        if (!ReadFileList(options.filesFrom, options.filesFromNul, &options.files, &error)) {
            std::fprintf(stderr, "quillmar-batch: %s\n", EscapeForTerminal(error).c_str());
            return 2;
        }
        if (options.files.empty()) {
            return 0; // an empty list, as find may give: nothing to do
        }
    }
    BatchEngine::SetFilesInFlight(options.jobs);
    // A folder that cannot take the results is known now, not after every file has been
    // decoded and processed.
    if (!CheckOutputFolder(options.settings, &error)) {
        std::fprintf(stderr, "quillmar-batch: %s\n", EscapeForTerminal(error).c_str());
        return 2;
    }

    ConsoleOutput output(::isatty(STDERR_FILENO) == 1, options.nullRecords);
    SetMessagePresenter(&output);
    std::vector<ConsoleFileList::Item> items;
    std::vector<std::string> fullPaths;
    std::vector<std::string> roots;
    bool foldersUnreadable = false;
    {
        std::vector<std::string> given = std::move(options.files);
        options.files.clear();
        // The output folder is never read as a source: its earlier results are no photos
        // of this run.
        FolderExpansion expanded = ExpandBatchFolders(
            given, options.recursive,
            options.settings.overwriteOriginal ? std::string() : options.settings.exportFolder);
        for (const auto& [folder, why] : expanded.unreadable) {
            output.ShowMessage("quillmar-batch: cannot read the folder " + folder + ": " + why);
            foldersUnreadable = true;
        }
        for (const std::string& link : expanded.linksNotFollowed) {
            output.ShowMessage("quillmar-batch: not followed, a link to a folder: " + link);
        }
        for (BatchInputFile& file : expanded.files) {
            options.files.push_back(std::move(file.path));
            roots.push_back(file.root.empty() ? std::string() : AbsolutePathAsGiven(file.root));
        }
    }
    for (const std::string& file : options.files) {
        // Never normalised as text: "link/../a.png" is the file the system opens for it.
        fullPaths.push_back(AbsolutePathAsGiven(file));
    }
    // A file given twice is processed once, where it first appears, as the window's list
    // takes it once.
    const std::vector<int> earlier = EarlierSameFile(fullPaths);
    for (size_t i = 0; i < options.files.size(); ++i) {
        if (earlier[i] >= 0) {
            output.ShowMessage("Skipped, given twice: " + options.files[i] + " (the same file as " +
                               options.files[size_t(earlier[i])] + ")");
            continue;
        }
        items.push_back({options.files[i], fullPaths[i], "", false, roots[i]});
    }
    ConsoleFileList list(std::move(items), &output);
    if (options.dryRun) {
        SetMessagePresenter(nullptr);
        return PrintPlan(PlanBatch(list.Files(), options.settings), list.Items(),
                         options.nullRecords, foldersUnreadable);
    }
    ConsolePreview preview;

    ProcessRequest request;
    request.stage = StageIndex::File;
    request.filePath = "NULL";
    request.progressSpan = 100.0f;
    request.progressBase = 0.0f;
    request.requestMode = kRequestAll;
    request.childView = &preview;
    request.progressDlg = &progress;
    request.settings = options.settings;
    request.files = list.Files();
    // Each failure is printed as it happens, before the next file's progress.
    request.reportFailure = ShowFailure;

    InstallInterruptHandler();
    progress.workerRunning.store(true);
    // The progress line, redrawn like the progress dialog's timer does.
    std::mutex waitMutex;
    std::condition_variable finished;
    std::thread painter([&] {
        std::unique_lock lock(waitMutex);
        float shownPercent = -1;
        std::string shownText;
        while (progress.workerRunning.load()) {
            const float percent = progress.progressPercent.load();
            const std::string text = progress.ProgressText();
            if (percent != shownPercent || text != shownText) {
                output.DrawProgress(percent, text);
                shownPercent = percent;
                shownText = text;
            }
            finished.wait_for(lock, std::chrono::milliseconds(100));
        }
    });
    const BatchResult counts = RunBatch(request, &list);
    {
        std::lock_guard lock(waitMutex);
        progress.workerRunning.store(false);
    }
    finished.notify_all();
    painter.join();
    output.ClearProgress();
    SetMessagePresenter(nullptr);
    if (!counts.refusal.empty()) {
        TellWhatToChooseInstead();
        return 2;
    }
    if (options.settings.moveOriginalsToTrash) {
        if (options.settings.overwriteOriginal) {
            std::fprintf(stderr, "%d %s moved to the Trash.\n", counts.trashed,
                         counts.trashed == 1 ? "original" : "originals");
        }
        if (counts.otherTrashed > 0 || !options.settings.overwriteOriginal) {
            std::fprintf(stderr, "%d replaced %s moved to the Trash.\n", counts.otherTrashed,
                         counts.otherTrashed == 1 ? "file" : "files");
        }
    }

    if (progress.cancelRequested.load()) {
        return 130;
    }
    return list.AllOk() && !foldersUnreadable ? 0 : 1;
}
