// The tables of switches and value blocks, and the rules that enable the controls.
#include "FormRules.h"

#include "settings/InputValidation.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QWidget>

namespace FormRules {

using Step = TwConfigView::Step;

// Each entry is a check box, the 0/1 field it writes, the controls it enables and the stage it
// notifies. Entries with no dependents (the flip directions, smooth, only shrink) are still listed
// so their clicks are stored and notified.
const std::vector<Switch>& Switches() {
    static const std::vector<Switch> switches = {
        {1030, &S::flipEnabled, {1031, 1032}, Step::Flip},
        {1031, &S::flipHorizontal, {}, Step::Flip},
        {1032, &S::flipVertical, {}, Step::Flip},
        {1033, &S::rotateEnabled, {1001, 1002, 1034}, Step::Rotate},
        {1035, &S::cutLeftEnabled, {1009, 1010, 1012, 1011}, Step::Cutting},
        {1067, &S::cutRightEnabled, {1013, 1014, 1015, 1016}, Step::Cutting},
        {1074, &S::cutTopEnabled, {1017, 1018, 1019, 1020}, Step::Cutting},
        {1081, &S::cutBottomEnabled, {1021, 1022, 1023, 1024}, Step::Cutting},
        {1036, &S::resizeWidthEnabled, {1047, 1048, 1050, 1049}, Step::ReSize},
        {1091, &S::resizeHeightEnabled, {1083, 1084, 1085, 1086}, Step::ReSize},
        {1094, &S::resizeSmooth, {}, Step::ReSize},
        {1096, &S::resizeShrinkOnly, {}, Step::ReSize},
    };
    return switches;
}

// A cut margin depends only on its own unit flag. A size counts pixels in any sizing mode other
// than 0 ("Width / height").
bool Value::CountsPixels(const S& s) const {
    // The sizing modes count pixels whatever the unit buttons say.
    return s.*byPixel || (!margin && s.resizeMode != 0);
}

// Example: resize width with its percent button on and mode 1 (Long edge) gives kPixelBound; with
// the same setting in mode 0 it gives kSizePercentBound.
int Value::Bound(const S& s) const {
    if (CountsPixels(s)) {
        return InputValidation::kPixelBound;
    }
    return margin ? InputValidation::kMarginPercentBound : InputValidation::kSizePercentBound;
}

// Each block lists its enabling check and field, its pixel/percent radios, its edit and up-down,
// its unit flag and value, whether it is a margin, and its stage.
const std::vector<Value>& Values() {
    static const std::vector<Value> values = {
        {1035, &S::cutLeftEnabled, 1009, 1010, 1012, 1011, &S::cutLeftByPixel, &S::cutLeftValue,
         true, Step::Cutting},
        {1067, &S::cutRightEnabled, 1013, 1014, 1015, 1016, &S::cutRightByPixel, &S::cutRightValue,
         true, Step::Cutting},
        {1074, &S::cutTopEnabled, 1017, 1018, 1019, 1020, &S::cutTopByPixel, &S::cutTopValue, true,
         Step::Cutting},
        {1081, &S::cutBottomEnabled, 1021, 1022, 1023, 1024, &S::cutBottomByPixel,
         &S::cutBottomValue, true, Step::Cutting},
        {1036, &S::resizeWidthEnabled, 1047, 1048, 1050, 1049, &S::resizeWidthByPixel,
         &S::resizeWidthValue, false, Step::ReSize},
        {1091, &S::resizeHeightEnabled, 1083, 1084, 1085, 1086, &S::resizeHeightByPixel,
         &S::resizeHeightValue, false, Step::ReSize},
    };
    return values;
}

// Any of a block's four controls finds the block; the check box id does not, and an unknown id
// gives null.
const Value* ValueFor(int id) {
    for (const Value& v : Values()) {
        if (v.pixelId == id || v.percentId == id || v.editId == id || v.upDownId == id) {
            return &v;
        }
    }
    return nullptr;
}

} // namespace FormRules

