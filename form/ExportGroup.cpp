/*
 * Builds the Export group's grid from one entry list, with the saving place and name pattern in
 * the left columns and the saving format in the right ones. It then wires the controls that need
 * more than a plain connection: the mode radios, the folder edit and its chooser, the name pattern
 * and the single Quality field. Each of these handlers writes Settings() directly. ChosenQuality
 * ties the Quality field to the schema row of the selected format, so ShowOwnSettings,
 * ApplyOwnRules and OnQualityEdit all read and write that one format's quality. Each rejection
 * restores the stored value before Reject reports the message.
 */
#include "ExportGroup.h"

#include "TwUpDown.h"
#include "settings/InputValidation.h"
#include "settings/NamePattern.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

using K = FormGroup::Kind;
using S = ProcessingSettings;

namespace {

// The indent of a control under the choice it belongs to.
constexpr int kIndent = 20;

} // namespace

// Passes no step to FormGroup, where the image groups pass theirs. Some entries share one cell:
// the folder edit with its button, and the quality edit, its up-down and the subsampling list. The
// quality edit has no settings key, so the handlers below bind it instead of a plain row.
ExportGroup::ExportGroup(TwConfigView& view, QWidget* parent)
    : FormGroup(view, SettingsSchema::Group::Export, std::nullopt, parent) {
    // Columns 0 and 1 hold the saving place (label, field), 3 and 4 the saving format.
    Build({
        {-1, K::Frame, QT_TRANSLATE_NOOP("TwConfigView", "Export"), {0, 0}},
        {1057,
         K::Radio,
         QT_TRANSLATE_NOOP("TwConfigView", "Overwrite old file"),
         {0, 0, 1, 2},
         "export.overwrite"},
        {1053,
         K::Radio,
         QT_TRANSLATE_NOOP("TwConfigView", "Export to other folder"),
         {1, 0, 1, 2},
         "export.overwrite"},
        {1056, K::Edit, "", {2, 0, 1, 2, kIndent}, "export.folder", {}, {}, 14},
        {1029, K::Push, "...", {2, 0, 1, 2, kIndent}, "export.folder"},
        // Under the export folder the name pattern of exported results, what a result does
        // to another file already at its name, and for both modes whether replaced files go
        // to the Trash first.
        {1116, K::Label, QT_TRANSLATE_NOOP("TwConfigView", "Name:"), {3, 0}},
        {1114, K::Edit, "", {3, 1}, "export.name", {}, {}, 14},
        {1117, K::Label, QT_TRANSLATE_NOOP("TwConfigView", "If a file is there:"), {4, 0}},
        {1118,
         K::List,
         "",
         {4, 1},
         "export.existing",
         {},
         {QT_TRANSLATE_NOOP("TwConfigView", "Automatic"),
          QT_TRANSLATE_NOOP("TwConfigView", "Keep it, report an error"),
          QT_TRANSLATE_NOOP("TwConfigView", "Keep both, number the new one"),
          QT_TRANSLATE_NOOP("TwConfigView", "Replace it")}},
        {1115,
         K::Check,
         QT_TRANSLATE_NOOP("TwConfigView", "Move replaced files to the Trash"),
         {5, 0, 1, 2},
         "export.trash"},
        {1112, K::Label, QT_TRANSLATE_NOOP("TwConfigView", "Metadata:"), {6, 0}, "save.metadata"},
        {1113,
         K::List,
         "",
         {6, 1},
         "save.metadata",
         {},
         {QT_TRANSLATE_NOOP("TwConfigView", "Keep all"),
          QT_TRANSLATE_NOOP("TwConfigView", "Remove location"),
          QT_TRANSLATE_NOOP("TwConfigView", "Remove all but the colour profile")}},
        // How a result is saved, in the right half.
        {1100, K::Label, QT_TRANSLATE_NOOP("TwConfigView", "Save as:"), {0, 3}},
        {1101,
         K::List,
         "",
         {0, 4},
         "save.format",
         {},
         {QT_TRANSLATE_NOOP("TwConfigView", "Same as source"), "JPEG", "PNG", "TIFF", "BMP", "GIF",
          "WebP", "AVIF"}},
        {1102, K::Label, QT_TRANSLATE_NOOP("TwConfigView", "Quality:"), {1, 3}},
        {1103, K::Edit, "", {1, 4}, nullptr, {}, {}, 3},
        {1104, K::UpDown, "", {1, 4}},
        {1105, K::List, "", {1, 4}, "save.jpeg.full-colour", {}, {"4:2:0", "4:4:4"}, 5},
        {1106,
         K::Check,
         QT_TRANSLATE_NOOP("TwConfigView", "Same as source"),
         {2, 4},
         "save.jpeg.quality-from-source"},
        // WebP results without loss, beside the JPEG's "Same as source".
        {1120,
         K::Check,
         QT_TRANSLATE_NOOP("TwConfigView", "Lossless"),
         {2, 3},
         "save.webp.lossless"},
        {1111,
         K::Check,
         QT_TRANSLATE_NOOP("TwConfigView", "Lossless when possible"),
         {3, 3, 1, 2},
         "save.lossless"},
        {1107, K::Label, QT_TRANSLATE_NOOP("TwConfigView", "PNG:"), {4, 3}, "save.png.compression"},
        {1108,
         K::List,
         "",
         {4, 4},
         "save.png.compression",
         {},
         {QT_TRANSLATE_NOOP("TwConfigView", "Fast"), QT_TRANSLATE_NOOP("TwConfigView", "Default"),
          QT_TRANSLATE_NOOP("TwConfigView", "Smallest")}},
        {1109,
         K::Label,
         QT_TRANSLATE_NOOP("TwConfigView", "TIFF:"),
         {5, 3},
         "save.tiff.compression"},
        {1110,
         K::List,
         "",
         {5, 4},
         "save.tiff.compression",
         {},
         {QT_TRANSLATE_NOOP("TwConfigView", "None"), "LZW", "Deflate"}},
    });
    // Columns 1 and 4 hold the fields, so extra width goes to them and not to the labels in
    // columns 0 and 3.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    // The labels copy their fields' tooltips inside this call, so the copies reflect only what
    // this call wrote.
    DescribeControls();

    ConnectPlainControls();
    // Both radios of the mode pair go to one handler, which reads only the overwrite radio's
    // state.
    for (const int id : {1057, 1053}) {
        connect(Button(id), &QAbstractButton::clicked, this, &ExportGroup::OnExportMode);
    }
    connect(Button(1029), &QAbstractButton::clicked, this, &ExportGroup::OnChooseFolder);
    // The folder can be typed too; it is checked when a batch starts.
    connect(Edit(1056), &QLineEdit::textEdited, this,
            [this](const QString& text) { Settings().exportFolder = text.toStdString(); });
    // textEdited fires only for user input, not for setText. A pattern written by ShowOwnSettings
    // or by a rollback is therefore not judged again.
    connect(Edit(1114), &QLineEdit::textEdited, this, [this] { OnNamePatternEdited(false); });
    connect(Edit(1114), &QLineEdit::editingFinished, this, [this] {
        // Text that differs from the stored pattern was left pending while being typed. Text that
        // matches was already accepted or restored, so it is not checked a second time.
        if (Edit(1114)->text().toStdString() != Settings().exportNamePattern) {
            OnNamePatternEdited(true);
        }
    });
    // textChanged fires for setText as well. Showing or restoring the stored quality therefore
    // runs OnQualityEdit, which stores the same number again. ApplyOwnRules blocks the signal to
    // avoid this.
    connect(Edit(1103), &QLineEdit::textChanged, this, &ExportGroup::OnQualityEdit);
    // The quality left empty is put back when the edit is left.
    connect(Edit(1103), &QLineEdit::editingFinished, this, [this] {
        // OnQualityEdit ignores empty text, so the stored quality stays unchanged while the field
        // is empty, and here it is simply shown again.
        if (Edit(1103)->text().isEmpty()) {
            Edit(1103)->setText(QString::number(ChosenQuality().Number(Settings())));
        }
    });
}

