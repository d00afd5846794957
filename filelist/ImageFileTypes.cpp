#include "ImageFileTypes.h"

namespace ImageFileTypes {

const std::vector<Row>& Rows() {
    // The JPEG and TIFF rows take every usual spelling of their extension, and the first
    // row takes them all: a folder of mixed photographs is added in one trip.
    static const std::vector<Row> rows = {
        {"Supported files", {"jpg", "jpeg", "jpe", "png", "bmp", "gif", "tif", "tiff"}},
        {"JPG files(*.jpg;*.jpeg;*.jpe)", {"jpg", "jpeg", "jpe"}},
        {"BMP files(*.bmp)", {"bmp"}},
        {"PNG files(*.png)", {"png"}},
        {"GIF files(*.gif)", {"gif"}},
        {"TIF files(*.tif;*.tiff)", {"tif", "tiff"}},
    };
    return rows;
}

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
        filters << row.label + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

bool IsImageFileName(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf('.');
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
