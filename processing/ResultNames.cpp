#include "ResultNames.h"

#include "image/FormatTable.h"
#include "image/ImageCodec.h"
#include "settings/NamePattern.h"
#include "settings/ProcessingSettings.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

const ImageFormat* ChosenSaveFormat(const ProcessingSettings& settings) {
    using F = ProcessingSettings::SaveFormat;
    switch (settings.saveFormat) {
    case F::SameAsSource:
        return nullptr;
    case F::Jpeg:
        return &FormatTable::OfEncoder(EncoderId::Jpeg);
    case F::Png:
        return &FormatTable::OfEncoder(EncoderId::Png);
    case F::Tiff:
        return &FormatTable::OfEncoder(EncoderId::Tiff);
    case F::Bmp:
        return &FormatTable::OfEncoder(EncoderId::Bmp);
    case F::Gif:
        return &FormatTable::OfEncoder(EncoderId::Gif);
    case F::Webp:
        return &FormatTable::OfEncoder(EncoderId::Webp);
    case F::Avif:
        return &FormatTable::OfEncoder(EncoderId::Avif);
    }
    return nullptr;
}

namespace {

// The format a result is written in: the chosen one, or for a source of a format that is
// read only (HEIC) saved "as the source", the format that stands in for it (JPEG).
const ImageFormat* TargetFormat(const ProcessingSettings& settings, std::string_view extension) {
    if (const ImageFormat* chosen = ChosenSaveFormat(settings)) {
        return chosen;
    }
    const ImageFormat* source = FormatTable::OfExtension(extension);
    if (source != nullptr && !source->Writable()) {
        return &FormatTable::OfEncoder(source->savedAs);
    }
    return nullptr;
}

} // namespace

std::string ExportPathFor(const ProcessingSettings& settings, const std::string& filePath) {
    const size_t slash = filePath.rfind('/');
    std::string name = slash == std::string::npos ? filePath : filePath.substr(slash + 1);
    // A converted result takes its format's usual extension; a name whose extension is
    // already one of that format's keeps it (photo.jpeg stays photo.jpeg as JPEG).
    // A name's leading dot (".photo") hides it; it does not start an extension.
    size_t dot = name.rfind('.');
    if (dot == 0) {
        dot = std::string::npos;
    }
    const std::string_view extension =
        dot == std::string::npos ? std::string_view() : std::string_view(name).substr(dot + 1);
    if (const ImageFormat* format = TargetFormat(settings, extension)) {
        if (FormatTable::OfExtension(extension) != format) {
            name = name.substr(0, dot) + "." + std::string(format->extensions[0]);
        }
    }
    std::string path;
    if (settings.overwriteOriginal) {
        // Beside the source: the source itself when the name stays.
        path = slash == std::string::npos ? std::string() : filePath.substr(0, slash + 1);
    } else {
        path = settings.exportFolder;
        if (path.empty() || path.back() != '/') {
            path += '/';
        }
    }
    return path + name;
}

