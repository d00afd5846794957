// Writes a file that lists the formats (the desktop entry, the AppStream metainfo, the shell
// completion) from its template, with the lists made from the format table, so that these
// files name exactly the formats the program reads:
//
//   quillmar-format-lists TEMPLATE OUTPUT
//
// In the template, %MIME_TYPES% becomes "image/jpeg;image/png;...;" (the desktop entry's
// form), %EXTENSIONS% "jpg|jpeg|...", %FORMAT_NAMES% "JPEG, PNG, ... and TIFF", and a line
// that holds %MIME_TYPE% is written once per format with that format's MIME type.
#include "image/FormatTable.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

void ReplaceAll(std::string* text, const std::string& marker, const std::string& value) {
    for (size_t at = text->find(marker); at != std::string::npos;
         at = text->find(marker, at + value.size())) {
        text->replace(at, marker.size(), value);
    }
}

} // namespace

// "JPEG, PNG, ... and AVIF": the formats results can be written in.
std::string WritableDescriptions() {
    std::vector<std::string_view> names;
    for (const ImageFormat& format : FormatTable::Formats()) {
        if (format.Writable()) {
            names.push_back(format.description);
        }
    }
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            text += i + 1 == names.size() ? " and " : ", ";
        }
        text += names[i];
    }
    return text;
}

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
    std::string output;
    std::string line;
    while (std::getline(in, line)) {
        const bool lastWithoutNewline = in.eof();
        if (line.find("%MIME_TYPE%") != std::string::npos) {
            for (const ImageFormat& format : FormatTable::Formats()) {
                std::string copy = line;
                ReplaceAll(&copy, "%MIME_TYPE%", std::string(format.mimeType));
                output += copy + "\n";
            }
            continue;
        }
        ReplaceAll(&line, "%MIME_TYPES%", FormatTable::MimeTypes(";"));
        ReplaceAll(&line, "%EXTENSIONS%", FormatTable::Extensions("", "|"));
        ReplaceAll(&line, "%FORMAT_NAMES%", FormatTable::Descriptions(" and "));
        ReplaceAll(&line, "%WRITABLE_NAMES%", WritableDescriptions());
        output += line;
        if (!lastWithoutNewline) {
            output += "\n";
        }
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << output;
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