// WebP and AVIF have qualities of their own (with other defaults); JPEG, and "Same as
// source", the JPEG quality.
const FormGroup::Row& ExportGroup::ChosenQuality() const {
    using F = S::SaveFormat;
    // Each lookup's result is dereferenced, so every one of the three quality fields must have a
    // schema row.
    switch (view.settings.saveFormat) {
    case F::Webp:
        return *SettingsSchema::Find(&S::webpQuality);
    case F::Avif:
        return *SettingsSchema::Find(&S::avifQuality);
    default:
        return *SettingsSchema::Find(&S::jpegQuality);
    }
}

void ExportGroup::ShowOwnSettings() {
    const S& settings = Settings();
    Button(1057)->setChecked(settings.overwriteOriginal);
    Button(1053)->setChecked(!settings.overwriteOriginal);
    // setText emits no textEdited, so the typed-folder handler does not store the folder a second
    // time.
    Edit(1056)->setText(QString::fromStdString(settings.exportFolder));
    // This goes through textChanged into OnQualityEdit, which stores the shown number back into
    // the same row.
    Edit(1103)->setText(QString::number(ChosenQuality().Number(settings)));
    // The up-down's range starts at 1, not 0, unlike the value fields' up-downs.
    UpDown(1104)->SetRange(1, InputValidation::kQualityBound);
    Edit(1114)->setText(QString::fromStdString(settings.exportNamePattern));
}

