#pragma once

#include <QMenu>
#include <functional>

class TwConfigView;

// "Presets": save the form's settings under a name, apply one, delete one. The list is
// read from the presets folder each time the menu opens, so presets written by
// quillmar-batch --save-preset show up at once.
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
    bool ApplyPreset(const QString& name);
    bool DeletePreset(const QString& name);

private:
    void Rebuild();
    void Warn(const std::string& problem) { warn(parentWidget(), QString::fromStdString(problem)); }

    TwConfigView* form;
};
