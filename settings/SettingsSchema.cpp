/*
 * Builds two fixed tables and answers lookups in them. The first has one Row per settings key: its
 * text key, type, group, the field of S it stands for, its bounds and help, and the predicates
 * that say when the form enables it. The second has one Option per command-line option, naming its
 * Row by key. A Row turns its field into text and back, compares and copies it, and reads or
 * writes it as a number. Rows() and Options() build their vectors on first call and never change
 * them, so the pointers that Find and FindOption return stay valid for the program's life.
 */
#include "SettingsSchema.h"

#include "InputValidation.h"
#include "NamePattern.h"
#include "text/TextCatalogue.h"

#include <charconv>
#include <cstdio>

namespace SettingsSchema {

namespace {

using namespace InputValidation;

// Takes only a whole decimal integer inside low..high, both ends included. from_chars takes no
// leading '+' or space, and text after the digits makes end stop short, so "1x" and " 1" are
// refused while "01" reads as 1. A number too large for int gives an error code. On any failure
// *value is left as it was.
bool ParseInt(const std::string& text, int low, int high, int* value) {
    int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high) {
        return false;
    }
    *value = parsed;
    return true;
}

// A Row holds plain function pointers for enum fields, since each enum has its own type. This
// instantiation per member gives such a pointer, which reads the field as its underlying int.
template <auto Member> int EnumGet(const S& s) {
    return int(s.*Member);
}

// Casts any int into the enum without a range check. SetText only passes an index of words;
// SetNumber passes what its caller gives.
template <auto Member> void EnumSet(S* s, int value) {
    using Enum = std::remove_reference_t<decltype(s->*Member)>;
    s->*Member = Enum(value);
}

// A Flag row stores into an int field. SetText accepts only "0" or "1" for it.
Row Flag(const char* key, Group group, int S::*member, const char* help) {
    Row row{.key = key, .type = Type::Flag, .group = group, .intMember = member};
    row.help = help;
    return row;
}

// A flag that an option or the form turns on beside a switch.
Row Under(Row row, const char* switchKey, bool (*enabled)(const S&)) {
    // Under records both the switch the flag belongs to and when it is enabled. When, below, sets
    // only the predicate.
    row.switchKey = switchKey;
    row.enabled = enabled;
    return row;
}

Row When(Row row, bool (*enabled)(const S&)) {
    row.enabled = enabled;
    return row;
}

// A row the form shows by itself, at the end of its group (see Row::caption): the caption
// and tooltip are written QUILLMAR_TEXT_NOOP("TwConfigView", "...").
[[maybe_unused]] Row Shown(Row row, const char* caption, const char* tip,
                           std::vector<const char*> choices = {}) {
    row.caption = caption;
    row.tip = tip;
    row.choices = std::move(choices);
    return row;
}

// Marks the row as a placement row; the four export rows wrapped in it are the only users here.
Row Placement(Row row) {
    row.placement = true;
    return row;
}

// least and most are the inclusive range that SetText checks for an Int row.
Row Int(const char* key, Group group, int S::*member, int least, int most, const char* help) {
    Row row{.key = key, .type = Type::Int, .group = group, .intMember = member};
    row.least = least;
    row.most = most;
    row.help = help;
    return row;
}

// A margin or a size: a number of pixels or percent, turned on by its switch.
Row ValueWithUnit(const char* key, Group group, int S::*member, int percentMost,
                  const char* unitKey, const char* switchKey, bool (*enabled)(const S&),
                  const char* help) {
    // most is the pixel bound, and percentMost the bound while the unit flag at unitKey says
    // percent. UnitBound chooses between them. The least here is 0; Size raises it for the command
    // line.
    Row row = Int(key, group, member, 0, kPixelBound, help);
    row.percentMost = percentMost;
    row.unitKey = unitKey;
    row.switchKey = switchKey;
    row.enabled = enabled;
    return row;
}

template <auto Member>
Row Enum(const char* key, Group group, std::vector<const char*> words, const char* help) {
    Row row{.key = key,
            .type = Type::Enum,
            .group = group,
            .enumGet = &EnumGet<Member>,
            .enumSet = &EnumSet<Member>,
            .words = std::move(words)};
    // The word at index k stands for enum value k, in both Text and SetText. So most is the last
    // index: the eight format words give 0..7.
    row.most = int(row.words.size()) - 1;
    row.help = help;
    return row;
}

// When the form enables a field: the operation's switch, the sizing mode, the export mode,
// the chosen format.
bool FlipOn(const S& s) {
    return s.flipEnabled != 0;
}
bool RotateOn(const S& s) {
    return s.rotateEnabled != 0;
}
bool CutLeftOn(const S& s) {
    return s.cutLeftEnabled != 0;
}
bool CutRightOn(const S& s) {
    return s.cutRightEnabled != 0;
}
bool CutTopOn(const S& s) {
    return s.cutTopEnabled != 0;
}
bool CutBottomOn(const S& s) {
    return s.cutBottomEnabled != 0;
}
// Width and height by their switches and units only without a sizing mode.
bool SizedBySides(const S& s) {
    // Mode 0 is "width and height", per the help of resize.mode. Only then do the width and height
    // switches count.
    return s.resizeMode == 0;
}
bool WidthUnitUsed(const S& s) {
    return s.resizeMode == 0 && s.resizeWidthEnabled != 0;
}
bool HeightUnitUsed(const S& s) {
    return s.resizeMode == 0 && s.resizeHeightEnabled != 0;
}
// A sizing mode reads the width's value (the edge, the box's width) and, to fit a box, the
// height's.
bool WidthValueUsed(const S& s) {
    // Modes 1, 2 and 3 all read the width's value: as the long edge, the short edge or the box's
    // width. Mode 0 reads it only when the width switch is on.
    return s.resizeMode != 0 || s.resizeWidthEnabled != 0;
}
bool HeightValueUsed(const S& s) {
    // Only fitting a box (mode 3) reads the height's value among the sizing modes. Mode 1 with the
    // height switch on gives false, for example.
    return s.resizeMode == 3 || (s.resizeMode == 0 && s.resizeHeightEnabled != 0);
}
bool Exporting(const S& s) {
    return s.overwriteOriginal == 0;
}
using F = S::SaveFormat;
bool JpegChosen(const S& s) {
    // SameAsSource counts as JPEG, PNG and TIFF alike, because the source may be any of them.
    return s.saveFormat == F::SameAsSource || s.saveFormat == F::Jpeg;
}
bool WebpChosen(const S& s) {
    return s.saveFormat == F::Webp;
}
bool WebpQualityUsed(const S& s) {
    // Lossless WebP does not use the quality, so the quality row is enabled only when lossless is
    // off.
    return s.saveFormat == F::Webp && s.webpLossless == 0;
}
bool AvifChosen(const S& s) {
    return s.saveFormat == F::Avif;
}
bool PngChosen(const S& s) {
    return s.saveFormat == F::SameAsSource || s.saveFormat == F::Png;
}
bool TiffChosen(const S& s) {
    return s.saveFormat == F::SameAsSource || s.saveFormat == F::Tiff;
}
// BMP and GIF carry no metadata.
bool CarriesMetadata(const S& s) {
    return s.saveFormat != F::Bmp && s.saveFormat != F::Gif;
}

// Returns an empty string to accept and a message to refuse, which is how SetText reads it. The
// --name option calls NamePattern::Check directly, so only this row lets an empty pattern through
// without asking Check.
std::string RefuseNamePattern(const std::string& text) {
    // An empty pattern is the source's own name.
    return text.empty() ? std::string() : NamePattern::Check(text);
}

// The vector keeps the order of the list below. Both Find overloads scan it from the front and
// return the first match, so each key names one row.
std::vector<Row> MakeRows() {
    constexpr Group kFlip = Group::Flip;
    constexpr Group kRotate = Group::Rotate;
    constexpr Group kCut = Group::Cut;
    constexpr Group kResize = Group::Resize;
    constexpr Group kExport = Group::Export;
    // Float and String rows have no helper, so angle, folder and name are built field by field
    // before the list.
    Row angle{.key = "rotate.angle",
              .type = Type::Float,
              .group = kRotate,
              .floatMember = &S::rotateAngle};
    // SetText of a Float row goes by CheckAngleText, not by least and most.
    angle.most = 360;
    angle.enabled = &RotateOn;
    angle.help = "the angle of the turn, in degrees";
    // The folder row has no refuse function, so SetText stores any text for it.
    Row folder{.key = "export.folder",
               .type = Type::String,
               .group = kExport,
               .stringMember = &S::exportFolder};
    folder.enabled = &Exporting;
    folder.help = "the folder that receives results when they do not replace their sources";
    Row name{.key = "export.name",
             .type = Type::String,
             .group = kExport,
             .stringMember = &S::exportNamePattern};
    name.refuse = &RefuseNamePattern;
    name.enabled = &Exporting;
    name.help = "the name of each exported result before its extension";
    return {
        Flag("flip", kFlip, &S::flipEnabled, "the flip stage runs"),
        Under(Flag("flip.horizontal", kFlip, &S::flipHorizontal, "mirror left to right"), "flip",
              &FlipOn),
        Under(Flag("flip.vertical", kFlip, &S::flipVertical, "mirror top to bottom"), "flip",
              &FlipOn),
        Flag("rotate", kRotate, &S::rotateEnabled, "the rotate stage runs"),
        // Not turned on by --counter-clockwise: a direction alone turns nothing.
        When(Flag("rotate.clockwise", kRotate, &S::rotateClockwise,
                  "1 turns clockwise, 0 counter-clockwise"),
             &RotateOn),
        [&] {
            // The lambda captures angle by reference, adds its switch key and returns a copy into
            // the list.
            angle.switchKey = "rotate";
            return angle;
        }(),
        Flag("cut.left", kCut, &S::cutLeftEnabled, "a margin is cut away at the left edge"),
        Under(Flag("cut.left.pixels", kCut, &S::cutLeftByPixel,
                   "1 counts the left margin in pixels, 0 in percent of the width"),
              "cut.left", &CutLeftOn),
        ValueWithUnit("cut.left.value", kCut, &S::cutLeftValue, kMarginPercentBound,
                      "cut.left.pixels", "cut.left", &CutLeftOn, "width of the left margin"),
        Flag("cut.right", kCut, &S::cutRightEnabled, "a margin is cut away at the right edge"),
        Under(Flag("cut.right.pixels", kCut, &S::cutRightByPixel,
                   "1 counts the right margin in pixels, 0 in percent of the width"),
              "cut.right", &CutRightOn),
        ValueWithUnit("cut.right.value", kCut, &S::cutRightValue, kMarginPercentBound,
                      "cut.right.pixels", "cut.right", &CutRightOn, "width of the right margin"),
        Flag("cut.top", kCut, &S::cutTopEnabled, "a margin is cut away at the top edge"),
        Under(Flag("cut.top.pixels", kCut, &S::cutTopByPixel,
                   "1 counts the top margin in pixels, 0 in percent of the height"),
              "cut.top", &CutTopOn),
        ValueWithUnit("cut.top.value", kCut, &S::cutTopValue, kMarginPercentBound, "cut.top.pixels",
                      "cut.top", &CutTopOn, "height of the top margin"),
        Flag("cut.bottom", kCut, &S::cutBottomEnabled, "a margin is cut away at the bottom edge"),
        Under(Flag("cut.bottom.pixels", kCut, &S::cutBottomByPixel,
                   "1 counts the bottom margin in pixels, 0 in percent of the height"),
              "cut.bottom", &CutBottomOn),
        ValueWithUnit("cut.bottom.value", kCut, &S::cutBottomValue, kMarginPercentBound,
                      "cut.bottom.pixels", "cut.bottom", &CutBottomOn,
                      "height of the bottom margin"),
        // The text keeps the form's order, width block then height block; the record's
        // order (switches, unit flags, values) is the record's own.
        When(Flag("resize.width", kResize, &S::resizeWidthEnabled, "the resize sets the width"),
             &SizedBySides),
        Under(Flag("resize.width.pixels", kResize, &S::resizeWidthByPixel,
                   "1 counts the new width in pixels, 0 in percent of the width"),
              "resize.width", &WidthUnitUsed),
        ValueWithUnit("resize.width.value", kResize, &S::resizeWidthValue, kSizePercentBound,
                      "resize.width.pixels", "resize.width", &WidthValueUsed,
                      "the new width; in a sizing mode the edge or the box's width"),
        When(Flag("resize.height", kResize, &S::resizeHeightEnabled, "the resize sets the height"),
             &SizedBySides),
        Under(Flag("resize.height.pixels", kResize, &S::resizeHeightByPixel,
                   "1 counts the new height in pixels, 0 in percent of the height"),
              "resize.height", &HeightUnitUsed),
        ValueWithUnit("resize.height.value", kResize, &S::resizeHeightValue, kSizePercentBound,
                      "resize.height.pixels", "resize.height", &HeightValueUsed,
                      "the new height; when fitting a box the box's height"),
        Flag("resize.smooth", kResize, &S::resizeSmooth,
             "filter while resizing (no false patterns when shrinking)"),
        Int("resize.mode", kResize, &S::resizeMode, 0, 3,
            "0 width and height, 1 the long edge, 2 the short edge, 3 fit within a box"),
        Flag("resize.shrink-only", kResize, &S::resizeShrinkOnly,
             "a picture the size would not make smaller keeps its size"),
        Placement(Flag("export.overwrite", kExport, &S::overwriteOriginal,
                       "1 a result replaces its source, 0 it goes into the export folder")),
        Placement(folder),
        name,
        Placement(Flag("export.trash", kExport, &S::moveOriginalsToTrash,
                       "every file a result replaces goes to the Trash first")),
        Placement(Enum<&S::existingFiles>("export.existing", kExport,
                                          {"auto", "fail", "number", "replace"},
                                          "what a result does to another file at its name")),
        Enum<&S::saveFormat>("save.format", kExport,
                             {"same", "jpeg", "png", "tiff", "bmp", "gif", "webp", "avif"},
                             "the format results are saved in"),
        When(Int("save.jpeg.quality", kExport, &S::jpegQuality, 1, kQualityBound,
                 "the quality of JPEG results"),
             &JpegChosen),
        When(Flag("save.jpeg.quality-from-source", kExport, &S::jpegQualityFromSource,
                  "a JPEG source's own quality, estimated from its tables"),
             &JpegChosen),
        When(Flag("save.jpeg.full-colour", kExport, &S::jpegFullColour,
                  "JPEG colour at 4:4:4 instead of 4:2:0"),
             &JpegChosen),
        When(Enum<&S::pngCompression>("save.png.compression", kExport,
                                      {"fast", "default", "smallest"},
                                      "how hard PNG results are compressed"),
             &PngChosen),
        When(Enum<&S::tiffCompression>("save.tiff.compression", kExport, {"none", "lzw", "deflate"},
                                       "TIFF compression"),
             &TiffChosen),
        When(Flag("save.lossless", kExport, &S::losslessWhenPossible,
                  "a JPEG only turned and cut on whole blocks is rearranged without loss"),
             &JpegChosen),
        When(Enum<&S::metadata>("save.metadata", kExport, {"all", "no-location", "none"},
                                "what of the source's metadata a result carries"),
             &CarriesMetadata),
        When(Int("save.webp.quality", kExport, &S::webpQuality, 1, kQualityBound,
                 "the quality of WebP results"),
             &WebpQualityUsed),
        When(Flag("save.webp.lossless", kExport, &S::webpLossless, "WebP results without loss"),
             &WebpChosen),
        When(Int("save.avif.quality", kExport, &S::avifQuality, 1, kQualityBound,
                 "the quality of AVIF results"),
             &AvifChosen),
    };
}

using K = OptionKind;

// sets is the value the option writes into its row. --counter-clockwise writes 0 into
// rotate.clockwise, and --reencode writes 0 into save.lossless.
Option Switch(const char* name, const char* rowKey, int sets, const char* help) {
    Option option{.name = name, .rowKey = rowKey, .kind = K::Switch, .sets = sets};
    option.help = help;
    return option;
}

// The value name "{words}" stands for the list that OptionWords gives for this option.
Option Words(const char* name, const char* rowKey, const char* valueName, const char* help) {
    Option option{.name = name, .rowKey = rowKey, .kind = K::Words};
    option.valueName = valueName;
    option.help = help;
    return option;
}

Option Valued(const char* name, const char* rowKey, OptionKind kind, const char* valueName,
              const char* help) {
    Option option{.name = name, .rowKey = rowKey, .kind = kind};
    option.valueName = valueName;
    option.help = help;
    return option;
}

// The sizes the command line takes start at 1: a size of 0 would fail every file.
Option Size(Option option) {
    // kLeastSize replaces the row's least of 0 for options wrapped in Size.
    option.least = kLeastSize;
    return option;
}

// Each sizing option writes its value into resize.width.value and its mode into resize.mode: 1 for
// --long-edge, 2 for --short-edge, 3 for --fit.
Option Mode(Option option, int mode) {
    option.sets = mode;
    option.modeKey = "resize.mode";
    return option;
}

// The vector keeps the order of the list below, which FindOption scans from the front.
std::vector<Option> MakeOptions() {
    Option cutLeft = Valued("--cut-left", "cut.left.value", K::ValueWithUnit, "N | N%",
                            "enable the left cut, by pixels ({least}..{most}) or percent "
                            "({least}..{percent})");
    cutLeft.note = "A plain number is pixels (\"1920\", also \"1920px\"); N% is percent (\"50%\", "
                   "also\n\"50 %\").";
    // The right, top and bottom cuts have an empty value name. The last two have empty help and
    // share a help line, leaning on --cut-right's "the same for the other sides".
    Option cutRight = Valued("--cut-right", "cut.right.value", K::ValueWithUnit, "",
                             "the same for the other sides");
    Option cutTop = Valued("--cut-top", "cut.top.value", K::ValueWithUnit, "", "");
    cutTop.sharesHelpLine = true;
    Option cutBottom = Valued("--cut-bottom", "cut.bottom.value", K::ValueWithUnit, "", "");
    cutBottom.sharesHelpLine = true;
    // Size is applied before Mode, so --fit gets both the least size and mode 3. Its value goes to
    // the width's value, with secondKey naming the height's.
    Option box = Mode(Size(Valued("--fit", "resize.width.value", K::Box, "WxH",
                                  "resize to fit within W x H pixels, keeping the\n"
                                  "proportions")),
                      3);
    box.secondKey = "resize.height.value";
    Option format = Valued("--format", "save.format", K::FormatName, "FORMAT",
                           "save each result as {words} (in any case, or by an extension "
                           "such as jpg or tif; default: the source's format; {read-only}, "
                           "which are read only, are saved as jpeg)");
    // OptionWords starts the list at index 1, so --format offers jpeg through avif without "same".
    format.firstWord = 1; // "same" is what no --format gives
    Option quality =
        Valued("--quality", "save.jpeg.quality", K::Quality, "N | source",
               "the quality of the --format chosen, {least} to {most}: JPEG\n"
               "(default {default}), WebP (default {default:save.webp.quality}) or AVIF "
               "(default\n"
               "{default:save.avif.quality}); \"source\" takes the quality a JPEG source was\n"
               "saved at, estimated from its quantisation tables\n"
               "(other sources take N)");
    // secondKey names the flag behind the "source" form of the value.
    quality.secondKey = "save.jpeg.quality-from-source";
    Option subsampling = Words("--subsampling", "save.jpeg.full-colour", "{words}",
                               "JPEG colour: 4:2:0 (default) or full 4:4:4");
    // The option's own words map 420 to 0 and 444 to 1 in the full-colour flag. OptionWords
    // returns these instead of the row's words.
    subsampling.words = {{"420", 0}, {"444", 1}};
    Option name = Valued("--name", "export.name", K::Text, "PATTERN",
                         "the name of each result in --output-folder, before\n"
                         "its extension: {name} the source's name (default),\n"
                         "{ext} its extension, {n} the file's place in the run\n"
                         "as planned ({n:3} zero-padded to 3; a file that\n"
                         "fails leaves a gap), {width} {height} the result's\n"
                         "size, {date} the capture date (YYYY-MM-DD, from EXIF;\n"
                         "else the file's date). \"/\" is refused. The result\n"
                         "keeps an extension of its format whatever the\n"
                         "pattern");
    name.refuse = &NamePattern::Check;
    return {
        Switch("--flip-horizontal", "flip.horizontal", 1,
               "enable the flip stage and mirror left to right"),
        Switch("--flip-vertical", "flip.vertical", 1,
               "enable the flip stage and mirror top to bottom"),
        [] {
            // Built in a lambda so that secondKey can be set inside the list. It names the
            // clockwise flag beside the angle.
            Option rotate = Valued("--rotate", "rotate.angle", K::Angle, "DEGREES",
                                   "enable the rotate stage ({least} to {most}, decimals\n"
                                   "allowed; -90 turns 90 counter-clockwise)");
            rotate.secondKey = "rotate.clockwise";
            return rotate;
        }(),
        Switch("--counter-clockwise", "rotate.clockwise", 0,
               "turn counter-clockwise (default clockwise)"),
        cutLeft,
        cutRight,
        cutTop,
        cutBottom,
        Size(Valued("--width", "resize.width.value", K::ValueWithUnit, "N | N%",
                    "enable the width, by pixels ({least}..{most}) or percent "
                    "({least}..{percent})")),
        Size(Valued("--height", "resize.height.value", K::ValueWithUnit, "N | N%",
                    "the same for the height\n"
                    "With only one of --width and --height the other side\n"
                    "follows, keeping the proportions; with both, the\n"
                    "picture takes that size (stretched if need be).")),
        Mode(Size(Valued("--long-edge", "resize.width.value", K::Edge, "N",
                         "resize so that the longer side is N pixels, keeping\n"
                         "the proportions")),
             1),
        Mode(Size(Valued("--short-edge", "resize.width.value", K::Edge, "N",
                         "the same for the shorter side")),
             2),
        box,
        Switch("--shrink-only", "resize.shrink-only", 1,
               "leave a picture the size would not make smaller at\n"
               "its size (no enlargement); with nothing else to do,\n"
               "the file is copied as it is (or left alone)"),
        Switch("--smooth", "resize.smooth", 1,
               "resize with a filter that averages every pixel under\n"
               "each new one (Lanczos-3 when shrinking, a gentle cubic\n"
               "when enlarging): no false patterns in fine detail,\n"
               "slower than the default bilinear resize"),
        Words("--existing", "export.existing", "{words}",
              "what a result does to another file already under its\n"
              "name: fail refuses that file; number takes the first\n"
              "free name (IMG_0005-1.jpg, also when two results of\n"
              "the run meet); replace replaces it. auto (default) is\n"
              "fail in folders that hold a source of the run and\n"
              "replace in an output folder that holds none (earlier\n"
              "results there are replaced). No choice replaces\n"
              "another source of the run"),
        format,
        quality,
        Switch("--webp-lossless", "save.webp.lossless", 1,
               "WebP results without any loss (--quality is then\n"
               "not used)"),
        subsampling,
        Words("--png-compression", "save.png.compression", "{words}",
              "how hard PNG results are compressed (default: {default})"),
        Words("--tiff-compression", "save.tiff.compression", "{words}",
              "TIFF compression (default: {default})"),
        Words("--metadata", "save.metadata", "{words}",
              "what of the source's metadata the result carries:\n"
              "all of it (default); all but the GPS position and the\n"
              "place names of XMP and IPTC; or only the colour\n"
              "profile (with the orientation set to upright)"),
        Switch("--reencode", "save.lossless", 0,
               "always decode and encode a JPEG again; by default a\n"
               "JPEG that is only turned by quarter turns, mirrored\n"
               "and cut on whole blocks, saved as JPEG, is\n"
               "rearranged without any loss"),
        name,
        Switch("--trash", "export.trash", 1,
               "move every file a result replaces to the Trash (the\n"
               "freedesktop Trash, restorable from the desktop): the\n"
               "originals when overwriting, and any other file\n"
               "replaced (with --existing replace, or earlier results\n"
               "in the output folder), in both modes. With\n"
               "--output-folder the sources stay where they are and\n"
               "--trash applies to the files the results replace\n"
               "there. A file whose replaced file cannot go to the\n"
               "Trash fails and is left as it was. The counts are\n"
               "printed at the end"),
    };
}

} // namespace

