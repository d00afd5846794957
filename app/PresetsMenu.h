#pragma once

#include <QMenu>
#include <functional>

class TwConfigView;

// "Presets": save the form's settings under a name, apply one, delete one. The list is
// read from the presets folder each time the menu opens, so presets written by
// quillmar-batch --save-preset show up at once. A preset holds what is done to the picture,
// how it is saved and named, never where results go (settings/SettingsText.h).
//
// Threading: user-interface thread.
class PresetsMenu : public QMenu {
    Q_OBJECT
public:
    PresetsMenu(TwConfigView* form, QWidget* parent);

    // Asks for a name (tests replace it); empty: cancelled.
    std::function<QString(QWidget* owner)> askName;
    // Asks whether to replace or delete (tests replace it).
    std::function<bool(QWidget* owner, const QString& question)> confirm;
    // Tells of a problem (tests replace it).
    std::function<void(QWidget* owner, const QString& problem)> warn;

    bool SavePreset(const QString& name);
    // The form takes the preset's settings and keeps where its results go; a preset that
    // would fail every file is refused and changes nothing.
    bool ApplyPreset(const QString& name);
    bool DeletePreset(const QString& name);

signals:
    // Something to tell that is no problem, once (the frame puts it in the status bar): a
    // preset named where results go, which was passed over.
    void noticed(const QString& text);

private:
    void Rebuild();
    void Warn(const std::string& problem) { warn(parentWidget(), QString::fromStdString(problem)); }

    TwConfigView* form;
};