void ExportGroup::ApplyOwnRules() {
    // The Quality field is the chosen format's quality: enabled by that quality's row (a
    // lossless WebP has none), and it shows that quality; writing it is not an edit.
    const Row& quality = ChosenQuality();
    // The label, edit and up-down follow the chosen row's enabled rule. The subsampling list in
    // the same cell is left alone here.
    for (const int id : {1102, 1103, 1104}) {
        Control(id)->setEnabled(quality.enabled(Settings()));
    }
    const QString text = QString::number(quality.Number(Settings()));
    if (Edit(1103)->text() != text) {
        const QSignalBlocker quiet(Edit(1103));
        Edit(1103)->setText(text);
    }
}

void ExportGroup::OnExportMode() {
    // The overwrite radio alone decides the stored mode, 1 or 0. The other radio is then set to
    // the opposite explicitly rather than left to follow on its own.
    Settings().overwriteOriginal = Button(1057)->isChecked() ? 1 : 0;
    Button(1053)->setChecked(!Settings().overwriteOriginal);
    // Re-run so that the controls that depend on the export mode follow the new value.
    ApplyEnableRules();
}

void ExportGroup::OnChooseFolder() {
    // The chooser is the view's replaceable function, started at the current folder.
    const QString folder =
        view.chooseFolder(&view, QString::fromStdString(Settings().exportFolder));
    // An empty result, as from a cancelled choice, leaves both the stored folder and the edit as
    // they were.
    if (folder.isEmpty()) {
        return;
    }
    Settings().exportFolder = folder.toStdString();
    // setText emits no textEdited, so the typed-folder handler does not run for this text.
    Edit(1056)->setText(folder);
}

void ExportGroup::OnNamePatternEdited(bool finished) {
    const std::string pattern = Edit(1114)->text().toStdString();
    // Check returns an empty string for an accepted pattern, and otherwise the message to show.
    const std::string refused = NamePattern::Check(pattern);
    if (refused.empty()) {
        Settings().exportNamePattern = pattern;
        return;
    }
    // A token is typed one key at a time ("{", "{d", ...): only a character that no name
    // may hold is refused at once; the rest is judged when the edit is left.
    const bool neverValid =
        pattern.find('/') != std::string::npos || pattern.find('\0') != std::string::npos;
    // Example: typing "{d" fails Check but holds no slash, so it stays in the edit while the
    // setting keeps the last accepted pattern. Typing "a/b" is refused at once.
    if (!finished && !neverValid) {
        return;
    }
    // As every rejected input: the old value back first, then the message.
    Edit(1114)->setText(QString::fromStdString(Settings().exportNamePattern));
    Reject(refused);
}

void ExportGroup::OnQualityEdit() {
    const QString text = Edit(1103)->text();
    if (text.isEmpty()) {
        return; // being typed anew
    }
    const Row& quality = ChosenQuality();
    int number = 0;
    // The parsed number is stored only when the verdict is Accepted.
    const auto verdict = InputValidation::CheckQualityText(text.toStdString(), &number);
    if (verdict != InputValidation::Verdict::Accepted) {
        // The rollback re-enters this handler through textChanged with the stored number. That
        // number is accepted and stored again before Reject runs.
        Edit(1103)->setText(QString::number(quality.Number(Settings())));
        // Non-digit text gets the digits message; any other refused verdict gets the range
        // message.
        Reject(verdict == InputValidation::Verdict::NotDigits ? InputValidation::kPleaseInputDigits
                                                              : InputValidation::kQualityRange);
        return;
    }
    // The value is stored into the chosen format's row, so JPEG, WebP and AVIF each keep their own
    // quality.
    quality.SetNumber(&Settings(), number);
}