std::string Row::Text(const S& s) const {
    switch (type) {
    case Type::Flag:
    case Type::Int:
        return std::to_string(s.*intMember);
    case Type::Float: {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", double(s.*floatMember));
        return text;
    }
    case Type::String:
        return s.*stringMember;
    case Type::Enum: {
        const int value = enumGet(s);
        return value >= 0 && size_t(value) < words.size() ? words[size_t(value)] : "";
    }
    }
    // Reached only by a type that no case names.
    return {};
}

// Returns false and leaves the field unchanged when the text is refused. A Flag takes only "0" or
// "1", so "2" and "true" both fail. An Int must lie in least..most.
bool Row::SetText(S* s, const std::string& text) const {
    switch (type) {
    case Type::Flag:
        return ParseInt(text, 0, 1, &(s->*intMember));
    case Type::Int:
        return ParseInt(text, least, most, &(s->*intMember));
    case Type::Float: {
        float angle = 0;
        if (CheckAngleText(text, &angle) != Verdict::Accepted) {
            return false;
        }
        s->*floatMember = angle;
        return true;
    }
    case Type::String:
        // Any non-empty message from refuse rejects the text before anything is stored.
        if (refuse != nullptr && !refuse(text).empty()) {
            return false;
        }
        s->*stringMember = text;
        return true;
    case Type::Enum:
        // An exact, case-sensitive match on a row word. The index found becomes the enum value.
        for (size_t k = 0; k < words.size(); ++k) {
            if (text == words[k]) {
                enumSet(s, int(k));
                return true;
            }
        }
        return false;
    }
    return false;
}

