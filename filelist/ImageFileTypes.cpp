/*
 * Builds the image file type rows for file dialogs from the format table and answers whether a
 * file name has a known extension. The first row, "Supported files", collects every format's
 * extensions, and one row per format follows in chooserPosition order. FilterStrings turns each
 * row into a dialog filter with case-free glob patterns. IsImageFileName checks only against that
 * first row.
 */
#include "ImageFileTypes.h"

#include "image/FormatTable.h"

#include <QCoreApplication>
#include <string_view>

namespace ImageFileTypes {

namespace {

// Empty extension slots are skipped, so no row ever holds an empty extension.
QStringList ExtensionsOf(const ImageFormat& format) {
    QStringList extensions;
    for (std::string_view extension : format.extensions) {
        if (!extension.empty()) {
            extensions << QString::fromLatin1(extension.data(), qsizetype(extension.size()));
        }
    }
    return extensions;
}

// "JPG files(*.jpg;*.jpeg;*.jpe)": the usual extension in capitals, then every extension.
QString LabelOf(const QStringList& extensions) {
    QStringList patterns;
    for (const QString& extension : extensions) {
        patterns << "*." + extension;
    }
    return QCoreApplication::translate("ImageFileTypes", "%1 files(%2)")
        .arg(extensions.front().toUpper(), patterns.join(';'));
}

} // namespace

const std::vector<Row>& Rows() {
    // The JPEG and TIFF rows take every usual spelling of their extension, and the first
    // row takes them all: a folder of mixed photographs is added in one trip.
    static const std::vector<Row> rows = [] {
        std::vector<Row> made{
            {QCoreApplication::translate("ImageFileTypes", "Supported files"), {}}};
        for (const ImageFormat& format : FormatTable::Formats()) {
            made.front().extensions << ExtensionsOf(format);
        }
        for (const ImageFormat* format : FormatTable::InOrder(&ImageFormat::chooserPosition)) {
            const QStringList extensions = ExtensionsOf(*format);
            made.push_back({LabelOf(extensions), extensions});
        }
        return made;
    }();
    return rows;
}

// Each letter becomes a bracket of both cases, and anything without case stays as it is: "jp2"
// gives "*.[jJ][pP]2".
QString AnyCasePattern(const QString& extension) {
    QString pattern = "*.";
    for (const QChar c : extension) {
        const QChar lower = c.toLower();
        const QChar upper = c.toUpper();
        if (lower == upper) {
            pattern += c;
        } else {
            pattern += QString("[%1%2]").arg(lower, upper);
        }
    }
    return pattern;
}

QStringList FilterStrings() {
    QStringList filters;
    for (const Row& row : Rows()) {
        QStringList patterns;
        for (const QString& extension : row.extensions) {
            patterns << AnyCasePattern(extension);
        }
        // Patterns are joined by spaces after the translated label, e.g. "JPG files(*.jpg;*.jpeg)
        // (*.[jJ][pP][gG] *.[jJ][pP][eE][gG])".
        filters << row.label + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

bool IsImageFileName(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf('.');
    // A slash after the last dot means that dot belongs to a folder name, so "a.d/photo" has no
    // extension. "photo." yields an empty extension, which never matches because no row holds one.
    if (dot < 0 || fileName.indexOf('/', dot) >= 0) {
        return false;
    }
    const QString extension = fileName.mid(dot + 1);
    for (const QString& known : Rows().front().extensions) {
        if (extension.compare(known, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace ImageFileTypes
