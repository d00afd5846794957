// The Export group: where a result goes (over its source or into a folder, under which
// name, what becomes of a file already there, replaced files to the Trash) and how it is
// saved (format, quality, compressions, metadata). None of it changes the preview, so
// nothing here asks for a refresh.
#include "TwConfigView.h"
#include "TwUpDown.h"
#include "settings/InputValidation.h"
#include "settings/NamePattern.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QSignalBlocker>

using S = ProcessingSettings;

QString TwConfigView::ChooseFolderWithDialog(QWidget* owner, const QString& current) {
    return QFileDialog::getExistingDirectory(owner, tr("Select Export Folder"), current);
}

void TwConfigView::ConnectExportHandlers() {
    for (const int id : {1057, 1053}) {
        connect(Button(id), &QAbstractButton::clicked, this, &TwConfigView::OnExportMode);
    }
    connect(Button(1029), &QAbstractButton::clicked, this, &TwConfigView::OnChooseFolder);
    // The folder can be typed too; it is checked when a batch starts.
    connect(Edit(1056), &QLineEdit::textEdited, this,
            [this](const QString& text) { settings.exportFolder = text.toStdString(); });
    connect(Edit(1114), &QLineEdit::textEdited, this, [this] { OnNamePatternEdited(false); });
    connect(Edit(1114), &QLineEdit::editingFinished, this, [this] {
        if (Edit(1114)->text().toStdString() != settings.exportNamePattern) {
            OnNamePatternEdited(true);
        }
    });
    connect(Button(1115), &QAbstractButton::clicked, this,
            [this] { settings.moveOriginalsToTrash = Button(1115)->isChecked() ? 1 : 0; });

    const auto chosen = [this](int id, auto handler) {
        connect(Choice(id), qOverload<int>(&QComboBox::activated), this, handler);
    };
    chosen(1101, [this](int index) {
        settings.saveFormat = S::SaveFormat(index);
        ApplySaveEnableRules();
    });
    chosen(1105, [this](int index) { settings.jpegFullColour = index; });
    chosen(1108, [this](int index) { settings.pngCompression = S::PngCompression(index); });
    chosen(1110, [this](int index) { settings.tiffCompression = S::TiffCompression(index); });
    chosen(1113, [this](int index) { settings.metadata = S::Metadata(index); });
    chosen(1118, [this](int index) { settings.existingFiles = S::ExistingFiles(index); });
    connect(Button(1106), &QAbstractButton::clicked, this,
            [this] { settings.jpegQualityFromSource = Button(1106)->isChecked() ? 1 : 0; });
    connect(Button(1111), &QAbstractButton::clicked, this,
            [this] { settings.losslessWhenPossible = Button(1111)->isChecked() ? 1 : 0; });
    connect(Button(1120), &QAbstractButton::clicked, this, [this] {
        settings.webpLossless = Button(1120)->isChecked() ? 1 : 0;
        ApplySaveEnableRules(); // a lossless WebP has no quality
    });
    connect(Edit(1103), &QLineEdit::textChanged, this, &TwConfigView::OnQualityEdit);
    // The quality left empty is put back when the edit is left.
    connect(Edit(1103), &QLineEdit::editingFinished, this, [this] {
        if (Edit(1103)->text().isEmpty()) {
            Edit(1103)->setText(QString::number(*ChosenQuality()));
        }
    });
}

QComboBox* TwConfigView::Choice(int id) const {
    return qobject_cast<QComboBox*>(Control(id));
}

void TwConfigView::OnExportMode() {
    settings.overwriteOriginal = Button(1057)->isChecked() ? 1 : 0;
    Button(1053)->setChecked(!settings.overwriteOriginal);
    ApplyExportModeRules();
}

void TwConfigView::OnChooseFolder() {
    const QString folder = chooseFolder(this, QString::fromStdString(settings.exportFolder));
    if (folder.isEmpty()) {
        return;
    }
    settings.exportFolder = folder.toStdString();
    Edit(1056)->setText(folder);
}

void TwConfigView::OnNamePatternEdited(bool finished) {
    const std::string pattern = Edit(1114)->text().toStdString();
    const std::string refused = NamePattern::Check(pattern);
    if (refused.empty()) {
        settings.exportNamePattern = pattern;
        return;
    }
    // A token is typed one key at a time ("{", "{d", ...): only a character that no name
    // may hold is refused at once; the rest is judged when the edit is left.
    const bool neverValid =
        pattern.find('/') != std::string::npos || pattern.find('\0') != std::string::npos;
    if (!finished && !neverValid) {
        return;
    }
    // As every rejected input: the old value back first, then the message.
    Edit(1114)->setText(QString::fromStdString(settings.exportNamePattern));
    emit inputRejected(refused);
}

void TwConfigView::OnQualityEdit() {
    const QString text = Edit(1103)->text();
    if (text.isEmpty()) {
        return; // being typed anew
    }
    int quality = 0;
    const auto verdict = InputValidation::CheckQualityText(text.toStdString(), &quality);
    if (verdict != InputValidation::Verdict::Accepted) {
        Edit(1103)->setText(QString::number(*ChosenQuality()));
        emit inputRejected(verdict == InputValidation::Verdict::NotDigits
                               ? InputValidation::kPleaseInputDigits
                               : InputValidation::kQualityRange);
        return;
    }
    *ChosenQuality() = quality;
}
