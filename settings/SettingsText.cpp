#include "SettingsText.h"

#include "InputValidation.h"
#include "NamePattern.h"
#include "text/TextCatalogue.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

namespace SettingsText {

namespace {

using S = ProcessingSettings;

struct Field {
    const char* name;
    std::function<std::string(const S&)> get;
    std::function<bool(S*, const std::string&)> set;
    // Says where results go: remembered by the window, never held by a preset.
    bool placement = false;
};

Field Placement(Field field) {
    field.placement = true;
    return field;
}

bool ParseInt(const std::string& text, int low, int high, int* value) {
    int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high) {
        return false;
    }
    *value = parsed;
    return true;
}

Field Flag(const char* name, int S::*member) {
    return {
        name, [member](const S& s) { return std::to_string(s.*member); },
        [member](S* s, const std::string& text) { return ParseInt(text, 0, 1, &(s->*member)); }};
}

// A number of pixels or percent; the unit's own bound is checked once all fields are read.
Field Number(const char* name, int S::*member, int low, int high) {
    return {name, [member](const S& s) { return std::to_string(s.*member); },
            [member, low, high](S* s, const std::string& text) {
                return ParseInt(text, low, high, &(s->*member));
            }};
}

template <typename Enum, size_t N>
Field Choice(const char* name, Enum S::*member, const char* const (&names)[N]) {
    return {name, [member, &names](const S& s) { return std::string(names[size_t(s.*member)]); },
            [member, &names](S* s, const std::string& text) {
                for (size_t k = 0; k < N; ++k) {
                    if (text == names[k]) {
                        s->*member = Enum(k);
                        return true;
                    }
                }
                return false;
            }};
}

constexpr const char* kFormats[] = {"same", "jpeg", "png", "tiff", "bmp", "gif", "webp", "avif"};
constexpr const char* kPngCompressions[] = {"fast", "default", "smallest"};
constexpr const char* kTiffCompressions[] = {"none", "lzw", "deflate"};
constexpr const char* kMetadata[] = {"all", "no-location", "none"};
constexpr const char* kExistingFiles[] = {"auto", "fail", "number", "replace"};

const std::vector<Field>& Table() {
    using namespace InputValidation;
    static const std::vector<Field> table = {
        Flag("flip", &S::flipEnabled),
        Flag("flip.horizontal", &S::flipHorizontal),
        Flag("flip.vertical", &S::flipVertical),
        Flag("rotate", &S::rotateEnabled),
        Flag("rotate.clockwise", &S::rotateClockwise),
        {"rotate.angle",
         [](const S& s) {
             char text[32];
             std::snprintf(text, sizeof text, "%.2f", double(s.rotateAngle));
             return std::string(text);
         },
         [](S* s, const std::string& text) {
             float angle = 0;
             if (CheckAngleText(text, &angle) != Verdict::Accepted) {
                 return false;
             }
             s->rotateAngle = angle;
             return true;
         }},
        Flag("cut.left", &S::cutLeftEnabled),
        Flag("cut.left.pixels", &S::cutLeftByPixel),
        Number("cut.left.value", &S::cutLeftValue, 0, kPixelBound),
        Flag("cut.right", &S::cutRightEnabled),
        Flag("cut.right.pixels", &S::cutRightByPixel),
        Number("cut.right.value", &S::cutRightValue, 0, kPixelBound),
        Flag("cut.top", &S::cutTopEnabled),
        Flag("cut.top.pixels", &S::cutTopByPixel),
        Number("cut.top.value", &S::cutTopValue, 0, kPixelBound),
        Flag("cut.bottom", &S::cutBottomEnabled),
        Flag("cut.bottom.pixels", &S::cutBottomByPixel),
        Number("cut.bottom.value", &S::cutBottomValue, 0, kPixelBound),
        Flag("resize.width", &S::resizeWidthEnabled),
        Flag("resize.width.pixels", &S::resizeWidthByPixel),
        Number("resize.width.value", &S::resizeWidthValue, 0, kPixelBound),
        Flag("resize.height", &S::resizeHeightEnabled),
        Flag("resize.height.pixels", &S::resizeHeightByPixel),
        Number("resize.height.value", &S::resizeHeightValue, 0, kPixelBound),
        Flag("resize.smooth", &S::resizeSmooth),
        Number("resize.mode", &S::resizeMode, 0, 3),
        Flag("resize.shrink-only", &S::resizeShrinkOnly),
        Placement(Flag("export.overwrite", &S::overwriteOriginal)),
        Placement({"export.folder", [](const S& s) { return s.exportFolder; },
                   [](S* s, const std::string& text) {
                       s->exportFolder = text;
                       return true;
                   }}),
        {"export.name", [](const S& s) { return s.exportNamePattern; },
         [](S* s, const std::string& text) {
             if (!text.empty() && !NamePattern::Check(text).empty()) {
                 return false;
             }
             s->exportNamePattern = text;
             return true;
         }},
        Placement(Flag("export.trash", &S::moveOriginalsToTrash)),
        Placement(Choice("export.existing", &S::existingFiles, kExistingFiles)),
        Choice("save.format", &S::saveFormat, kFormats),
        Number("save.jpeg.quality", &S::jpegQuality, 1, kQualityBound),
        Flag("save.jpeg.quality-from-source", &S::jpegQualityFromSource),
        Flag("save.jpeg.full-colour", &S::jpegFullColour),
        Choice("save.png.compression", &S::pngCompression, kPngCompressions),
        Choice("save.tiff.compression", &S::tiffCompression, kTiffCompressions),
        Flag("save.lossless", &S::losslessWhenPossible),
        Choice("save.metadata", &S::metadata, kMetadata),
        Number("save.webp.quality", &S::webpQuality, 1, kQualityBound),
        Flag("save.webp.lossless", &S::webpLossless),
        Number("save.avif.quality", &S::avifQuality, 1, kQualityBound),
    };
    return table;
}

const Field* Find(const std::string& name) {
    for (const Field& field : Table()) {
        if (name == field.name) {
            return &field;
        }
    }
    return nullptr;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A percentage beyond its unit's bound (say 5000 % after the unit flag was read as percent)
// is not a value the form would take: that field goes back to what it was. A sizing mode
// counts the sizes in pixels whatever their unit flags say, as the form does.
// `field`: the name of the field named in `problem`.
void KeepUnitBounds(const S& before, S* s, std::string* problem, std::string* field) {
    using namespace InputValidation;
    const struct {
        const char* name;
        int S::*byPixel;
        int S::*value;
        int percentBound;
    } values[] = {
        {"cut.left.value", &S::cutLeftByPixel, &S::cutLeftValue, kMarginPercentBound},
        {"cut.right.value", &S::cutRightByPixel, &S::cutRightValue, kMarginPercentBound},
        {"cut.top.value", &S::cutTopByPixel, &S::cutTopValue, kMarginPercentBound},
        {"cut.bottom.value", &S::cutBottomByPixel, &S::cutBottomValue, kMarginPercentBound},
        {"resize.width.value", &S::resizeWidthByPixel, &S::resizeWidthValue, kSizePercentBound},
        {"resize.height.value", &S::resizeHeightByPixel, &S::resizeHeightValue, kSizePercentBound},
    };
    for (const auto& v : values) {
        const bool sizeInPixels = v.percentBound == kSizePercentBound && s->resizeMode != 0;
        if (!(s->*v.byPixel) && !sizeInPixels && s->*v.value > v.percentBound) {
            s->*v.byPixel = before.*v.byPixel;
            s->*v.value = before.*v.value;
            if (problem != nullptr && problem->empty()) {
                *problem = FillText(TrText("SettingsText", "%1: %2"),
                                    {v.name, BoundMessage(v.percentBound)});
                *field = v.name;
            }
        }
    }
}

} // namespace

bool IsPlacement(const std::string& name) {
    const Field* field = Find(name);
    return field != nullptr && field->placement;
}

void TakePlacement(const ProcessingSettings& from, ProcessingSettings* to) {
    for (const Field& field : Table()) {
        if (field.placement) {
            // A value one record holds is one every record takes.
            field.set(to, field.get(from));
        }
    }
}

std::vector<std::pair<std::string, std::string>> Fields(const ProcessingSettings& settings,
                                                        Scope scope) {
    std::vector<std::pair<std::string, std::string>> fields;
    for (const Field& field : Table()) {
        if (scope == Scope::Preset && field.placement) {
            continue;
        }
        fields.emplace_back(field.name, field.get(settings));
    }
    return fields;
}

bool SetField(ProcessingSettings* settings, const std::string& name, const std::string& value) {
    const Field* field = Find(name);
    ProcessingSettings changed = *settings;
    if (field == nullptr || !field->set(&changed, value)) {
        return false;
    }
    *settings = std::move(changed);
    return true;
}

std::string Write(const ProcessingSettings& settings, Scope scope) {
    std::string text;
    for (const auto& [name, value] : Fields(settings, scope)) {
        text += name + " = " + value + "\n";
    }
    return text;
}

bool Read(const std::string& text, ProcessingSettings* settings, std::string* problem, Scope scope,
          ReadNotes* notes) {
    const ProcessingSettings before = *settings;
    ReadNotes found;
    std::string first;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::string trimmed = Trimmed(line);
        if (trimmed.empty() || trimmed[0] == '#') {
            continue;
        }
        const size_t equals = trimmed.find('=');
        const std::string name = Trimmed(trimmed.substr(0, equals));
        const std::string value =
            equals == std::string::npos ? std::string() : Trimmed(trimmed.substr(equals + 1));
        if (equals != std::string::npos && scope == Scope::Preset && IsPlacement(name)) {
            found.skippedPlacement = true;
            continue;
        }
        if (equals == std::string::npos || !SetField(settings, name, value)) {
            if (first.empty()) {
                first =
                    Find(name) == nullptr
                        ? FillText(TrText("SettingsText", "unknown setting \"%1\""), {name})
                        : FillText(TrText("SettingsText", "%1: cannot take \"%2\""), {name, value});
                found.problemLine = number;
            }
            continue;
        }
        found.lines[name] = number;
    }
    std::string beyondBound;
    KeepUnitBounds(before, settings, &first, &beyondBound);
    if (const auto at = found.lines.find(beyondBound); at != found.lines.end()) {
        found.problemLine = at->second; // the value's line, which went back
    }
    if (problem != nullptr) {
        *problem = first;
    }
    if (notes != nullptr) {
        *notes = std::move(found);
    }
    return first.empty();
}

} // namespace SettingsText
