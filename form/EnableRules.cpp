// Which controls are enabled, from the settings: an operation's switch enables its
// controls, the sizing mode its fields, the export mode the folder and the name pattern, the
// save format its own choices.
#include "FormRules.h"
#include "TwConfigView.h"
#include "TwUpDown.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

using namespace FormRules;
using S = ProcessingSettings;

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
        for (const int id : {1036, 1091, 1047, 1048, 1083, 1084}) {
            Control(id)->setEnabled(false);
        }
        for (const int id : {1050, 1049}) {
            Control(id)->setEnabled(true);
        }
        for (const int id : {1085, 1086}) {
            Control(id)->setEnabled(mode == 3);
        }
    }
    // The value edits' names say what they count, which the mode may have changed.
    NameValueFields();
}

void TwConfigView::ApplyExportModeRules() {
    // The Trash and the existing-file choice concern every file a run replaces, in both
    // modes: they stay enabled.
    Control(1056)->setEnabled(!settings.overwriteOriginal);
    Control(1029)->setEnabled(!settings.overwriteOriginal);
    Control(1114)->setEnabled(!settings.overwriteOriginal);
}

void TwConfigView::ApplySaveEnableRules() {
    using F = S::SaveFormat;
    const F format = settings.saveFormat;
    const bool jpeg = format == F::SameAsSource || format == F::Jpeg;
    for (const int id : {1105, 1106, 1111}) {
        Control(id)->setEnabled(jpeg);
    }
    const bool lossless = format == F::Webp && settings.webpLossless != 0;
    for (const int id : {1102, 1103, 1104}) {
        Control(id)->setEnabled((jpeg || format == F::Webp || format == F::Avif) && !lossless);
    }
    Control(1120)->setEnabled(format == F::Webp);
    // The field shows the chosen format's quality; writing it is not an edit.
    const QString quality = QString::number(*ChosenQuality());
    if (Edit(1103)->text() != quality) {
        const QSignalBlocker quiet(Edit(1103));
        Edit(1103)->setText(quality);
    }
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

// WebP and AVIF have qualities of their own (with other defaults); JPEG, and "Same as
// source", the JPEG quality.
int* TwConfigView::ChosenQuality() {
    switch (settings.saveFormat) {
    case S::SaveFormat::Webp:
        return &settings.webpQuality;
    case S::SaveFormat::Avif:
        return &settings.avifQuality;
    default:
        return &settings.jpegQuality;
    }
}
