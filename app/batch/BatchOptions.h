#pragma once

#include "ProcessingSettings.h"

#include <string>
#include <vector>

// The command line of quillmar-batch, turned into processing settings and a list of files.
struct BatchOptions {
    ProcessingSettings settings;
    std::vector<std::string> files;
};

enum class ParseOutcome { Run, Help, Version, Error };

// Values are checked with the settings form's own rules and messages; `error` then holds
// the message, prefixed by the option ("--width: Please input digits.").
ParseOutcome ParseBatchOptions(const std::vector<std::string>& arguments, BatchOptions* options,
                               std::string* error);

// The text of --help.
std::string BatchHelpText();
