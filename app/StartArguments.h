#pragma once

#include <QString>
#include <QStringList>

// The window program's command line: `quillmar [OPTION]... [FILE|FOLDER]...`, as a file
// manager's "Open with" runs it (the desktop entry's `Exec=quillmar %F`). The files are
// queued by the file list's own rules and the first is shown.
struct StartArguments {
    enum class Outcome { Run, Help, Version, Error };
    Outcome outcome = Outcome::Run;
    QStringList paths;      // files and folders, as given ("file://" addresses as paths)
    bool recursive = false; // -r, --recursive: folders give their subfolders' files too
    QString error;          // for Error: what was wrong
};

// `arguments` without the program name. "--" ends the options; a lone "-" is a path.
StartArguments ParseStartArguments(const QStringList& arguments);

// The text of --help.
QString StartHelpText();