void ExportGroup::DescribeControls() {
    setAccessibleDescription(tr("Where and how the results are written."));
    Describe(Control(1057), tr("Overwrite old file"),
             tr("Write each result over its source file."));
    Describe(Control(1115), tr("Move replaced files to the Trash"),
             tr("Before a result replaces a file (its original, or a file already at its "
                "name), move that file to the Trash, where the desktop can restore it. In both "
                "modes."));
    Describe(Control(1118), tr("If a file is there"),
             tr("When another file already has a result's name. Automatic: in a folder of "
                "photos being processed it is kept and that photo reported as an error; in an "
                "export folder holding none of them, earlier results are replaced. Keep it: "
                "never replaced, the photo reported as an error. Keep both: the result takes a "
                "free name, such as IMG_0005-1.jpg. Replace it: replaced (to the Trash first "
                "when that is ticked). Another photo of the run is never replaced."));
    Describe(Control(1053), tr("Export to other folder"),
             tr("Write each result into the folder below, under the name below."));
    Describe(Control(1056), tr("Export folder"),
             tr("The folder the results are written into: type it, or choose it with \"...\"."));
    Describe(Control(1029), tr("Choose export folder"),
             tr("Choose the folder the results are written into."));
    Describe(Control(1114), tr("Name of exported files"),
             tr("Name of each exported file, before its extension: {name} the source's name, "
                "{ext} its extension, {n} the position in the run ({n:3} zero-padded), {width} "
                "{height} the result's size, {date} the capture date. Files added with their "
                "folder keep their subfolders in the export folder."));
    // The default pattern shows only while the name edit is empty.
    Edit(1114)->setPlaceholderText(NamePattern::kDefault);
    Describe(Control(1113), tr("Metadata to keep"),
             tr("Which of the source's metadata (EXIF, XMP, IPTC, colour profile) the results "
                "keep."));
    Describe(Control(1101), tr("Save as format"),
             tr("The format of the results: each source's own, or one for all."));
    Describe(Control(1103), tr("Quality"),
             tr("Quality of JPEG, WebP and AVIF results, 1 to 100: higher keeps more detail in "
                "larger files. Each format keeps its own. The Up and Down keys step it."));
    Describe(Control(1120), tr("WebP lossless"),
             tr("Save WebP results without loss: larger files, the picture kept exactly."));
    Describe(Control(1105), tr("JPEG colour subsampling"),
             tr("4:2:0 halves the colour resolution for smaller files; 4:4:4 keeps it whole."));
    Describe(Control(1106), tr("JPEG quality same as source"),
             tr("Save a JPEG with the quality its source was saved with, when it can be told."));
    Describe(Control(1111), tr("Lossless when possible"),
             tr("Turn, mirror and cut a JPEG without decoding it again when the result allows "
                "it, so no quality is lost."));
    Describe(Control(1108), tr("PNG compression"),
             tr("How hard PNG files are compressed: faster or smaller; the pictures are the "
                "same."));
    Describe(Control(1110), tr("TIFF compression"),
             tr("How TIFF files are compressed; every choice keeps the picture exactly."));
    // The up-down gets its own accessible name, separate from the Quality edit's description.
    UpDown(1104)->Describe(tr("Quality"));

    // The labels before fields: their tooltip is their field's, and the field is their buddy.
    for (const auto& [labelId, fieldId] : {std::pair{1100, 1101},
                                           {1102, 1103},
                                           {1107, 1108},
                                           {1109, 1110},
                                           {1112, 1113},
                                           {1116, 1114},
                                           {1117, 1118}}) {
        auto* label = qobject_cast<QLabel*>(Control(labelId));
        // The buddy link passes the label's focus to its field.
        label->setBuddy(Control(fieldId));
        label->setToolTip(Control(fieldId)->toolTip());
        label->setAccessibleDescription(Control(fieldId)->toolTip());
    }
}