// A value-initialised S supplies the defaults, so this text follows S's member initialisers.
std::string Row::DefaultText() const {
    return Text(S{});
}

// Floats are compared exactly, so two angles equal as text to two decimals can still differ here.
bool Row::Same(const S& a, const S& b) const {
    switch (type) {
    case Type::Flag:
    case Type::Int:
        return a.*intMember == b.*intMember;
    case Type::Float:
        return a.*floatMember == b.*floatMember;
    case Type::String:
        return a.*stringMember == b.*stringMember;
    case Type::Enum:
        return enumGet(a) == enumGet(b);
    }
    return false;
}

// Enum fields are copied by their int value through the get and set pointers.
void Row::Copy(const S& from, S* to) const {
    switch (type) {
    case Type::Flag:
    case Type::Int:
        to->*intMember = from.*intMember;
        break;
    case Type::Float:
        to->*floatMember = from.*floatMember;
        break;
    case Type::String:
        to->*stringMember = from.*stringMember;
        break;
    case Type::Enum:
        enumSet(to, enumGet(from));
        break;
    }
}

// Float and String rows have no number and give 0.
int Row::Number(const S& s) const {
    switch (type) {
    case Type::Flag:
    case Type::Int:
        return s.*intMember;
    case Type::Enum:
        return enumGet(s);
    default:
        return 0;
    }
}

