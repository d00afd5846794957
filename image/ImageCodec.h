#pragma once

#include "FailureReason.h"

#include <string>

class TwDIB;

// Reading and writing image files. Paths are UTF-8.
//
// Threading: every function here is reentrant and keeps no state between calls; the
// batch calls them on its worker thread while the image lock is held.

// The formats that can be written. The encoder list holds them in this order.
enum class EncoderId { Bmp, Jpeg, Gif, Tiff, Png };

struct ImageEncoderInfo {
    const char* formatDescription; // "BMP", "JPEG", "GIF", "TIFF", "PNG"
    EncoderId id;
};

// The encoders in list order: BMP, JPEG, GIF, TIFF, PNG.
const ImageEncoderInfo* ImageEncoders(int* count);

// Decodes the file into a 24-bit bottom-up image composited over opaque black, with no
// metadata. The decoder is chosen from the file's content, not its name. On failure the
// target is left exactly as it was, and `reason` (when given) says why.
bool LoadImageFile(const std::string& filePath, TwDIB* target, FailureReason* reason = nullptr);

// Encodes the image in the format that the path's extension names, with that encoder's
// default settings. The file is written under a temporary name in the target folder and
// renamed over the target only when complete, so a failure never damages an existing file.
// On failure `reason` (when given) says why.
bool SaveImageFile(const TwDIB* image, const std::string& filePath,
                   FailureReason* reason = nullptr);

// The extension is the text after the last "." of the whole path (folders included),
// upper-cased (a to z only); "JPG" and "JPE" become "JPEG" and "TIF" becomes "TIFF".
bool FindEncoderForPath(const std::string& filePath, EncoderId* encoder);

// The first encoder whose format description equals the name exactly (case-sensitive).
bool FindEncoderByFormat(const std::string& formatName, EncoderId* encoder);
