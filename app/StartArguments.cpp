/*
 * Turns the window program's arguments into a StartArguments value in one pass, and builds the
 * --help text from the format table's descriptions and extensions.
 */
#include "StartArguments.h"

#include "image/FormatTable.h"

#include <QUrl>

StartArguments ParseStartArguments(const QStringList& arguments) {
    StartArguments result;
    bool onlyPaths = false;
    for (const QString& argument : arguments) {
        // A path is anything not starting with '-', a lone "-", or anything after "--"; for
        // example, "-" and "x.jpg" both land in paths. Option order does not matter, so "-r" after
        // the files still sets recursive.
        if (onlyPaths || argument.size() < 2 || !argument.startsWith('-')) {
            // A file manager may hand over addresses instead of paths.
            result.paths << (argument.startsWith("file://") ? QUrl(argument).toLocalFile()
                                                            : argument);
        } else if (argument == "--") {
            onlyPaths = true;
        } else if (argument == "-h" || argument == "--help") {
            // Help, version and an unknown option end the parse at once, so later arguments are
            // not looked at; paths gathered so far stay in result.
            result.outcome = StartArguments::Outcome::Help;
            return result;
        } else if (argument == "--version") {
            result.outcome = StartArguments::Outcome::Version;
            return result;
        } else if (argument == "-r" || argument == "--recursive") {
            result.recursive = true;
        } else {
            // Options are not combined, so "-rh" falls here as an unknown option.
            result.outcome = StartArguments::Outcome::Error;
            result.error = "unknown option " + argument;
            return result;
        }
    }
    return result;
}

QString StartHelpText() {
    return R"(Usage: quillmar [OPTION]... [FILE|FOLDER]...
Prepares many photographs at once: mirror, rotate, cut margins and resize, with a live
preview. For the same work from a terminal, see quillmar-batch.

Each FILE is queued in the file list and the first one is shown in the preview. A FOLDER
queues the image files directly inside it. Image files are )" +
           QString::fromStdString(FormatTable::Descriptions(" and ")) + "\n(" +
           QString::fromStdString(FormatTable::Extensions(".", " ")) +
           R"(, in any letter case); other paths are skipped
with a message, and a file already listed is not listed twice.

  -r, --recursive   also queue the image files in the folders' subfolders
  -h, --help        show this text
      --version     show the version
)";
}
