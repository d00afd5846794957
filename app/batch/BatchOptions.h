#pragma once

#include "settings/ProcessingSettings.h"

#include <string>
#include <vector>

// The command line of quillmar-batch, turned into processing settings and a list of files.
struct BatchOptions {
    ProcessingSettings settings;
    std::vector<std::string> files;
    bool nullRecords = false;  // -z: result records end with NUL, paths unescaped
    int jobs = 0;              // --jobs: files under way at once; 0 as many as help
    std::string filesFrom;     // --files-from: a file listing more files ("-" standard input)
    bool filesFromNul = false; // -0: that list is NUL-separated
    std::string savePreset;    // --save-preset: write the settings under this name
    // Told once on standard error: the --preset named where results go, which it does not
    // hold and which was passed over.
    std::string presetNotice;
    // -r: a folder given gives the images of its subfolders too (a folder always gives
    // those directly inside it); their results keep the subfolders under --output-folder.
    bool recursive = false;
    // --dry-run: print the plan of every file and exit as the run would, touching nothing.
    bool dryRun = false;
};

// SavePreset: the settings are to be written as the preset options.savePreset, no file run.
enum class ParseOutcome { Run, Help, Version, Error, SavePreset };

// Values are checked with the settings form's own rules and messages; `error` then holds
// the message, prefixed by the option ("--width: Please input digits."). A command line
// with no operation and no output folder is refused too.
ParseOutcome ParseBatchOptions(const std::vector<std::string>& arguments, BatchOptions* options,
                               std::string* error);

// Checks, before any file is touched, that the output folder exists and can be written
// into; `error` then holds the reason. Always true when the files are overwritten.
bool CheckOutputFolder(const ProcessingSettings& settings, std::string* error);

// The text of --help. Its options come from the settings' options (settings/
// SettingsSchema.h) and the program's own, each declared once in BatchOptions.cpp.
std::string BatchHelpText();

// What an option's value is, for the shell completion.
enum class CompletedValue { None, Words, Free, File, Folder };

// An option as the shell completion offers it: its names (the long one first), what its
// value is and, for Words, the words it takes.
struct OptionCompletion {
    std::vector<std::string> names;
    CompletedValue value;
    std::vector<std::string> words;
};

// Every option of the command line, in the order of --help's table of settings first.
std::vector<OptionCompletion> BatchOptionCompletions();
