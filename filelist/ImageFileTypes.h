#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The kinds of image file the list takes. One table serves the file chooser's filter rows
// and the paths given on the command line or dropped onto the window, so that every way
// into the list accepts the same names.
//
// Threading: pure functions; any thread.
namespace ImageFileTypes {

struct Row {
    QString label;          // as the chooser shows it
    QStringList extensions; // lower case, without the dot
};

// The chooser's rows in order; the first ("Supported files") holds every extension.
const std::vector<Row>& Rows();

// A pattern that matches the extension in any letter case, also for file dialogs whose
// matching is case-sensitive (the desktop portal, GTK): "jpg" gives "*.[jJ][pP][gG]".
QString AnyCasePattern(const QString& extension);

// The chooser's filter strings: "label (pattern pattern ...)", one per row.
QStringList FilterStrings();

// True when the name ends in one of the extensions of the first row, in any letter case.
bool IsImageFileName(const QString& fileName);

} // namespace ImageFileTypes