std::string ExportPathFor(const ProcessingSettings& settings, const std::string& filePath,
                          const ExportNaming& naming) {
    if (settings.overwriteOriginal) {
        return ExportPathFor(settings, filePath); // beside the source, converted or not
    }
    const size_t slash = filePath.rfind('/');
    const std::string sourceName =
        slash == std::string::npos ? filePath : filePath.substr(slash + 1);
    NamePattern::Fields fields;
    NamePattern::SplitName(sourceName, &fields.name, &fields.ext);
    // ".png" is a PNG without a name rather than a hidden file without an extension: the
    // pattern replaces the name, and the extension stays.
    if (fields.ext.empty() && fields.name.size() > 1 && fields.name[0] == '.' &&
        FormatTable::OfExtension(std::string_view(fields.name).substr(1)) != nullptr) {
        fields.ext = fields.name.substr(1);
        fields.name.clear();
    }
    fields.position = naming.position;
    fields.width = naming.width;
    fields.height = naming.height;
    fields.date = naming.date;
    const std::string& pattern = settings.exportNamePattern.empty()
                                     ? std::string(NamePattern::kDefault)
                                     : settings.exportNamePattern;
    std::string name = NamePattern::FileName(pattern, fields);
    // A converted result takes its format's usual extension in place of the source's, as
    // without a pattern ({ext} still names the source's).
    if (const ImageFormat* format = TargetFormat(settings, fields.ext);
        format != nullptr && FormatTable::OfExtension(fields.ext) != format) {
        if (!fields.ext.empty()) {
            name.resize(name.size() - fields.ext.size() - 1);
        }
        name += "." + std::string(format->extensions[0]);
    }
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        return {};
    }
    std::string path = settings.exportFolder;
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    // The folders between the root the file was added with and the file itself.
    std::string root = naming.root;
    while (root.size() > 1 && root.back() == '/') {
        root.pop_back();
    }
    if (!root.empty() && slash != std::string::npos && filePath.size() > root.size() + 1 &&
        filePath.compare(0, root.size(), root) == 0 && filePath[root.size()] == '/') {
        const std::string below = filePath.substr(root.size() + 1, slash - root.size());
        // Only plain folder names: "." and ".." parts would lead out of the export folder.
        bool plain = true;
        size_t start = 0;
        while (start < below.size()) {
            const size_t end = below.find('/', start);
            const std::string part = below.substr(start, end - start);
            if (part == "." || part == ".." || part.empty()) {
                plain = false;
            }
            start = end == std::string::npos ? below.size() : end + 1;
        }
        if (plain) {
            path += below;
        }
    }
    return path + name;
}

std::string ExifCaptureDate(const uint8_t* exif, size_t size) {
    if (exif == nullptr || size < 8) {
        return {};
    }
    const bool little = exif[0] == 'I' && exif[1] == 'I';
    if (!little && !(exif[0] == 'M' && exif[1] == 'M')) {
        return {};
    }
    auto u16 = [&](size_t at) -> uint32_t {
        return little ? uint32_t(exif[at] | exif[at + 1] << 8)
                      : uint32_t(exif[at] << 8 | exif[at + 1]);
    };
    auto u32 = [&](size_t at) -> uint32_t {
        return little ? (u16(at) | u16(at + 2) << 16) : (u16(at) << 16 | u16(at + 2));
    };
    // The entry of `tag` in the IFD at `ifd`: its offset in the block, or 0.
    auto find = [&](uint32_t ifd, uint32_t tag) -> size_t {
        if (ifd < 8 || size_t(ifd) + 2 > size) {
            return 0;
        }
        const uint32_t count = u16(ifd);
        for (uint32_t k = 0; k < count; ++k) {
            const size_t entry = size_t(ifd) + 2 + size_t(k) * 12;
            if (entry + 12 > size) {
                return 0;
            }
            if (u16(entry) == tag) {
                return entry;
            }
        }
        return 0;
    };
    const size_t pointer = find(u32(4), 0x8769);
    if (pointer == 0 || u16(pointer + 2) != 4) {
        return {};
    }
    const size_t entry = find(u32(pointer + 8), 0x9003);
    if (entry == 0 || u16(entry + 2) != 2 || u32(entry + 4) < 10) {
        return {};
    }
    const uint32_t count = u32(entry + 4);
    const size_t at = count <= 4 ? entry + 8 : size_t(u32(entry + 8));
    if (at + 10 > size) {
        return {};
    }
    // "YYYY:MM:DD hh:mm:ss"
    std::string date(reinterpret_cast<const char*>(exif + at), 10);
    for (size_t k = 0; k < 10; ++k) {
        const bool separator = k == 4 || k == 7;
        if (separator ? date[k] != ':' && date[k] != '-' : date[k] < '0' || date[k] > '9') {
            return {};
        }
    }
    if (date == "0000:00:00") {
        return {};
    }
    date[4] = '-';
    date[7] = '-';
    return date;
}
