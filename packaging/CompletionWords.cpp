// Writes the shell completion from its template with quillmar-batch's options, so that the
// completion offers exactly the options and value words the program takes:
//
//   quillmar-completion-words TEMPLATE OUTPUT
//
// In the template, %OPTIONS% becomes every option name ("--flip-horizontal ... -z"), and a
// line that holds %VALUE_CASES% becomes the cases of a shell `case $prev in`, one per kind
// of value: a folder, a file, the option's words, or nothing to offer. Other markers
// (the formats' %EXTENSIONS%) are left for the format lists.
#include "app/batch/BatchOptions.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Joined(const std::vector<std::string>& words, const char* separator) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : separator) + word;
    }
    return text;
}

std::string Case(const std::vector<std::string>& names, const std::string& body) {
    return "        " + Joined(names, " | ") + ")\n" + body +
           "            return\n            ;;\n";
}

std::string ValueCases() {
    std::vector<std::string> free;
    std::string cases;
    for (const OptionCompletion& option : BatchOptionCompletions()) {
        switch (option.value) {
        case CompletedValue::None:
            break;
        case CompletedValue::Folder:
            cases += Case(option.names, "            _filedir -d\n");
            break;
        case CompletedValue::File:
            cases += Case(option.names, "            _filedir\n");
            break;
        case CompletedValue::Words:
            cases += Case(option.names, "            COMPREPLY=($(compgen -W '" +
                                            Joined(option.words, " ") + "' -- \"$cur\"))\n");
            break;
        case CompletedValue::Free:
            free.insert(free.end(), option.names.begin(), option.names.end());
            break;
        }
    }
    if (!free.empty()) {
        cases +=
            Case(free, "            # A number or a name of the user's own: nothing to offer.\n");
    }
    return cases;
}

std::string OptionNames() {
    std::vector<std::string> names;
    for (const OptionCompletion& option : BatchOptionCompletions()) {
        names.insert(names.end(), option.names.begin(), option.names.end());
    }
    return Joined(names, " ");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TEMPLATE OUTPUT\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    std::ostringstream output;
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("%VALUE_CASES%") != std::string::npos) {
            output << ValueCases();
            continue;
        }
        for (size_t at = line.find("%OPTIONS%"); at != std::string::npos;
             at = line.find("%OPTIONS%", at)) {
            const std::string names = OptionNames();
            line.replace(at, 9, names);
            at += names.size();
        }
        output << line << (in.eof() ? "" : "\n");
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << output.str();
    if (!out.flush()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
