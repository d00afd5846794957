#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct ImageFormat;
struct ProcessingSettings;

// The names results take: beside the source when overwriting, or in the export folder under
// the name pattern, with the extension of the format the result is written in. The planner
// (FilePlan.h) names every file of a run with these before the first one is touched.
//
// Threading: pure functions of their arguments; any thread.

// The format the settings convert every result to, or null for "Same as source".
const ImageFormat* ChosenSaveFormat(const ProcessingSettings& settings);

// The source path itself when overwriting; otherwise the export folder, exactly one "/",
// and the source's file name (a path without any "/" is a file name as a whole). When the
// settings choose a format whose extensions the name's is not one of, the name takes that
// format's usual extension instead ("photo.png" -> "photo.jpg"), beside the source when
// overwriting (the source then stays).
std::string ExportPathFor(const ProcessingSettings& settings, const std::string& filePath);

// What a result's path is made of beyond the source: the folder it was added with (empty
// for a file added on its own) and the name pattern's fields that the source's name does
// not give (its position in the run, the result's size, the capture date).
struct ExportNaming {
    std::string root;
    int position = 1;
    int width = 0;
    int height = 0;
    std::string date;
};

// As above, with the export name pattern applied and, for a file under `naming.root`, its
// folders below that root kept under the export folder. Overwriting ignores both. Empty
// when the pattern leaves no usable name for this source (nothing, "." or ".."). The result
// keeps an extension whatever the pattern: a source named ".png" is a PNG without a name,
// so "{date}_{n:3}" names its result "2021-06-30_007.png".
std::string ExportPathFor(const ProcessingSettings& settings, const std::string& filePath,
                          const ExportNaming& naming);

// The capture date (YYYY-MM-DD) that an EXIF block (TIFF-structured, byte order mark first)
// gives in DateTimeOriginal; empty when it has none or the block is damaged.
std::string ExifCaptureDate(const uint8_t* exif, size_t size);