// No range check. For Float and String rows this does nothing.
void Row::SetNumber(S* s, int value) const {
    switch (type) {
    case Type::Flag:
    case Type::Int:
        s->*intMember = value;
        break;
    case Type::Enum:
        enumSet(s, value);
        break;
    default:
        break;
    }
}

// Picks the upper bound that fits the unit in force. For cut.left.value with cut.left.pixels at 0,
// it gives kMarginPercentBound; with 1, kPixelBound. Rows with no unitKey give most. Find(unitKey)
// is used without a null check: each unitKey set in MakeRows names a row in the table.
int Row::UnitBound(const S& s) const {
    if (unitKey == nullptr) {
        return most;
    }
    // A sizing mode counts the sizes in pixels whatever their unit flags say.
    const bool sizeInPixels = group == Group::Resize && s.resizeMode != 0;
    return Find(unitKey)->Number(s) != 0 || sizeInPixels ? most : percentMost;
}

// The function-local static is built once, on the first call from any thread. Later calls return
// the same vector.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = MakeRows();
    return rows;
}

// A linear scan comparing against each row's key. An unknown key gives nullptr.
const Row* Find(std::string_view key) {
    for (const Row& row : Rows()) {
        if (key == row.key) {
            return &row;
        }
    }
    return nullptr;
}

