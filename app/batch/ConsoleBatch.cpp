/*
 * Prints the batch's messages, result records and progress line, and records each file's outcome.
 * Every ConsoleOutput write holds outputMutex and first erases a drawn progress line, so no text
 * lands on the end of that line, which has no newline; the painter thread's next DrawProgress
 * draws it again below. ConsoleFileList gives the pipeline its absolute paths with their roots,
 * records each outcome in FileDone, prints it through the shared ConsoleOutput, and AllOk sums the
 * run up at the end.
 */
#include "ConsoleBatch.h"

#include "TerminalText.h"

#include <cstdio>

void ConsoleOutput::ShowMessage(const std::string& text) {
    std::lock_guard lock(outputMutex);
    ClearProgressLocked();
    std::fprintf(stderr, "%s\n", EscapeForTerminal(text).c_str());
}

void ConsoleOutput::ShowDetailedMessage(const std::string& text, const std::string& details) {
    std::lock_guard lock(outputMutex);
    ClearProgressLocked();
    std::fprintf(stderr, "%s\n  %s\n", EscapeForTerminal(text).c_str(),
                 EscapeForTerminal(details).c_str());
}

void ConsoleOutput::PrintResult(const std::string& status, const std::string& path) {
    std::lock_guard lock(outputMutex);
    ClearProgressLocked();
    // A path cannot hold NUL, so a NUL-ended record can carry it as it is.
    const std::string record = status + '\t' + (nullRecords ? path : EscapeForTerminal(path)) +
                               (nullRecords ? '\0' : '\n');
    // Written with fwrite rather than a %s format, because a NUL-ended record would be cut at its
    // NUL; flushed at once so a script reading the pipe gets each record as its file finishes.
    std::fwrite(record.data(), 1, record.size(), stdout);
    std::fflush(stdout);
}

void ConsoleOutput::PrintNote(const std::string& path, const std::string& note) {
    std::lock_guard lock(outputMutex);
    ClearProgressLocked();
    std::fprintf(stderr, "  %s: %s\n", EscapeForTerminal(path).c_str(),
                 EscapeForTerminal(note).c_str());
}

void ConsoleOutput::DrawProgress(float percent, const std::string& file) {
    // showProgress is const, so it is read without the lock.
    if (!showProgress) {
        return;
    }
    std::lock_guard lock(outputMutex);
    // One line, redrawn in place: the percentage and the file under way.
    std::fprintf(stderr, "\r\033[K%5.1f%%  %s", double(percent), EscapeForTerminal(file).c_str());
    std::fflush(stderr);
    progressShown = true;
}

void ConsoleOutput::ClearProgress() {
    std::lock_guard lock(outputMutex);
    ClearProgressLocked();
}

// The caller holds outputMutex. Without a drawn line this does nothing, so a terminal without
// progress never gets these escape codes.
void ConsoleOutput::ClearProgressLocked() {
    if (progressShown) {
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
        progressShown = false;
    }
}

std::vector<BatchFile> ConsoleFileList::Files() const {
    std::vector<BatchFile> files;
    files.reserve(items.size());
    for (const Item& item : items) {
        // Only the absolute path and the root reach the pipeline; shownPath stays here for the
        // records.
        files.push_back({item.fullPath, item.root});
    }
    return files;
}

void ConsoleFileList::FileDone(int file, const RunResult& result) {
    // `file` indexes items in the order of Files(); at() throws std::out_of_range outside it.
    Item& entry = items.at(size_t(file));
    entry.done = result.Ok();
    entry.status = result ? "OK" : "Error";
    output->PrintResult(entry.status, entry.shownPath);
    // A note is printed only under a result that is Ok().
    if (result.Ok() && !result.note.empty()) {
        output->PrintNote(entry.shownPath, result.note);
    }
}

bool ConsoleFileList::AllOk() const {
    // An empty list counts as all OK.
    for (const Item& item : items) {
        if (!item.done) {
            return false;
        }
    }
    return true;
}