using namespace FormRules;

// Switch dependents come first; the sizing-mode rules run last because they override what the
// width and height switches enabled.
void TwConfigView::ApplyEnableRules() {
    for (const Switch& s : Switches()) {
        for (const int id : s.dependents) {
            Control(id)->setEnabled(settings.*s.field);
        }
    }
    ApplyExportModeRules();
    ApplySaveEnableRules();
    ApplySizingModeRules();
}

void TwConfigView::ApplySizingModeRules() {
    // A mode sizes by pixels from the value edits alone: the width's (the edge, or the
    // box's width) and, to fit, the height's.
    const int mode = settings.resizeMode;
    // Mode 0 turns both side checks back on, since another mode may have turned them off.
    if (mode == 0) {
        for (const int id : {1036, 1091}) {
            Control(id)->setEnabled(true);
        }
        for (const int id : {1047, 1048, 1050, 1049}) {
            Control(id)->setEnabled(settings.resizeWidthEnabled);
        }
        for (const int id : {1083, 1084, 1085, 1086}) {
            Control(id)->setEnabled(settings.resizeHeightEnabled);
        }
    } else {
        // In a sizing mode, the side checks and every unit radio are off whatever the switches
        // say.
        for (const int id : {1036, 1091, 1047, 1048, 1083, 1084}) {
            Control(id)->setEnabled(false);
        }
        for (const int id : {1050, 1049}) {
            Control(id)->setEnabled(true);
        }
        // Only "Fit within W x H" (index 3) uses the height value.
        for (const int id : {1085, 1086}) {
            Control(id)->setEnabled(mode == 3);
        }
    }
    // The value edits' names say what they count, which the mode may have changed.
    NameValueFields();
}

// The folder edit, its browse button and the name pattern apply only when exporting; the Trash
// check applies only when overwriting.
void TwConfigView::ApplyExportModeRules() {
    Control(1056)->setEnabled(!settings.overwriteOriginal);
    Control(1029)->setEnabled(!settings.overwriteOriginal);
    Control(1114)->setEnabled(!settings.overwriteOriginal);
    Control(1115)->setEnabled(settings.overwriteOriginal);
}

void TwConfigView::ApplySaveEnableRules() {
    using F = S::SaveFormat;
    const F format = settings.saveFormat;
    // "Same as source" counts as JPEG here, because its quality is the JPEG one.
    const bool jpeg = format == F::SameAsSource || format == F::Jpeg;
    for (const int id : {1105, 1106, 1111}) {
        Control(id)->setEnabled(jpeg);
    }
    // A lossless WebP turns off the quality label, edit and up-down.
    const bool lossless = format == F::Webp && settings.webpLossless != 0;
    for (const int id : {1102, 1103, 1104}) {
        Control(id)->setEnabled((jpeg || format == F::Webp || format == F::Avif) && !lossless);
    }
    Control(1120)->setEnabled(format == F::Webp);
    // The field shows the chosen format's quality; writing it is not an edit.
    const QString quality = QString::number(*ChosenQuality());
    // The text is compared and signals are blocked, so writing the field does not run the quality
    // edit handler.
    if (Edit(1103)->text() != quality) {
        const QSignalBlocker quiet(Edit(1103));
        Edit(1103)->setText(quality);
    }
    // The PNG label and list, enabled for PNG or "Same as source"; the TIFF pair below follows the
    // same rule.
    for (const int id : {1107, 1108}) {
        Control(id)->setEnabled(format == F::SameAsSource || format == F::Png);
    }
    for (const int id : {1109, 1110}) {
        Control(id)->setEnabled(format == F::SameAsSource || format == F::Tiff);
    }
    // BMP and GIF carry no metadata.
    for (const int id : {1112, 1113}) {
        Control(id)->setEnabled(format != F::Bmp && format != F::Gif);
    }
}