// Matches only on intMember, so Flag and Int rows can be found this way. The first row holding
// that field wins.
const Row* Find(int S::*member) {
    for (const Row& row : Rows()) {
        if (row.intMember == member) {
            return &row;
        }
    }
    return nullptr;
}

// Each of the three keys is a row in MakeRows, so the dereferences find a row. Every format but
// WebP and AVIF, same and bmp included, uses the JPEG quality row.
const Row& ChosenQuality(const S& settings) {
    switch (settings.saveFormat) {
    case S::SaveFormat::Webp:
        return *Find("save.webp.quality");
    case S::SaveFormat::Avif:
        return *Find("save.avif.quality");
    default:
        return *Find("save.jpeg.quality");
    }
}

// Built once on first call, like Rows().
const std::vector<Option>& Options() {
    static const std::vector<Option> options = MakeOptions();
    return options;
}

// The name must match in full, leading dashes included, such as "--fit".
const Option* FindOption(std::string_view name) {
    for (const Option& option : Options()) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

// Only Words and FormatName options have words; every other kind gives an empty list. An option's
// own words come first. Otherwise the row's words from firstWord on are used: --existing gives
// auto, fail, number, replace. A rowKey with no row gives an empty list.
std::vector<std::string> OptionWords(const Option& option) {
    std::vector<std::string> words;
    if (option.kind != OptionKind::Words && option.kind != OptionKind::FormatName) {
        return words;
    }
    if (!option.words.empty()) {
        for (const auto& [word, value] : option.words) {
            words.emplace_back(word);
        }
        return words;
    }
    const Row* row = Find(option.rowKey);
    for (size_t k = size_t(option.firstWord); row != nullptr && k < row->words.size(); ++k) {
        words.emplace_back(row->words[k]);
    }
    return words;
}

} // namespace SettingsSchema
