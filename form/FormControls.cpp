/*
 * Holds a fixed table describing the controls of the five groups. Each entry gives a control's id,
 * its kind and its caption, marked for translation. It also gives its place in a group's grid as
 * group, row and column, with optional spans and indent, and a picture for icons. The table is
 * built once, on first use, and every call returns the same vector. ChoiceItems gives the item
 * captions of the lists and combo boxes by id. For every list except the rotation angles, the item
 * order matches the index that ShowSettings writes from the stored setting, so reordering items
 * changes what a stored value selects.
 */
#include "FormControls.h"

#include <QCoreApplication>

namespace FormControls {

namespace {

using P = FormIcons::Picture;

// Short names for the group values, used as the first field of every placement in the table.
constexpr Group kFlip = Group::Flip;
constexpr Group kRotate = Group::Rotate;
constexpr Group kCut = Group::Cut;
constexpr Group kResize = Group::Resize;
constexpr Group kExport = Group::Export;

} // namespace

// The captions are marked for translation here and translated where they are shown.
const std::vector<Control>& Table() {
    // Cut: the left margin's block at the top left, the right one beside it, the top and the
    // bottom margins below them. Resize: the width's block above the height's, the sizing
    // choices in the column beside them.
    static const std::vector<Control> controls = {
        {1030, Kind::Check, QT_TRANSLATE_NOOP("TwConfigView", "Flip"), {kFlip, 0, 1}},
        {1031, Kind::Check, QT_TRANSLATE_NOOP("TwConfigView", "Horizontally"), {kFlip, 1, 1}},
        {1032, Kind::Check, QT_TRANSLATE_NOOP("TwConfigView", "Vertically"), {kFlip, 2, 1}},
        {1033, Kind::Check, QT_TRANSLATE_NOOP("TwConfigView", "Rotate"), {kRotate, 0, 1}},
        {1001, Kind::Radio, QT_TRANSLATE_NOOP("TwConfigView", "Clockwise"), {kRotate, 1, 1}},
        {1002, Kind::Radio, QT_TRANSLATE_NOOP("TwConfigView", "CounterClockwise"), {kRotate, 2, 1}},
        {1009, Kind::Radio, QT_TRANSLATE_NOOP("TwConfigView", "By Pixel"), {kCut, 1, 1}},
        {1010, Kind::Radio, QT_TRANSLATE_NOOP("TwConfigView", "By Percentage"), {kCut, 2, 1}},
        {1012, Kind::Edit, "", {kCut, 3, 1}},
        {1011, Kind::UpDown, "", {kCut, 3, 1}},
        {1047, Kind::Radio, QT_TRANSLATE_NOOP("TwConfigView", "By Pixel"), {kResize, 1, 1}},
        {1048, Kind::Radio, QT_TRANSLATE_NOOP("TwConfigView", "By Percentage"), {kResize, 2, 1}},
        {1050, Kind::Edit, "", {kResize, 3, 1}},
        {1049, Kind::UpDown, "", {kResize, 3, 1}},
        {1057,
         Kind::Radio,
         QT_TRANSLATE_NOOP("TwConfigView", "Overwrite old file"),
         {kExport, 0, 0, 1, 2}},
        {1053,
         Kind::Radio,
         QT_TRANSLATE_NOOP("TwConfigView", "Export to other folder"),
         {kExport, 1, 0, 1, 2}},
        {1056, Kind::Edit, "", {kExport, 2, 0, 1, 2, kIndent}},
        {1029, Kind::Push, "...", {kExport, 2, 0, 1, 2, kIndent}},
        {1038, Kind::Icon, "", {kFlip, 1, 0}, P::HorizontalArrow},
        {1039, Kind::Icon, "", {kFlip, 2, 0}, P::VerticalArrow},
        {-1, Kind::Group, QT_TRANSLATE_NOOP("TwConfigView", "Rotate"), {kRotate, 0, 0}},
        {-1, Kind::Group, QT_TRANSLATE_NOOP("TwConfigView", "Cut"), {kCut, 0, 0}},
        {-1, Kind::Group, QT_TRANSLATE_NOOP("TwConfigView", "Resize"), {kResize, 0, 0}},
        {1037, Kind::Icon, "", {kFlip, 0, 0}, P::CircleX},
        {1040, Kind::Icon, "", {kRotate, 0, 0}, P::CircleX},
        {1045, Kind::Icon, "", {kCut, 0, 0}, P::CircleX},
        {1064, Kind::Icon, "", {kCut, 0, 3}, P::CircleX},
        {1071, Kind::Icon, "", {kCut, 4, 0}, P::CircleX},
        {1078, Kind::Icon, "", {kCut, 4, 3}, P::CircleX},
        {1093, Kind::Icon, "", {kResize, 0, 0}, P::CircleX},
        {1092, Kind::Icon, "", {kResize, 4, 0}, P::CircleX},
        {1041, Kind::Icon, "", {kRotate, 1, 0}, P::Clockwise},
        {1042, Kind::Icon, "", {kRotate, 2, 0}, P::CounterClockwise},
        {-1, Kind::Group, QT_TRANSLATE_NOOP("TwConfigView", "Flip"), {kFlip, 0, 0}},
        {1046, Kind::Icon, "", {kCut, 1, 0}, P::Chequerboard},
        {1051, Kind::Icon, "", {kCut, 2, 0}, P::Percent},
        {-1, Kind::Group, QT_TRANSLATE_NOOP("TwConfigView", "Export"), {kExport, 0, 0}},
        {1034, Kind::Combo, "", {kRotate, 3, 1}},
        {1035, Kind::Check, QT_TRANSLATE_NOOP("TwConfigView", "Left"), {kCut, 0, 1}},
        {1036, Kind::Check, QT_TRANSLATE_NOOP("TwConfigView", "Width"), {kResize, 0, 1}},
        {1013, Kind::Radio, QT_TRANSLATE_NOOP("TwConfigView", "By Pixel"), {kCut, 1, 4}},
        {1014, Kind::Radio, QT_TRANSLATE_NOOP("TwConfigView", "By Percentage"), {kCut, 2, 4}},
        {1015, Kind::Edit, "", {kCut, 3, 4}},
        {1016, Kind::UpDown, "", {kCut, 3, 4}},
        {1054, Kind::Icon, "", {kCut, 3, 0}, P::Dimension},
        {1062, Kind::Icon, "", {kCut, 1, 3}, P::Chequerboard},
        {1063, Kind::Icon, "", {kCut, 2, 3}, P::Percent},
        {1065, Kind::Icon, "", {kCut, 3, 3}, P::Dimension},
        {1067, Kind::Check, QT_TRANSLATE_NOOP("TwConfigView", "Right"), {kCut, 0, 4}},
        {1017, Kind::Radio, QT_TRANSLATE_NOOP("TwConfigView", "By Pixel"), {kCut, 5, 1}},
        {1018, Kind::Radio, QT_TRANSLATE_NOOP("TwConfigView", "By Percentage"), {kCut, 6, 1}},
        {1019, Kind::Edit, "", {kCut, 7, 1}},
        {1020, Kind::UpDown, "", {kCut, 7, 1}},
        {1069, Kind::Icon, "", {kCut, 5, 0}, P::Chequerboard},
        {1070, Kind::Icon, "", {kCut, 6, 0}, P::Percent},
        {1072, Kind::Icon, "", {kCut, 7, 0}, P::Dimension},
        {1043, Kind::Icon, "", {kRotate, 3, 0}, P::Angle},
        {1074, Kind::Check, QT_TRANSLATE_NOOP("TwConfigView", "Top"), {kCut, 4, 1}},
        {1021, Kind::Radio, QT_TRANSLATE_NOOP("TwConfigView", "By Pixel"), {kCut, 5, 4}},
        {1022, Kind::Radio, QT_TRANSLATE_NOOP("TwConfigView", "By Percentage"), {kCut, 6, 4}},
        {1023, Kind::Edit, "", {kCut, 7, 4}},
        {1024, Kind::UpDown, "", {kCut, 7, 4}},
        {1076, Kind::Icon, "", {kCut, 5, 3}, P::Chequerboard},
        {1077, Kind::Icon, "", {kCut, 6, 3}, P::Percent},
        {1079, Kind::Icon, "", {kCut, 7, 3}, P::Dimension},
        {1059, Kind::Icon, "", {kResize, 1, 0}, P::Chequerboard},
        {1081, Kind::Check, QT_TRANSLATE_NOOP("TwConfigView", "Bottom"), {kCut, 4, 4}},
        {1083, Kind::Radio, QT_TRANSLATE_NOOP("TwConfigView", "By Pixel"), {kResize, 5, 1}},
        {1084, Kind::Radio, QT_TRANSLATE_NOOP("TwConfigView", "By Percentage"), {kResize, 6, 1}},
        {1085, Kind::Edit, "", {kResize, 7, 1}},
        {1086, Kind::UpDown, "", {kResize, 7, 1}},
        {1060, Kind::Icon, "", {kResize, 2, 0}, P::Percent},
        {1061, Kind::Icon, "", {kResize, 3, 0}, P::Dimension},
        {1088, Kind::Icon, "", {kResize, 5, 0}, P::Chequerboard},
        {1091, Kind::Check, QT_TRANSLATE_NOOP("TwConfigView", "Height"), {kResize, 4, 1}},
        {1089, Kind::Icon, "", {kResize, 6, 0}, P::Percent},
        {1087, Kind::Icon, "", {kResize, 7, 0}, P::Dimension},
        {1094,
         Kind::Check,
         QT_TRANSLATE_NOOP("TwConfigView", "Smooth (anti-aliased)"),
         {kResize, 0, 3}},
        // How a result is saved, in the right half of the Export group.
        {1100, Kind::Label, QT_TRANSLATE_NOOP("TwConfigView", "Save as:"), {kExport, 0, 3}},
        {1101, Kind::Choice, "", {kExport, 0, 4}},
        {1102, Kind::Label, QT_TRANSLATE_NOOP("TwConfigView", "Quality:"), {kExport, 1, 3}},
        {1103, Kind::Edit, "", {kExport, 1, 4}},
        {1104, Kind::UpDown, "", {kExport, 1, 4}},
        {1105, Kind::Choice, "", {kExport, 1, 4}},
        {1106, Kind::Check, QT_TRANSLATE_NOOP("TwConfigView", "Same as source"), {kExport, 2, 4}},
        {1107, Kind::Label, QT_TRANSLATE_NOOP("TwConfigView", "PNG:"), {kExport, 4, 3}},
        {1108, Kind::Choice, "", {kExport, 4, 4}},
        {1109, Kind::Label, QT_TRANSLATE_NOOP("TwConfigView", "TIFF:"), {kExport, 5, 3}},
        {1110, Kind::Choice, "", {kExport, 5, 4}},
        {1111,
         Kind::Check,
         QT_TRANSLATE_NOOP("TwConfigView", "Lossless when possible"),
         {kExport, 3, 3, 1, 2}},
        {1112, Kind::Label, QT_TRANSLATE_NOOP("TwConfigView", "Metadata:"), {kExport, 6, 0}},
        {1113, Kind::Choice, "", {kExport, 6, 1}},
        // The sizing modes, "only shrink" and the result for the shown photo.
        {1095, Kind::Combo, "", {kResize, 1, 3}},
        {1096, Kind::Check, QT_TRANSLATE_NOOP("TwConfigView", "Only shrink"), {kResize, 2, 3}},
        {1097, Kind::Label, "", {kResize, 3, 3, 5, 1}},
        // Under the export folder the name pattern of exported results; below it, for both
        // modes, whether replaced files go to the Trash first.
        {1116, Kind::Label, QT_TRANSLATE_NOOP("TwConfigView", "Name:"), {kExport, 3, 0}},
        {1114, Kind::Edit, "", {kExport, 3, 1}},
        {1115,
         Kind::Check,
         QT_TRANSLATE_NOOP("TwConfigView", "Move replaced files to the Trash"),
         {kExport, 5, 0, 1, 2}},
        // WebP results without loss, beside the JPEG's "Same as source".
        {1120, Kind::Check, QT_TRANSLATE_NOOP("TwConfigView", "Lossless"), {kExport, 2, 3}},
        // What a result does to another file already at its name, in both modes.
        {1117,
         Kind::Label,
         QT_TRANSLATE_NOOP("TwConfigView", "If a file is there:"),
         {kExport, 4, 0}},
        {1118, Kind::Choice, "", {kExport, 4, 1}},
    };
    // Every call returns this one vector. The function-local static's initialisation builds it on
    // the first call; C++ makes that initialisation thread-safe, and it lives until the program
    // ends. Entries follow no order of id or group, and an id of -1 marks a group's frame. One
    // cell can hold several entries, as Cut's row 3 column 1 holds an edit and its up-down, and
    // Export's row 1 column 4 holds the quality edit, its up-down and the subsampling list.
    return controls;
}

// Any id without items, including every control that is not a list or combo box, gets an empty
// list.
QStringList ChoiceItems(int id) {
    switch (id) {
    case 1034:
        // The rotation angles are plain numbers and are not marked for translation.
        return {"0", "90", "180", "270"};
    case 1095:
        // The index is settings.resizeMode, as ShowSettings selects it. The sizing rules treat
        // index 0, "Width / height", on its own branch. Index 3, "Fit within W x H", is the only
        // other mode that enables the height's edit and up-down.
        return {QT_TRANSLATE_NOOP("TwConfigView", "Width / height"),
                QT_TRANSLATE_NOOP("TwConfigView", "Long edge"),
                QT_TRANSLATE_NOOP("TwConfigView", "Short edge"),
                QT_TRANSLATE_NOOP("TwConfigView", "Fit within W x H")};
    case 1101:
        // The index is int(saveFormat), so this order must match that enumeration. The format
        // names other than "Same as source" stay untranslated.
        return {QT_TRANSLATE_NOOP("TwConfigView", "Same as source"),
                "JPEG",
                "PNG",
                "TIFF",
                "BMP",
                "GIF",
                "WebP",
                "AVIF"};
    case 1105:
        // The index is jpegFullColour, so 0 selects 4:2:0 and 1 selects 4:4:4.
        return {"4:2:0", "4:4:4"};
    case 1108:
        // The index is int(pngCompression): 0 is Fast and 2 is Smallest.
        return {QT_TRANSLATE_NOOP("TwConfigView", "Fast"),
                QT_TRANSLATE_NOOP("TwConfigView", "Default"),
                QT_TRANSLATE_NOOP("TwConfigView", "Smallest")};
    case 1110:
        // The index is int(tiffCompression): 0 is None, 1 is LZW and 2 is Deflate.
        return {QT_TRANSLATE_NOOP("TwConfigView", "None"), "LZW", "Deflate"};
    case 1118:
        // The index is int(existingFiles), so Automatic is 0 and "Replace it" is 3.
        return {QT_TRANSLATE_NOOP("TwConfigView", "Automatic"),
                QT_TRANSLATE_NOOP("TwConfigView", "Keep it, report an error"),
                QT_TRANSLATE_NOOP("TwConfigView", "Keep both, number the new one"),
                QT_TRANSLATE_NOOP("TwConfigView", "Replace it")};
    case 1113:
        // The index is int(metadata): 0 keeps everything and 2 keeps only the colour profile.
        return {QT_TRANSLATE_NOOP("TwConfigView", "Keep all"),
                QT_TRANSLATE_NOOP("TwConfigView", "Remove location"),
                QT_TRANSLATE_NOOP("TwConfigView", "Remove all but the colour profile")};
    default:
        return {};
    }
}

} // namespace FormControls
