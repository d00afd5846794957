#include "PresetsMenu.h"

#include "form/TwConfigView.h"
#include "settings/Presets.h"
#include "settings/SettingsText.h"

#include <QInputDialog>
#include <QMessageBox>
#include <algorithm>

namespace {

QString AskNameWithDialog(QWidget* owner) {
    return QInputDialog::getText(owner, PresetsMenu::tr("Save preset"),
                                 PresetsMenu::tr("Name of the preset:"));
}

bool ConfirmWithDialog(QWidget* owner, const QString& question) {
    return QMessageBox::question(owner, PresetsMenu::tr("Presets"), question) == QMessageBox::Yes;
}

void WarnWithDialog(QWidget* owner, const QString& problem) {
    QMessageBox::warning(owner, PresetsMenu::tr("Presets"), problem);
}

} // namespace

PresetsMenu::PresetsMenu(TwConfigView* form, QWidget* parent)
    : QMenu(tr("&Presets"), parent), askName(AskNameWithDialog), confirm(ConfirmWithDialog),
      warn(WarnWithDialog), form(form) {
    setObjectName("PresetsMenu");
    connect(this, &QMenu::aboutToShow, this, &PresetsMenu::Rebuild);
    Rebuild();
}

void PresetsMenu::Rebuild() {
    clear();
    addAction(tr("&Save preset ..."), this, [this] {
        const QString name = askName(parentWidget()).trimmed();
        if (!name.isEmpty()) {
            SavePreset(name);
        }
    });
    const std::vector<std::string> names = Presets::Names();
    if (names.empty()) {
        return;
    }
    addSeparator();
    for (const std::string& name : names) {
        const QString text = QString::fromStdString(name);
        // "&" would underline the next letter instead of showing itself.
        addAction(QString(text).replace("&", "&&"), this, [this, text] { ApplyPreset(text); });
    }
    QMenu* deleting = addMenu(tr("&Delete preset"));
    for (const std::string& name : names) {
        const QString text = QString::fromStdString(name);
        deleting->addAction(QString(text).replace("&", "&&"), this, [this, text] {
            if (confirm(parentWidget(), tr("Delete the preset \"%1\"?").arg(text))) {
                DeletePreset(text);
            }
        });
    }
}

bool PresetsMenu::SavePreset(const QString& name) {
    std::string problem;
    const std::string key = name.toStdString();
    if (!Presets::ValidName(key, &problem)) {
        Warn(problem);
        return false;
    }
    const std::vector<std::string> names = Presets::Names();
    if (std::find(names.begin(), names.end(), key) != names.end() &&
        !confirm(parentWidget(), tr("Replace the preset \"%1\"?").arg(name))) {
        return false;
    }
    if (!Presets::Save(key, form->settings, &problem)) {
        Warn(problem);
        return false;
    }
    return true;
}

bool PresetsMenu::ApplyPreset(const QString& name) {
    // A preset names every setting it holds; one written by hand may name fewer, and the
    // others then take their defaults, not what the form happened to hold. Where results go
    // is never a preset's: the form keeps its own mode, folder, Trash and existing-file
    // choice.
    ProcessingSettings settings;
    SettingsText::TakePlacement(form->settings, &settings);
    std::string problem;
    Presets::LoadNotes notes;
    const bool whole = Presets::Load(name.toStdString(), &settings, &problem, &notes);
    if (!whole && !notes.partly) {
        Warn(problem); // no such preset (any more), or one refused as a whole
        return false;
    }
    form->ApplySettings(settings);
    if (!notes.notice.empty()) {
        emit noticed(QString::fromStdString(notes.notice));
    }
    if (!whole) {
        Warn(problem); // applied, without the lines that could not be used
    }
    return whole;
}

bool PresetsMenu::DeletePreset(const QString& name) {
    std::string problem;
    if (!Presets::Remove(name.toStdString(), &problem)) {
        Warn(problem);
        return false;
    }
    return true;
}
