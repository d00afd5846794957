#pragma once

#include "settings/ProcessingSettings.h"

#include <QScrollArea>
#include <functional>
#include <map>
#include <string>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class TwUpDown;

// The configuration form: the processing settings in five groups side by side (Flip,
// Rotate, Cut, Resize, Export), each control known by its lasting id, with its picture,
// tooltip and accessible name. Every change takes effect at once: the handlers validate,
// store the field in `settings`, keep the dependent controls enabled or disabled, and ask
// for a preview refresh from the field's stage (NotifyStageChanged, which signals
// stageChanged; the frame that owns the form wires it to the preview). Rejected input puts
// the old value back into its control and then signals inputRejected with the message,
// which the frame shows. The form sits inside a scroll area, so it shows scroll bars when
// its pane is smaller than the groups need.
//
// The class is spread over files by concern: the control table (FormControls), the
// layout and the keyboard order (FormLayout), the enable rules (FormRules), the checks of
// typed values (FormValidation), the Export group (ExportGroup), the sizing modes and
// result line (ResizeGroup), and the tooltips and accessible names (FormTexts).
//
// Threading: user-interface thread; the worker reads `settings` only while the main window
// is disabled.
class TwConfigView : public QScrollArea, public ProcessingSettingsOwner {
    Q_OBJECT
public:
    // The steps of the processing, in the order they are applied; a change to a step's
    // settings asks for the preview from that step on.
    enum class Step { Flip, Rotate, Cutting, ReSize };

    explicit TwConfigView(QWidget* parent = nullptr);

    // Shows `settings` in the controls and sets the enable rules and up-down ranges, the
    // sizes reset to 100 % as at every start.
    void OnInitialUpdate();
    // Makes `applied` the form's settings, as they are (remembered ones, a preset), shows
    // them and asks for the preview from the first step.
    void ApplySettings(const ProcessingSettings& applied);

    QWidget* Form() const { return form; }
    // The control of a template id (-1 group boxes are not listed).
    QWidget* Control(int id) const;
    QAbstractButton* Button(int id) const;
    QLineEdit* Edit(int id) const;
    QComboBox* AngleBox() const;
    // A fixed list of the Export group (save format, subsampling, compressions, metadata).
    QComboBox* Choice(int id) const;
    TwUpDown* UpDown(int id) const;
    // Every control in creation order, icons and group boxes included.
    const std::vector<QWidget*>& ControlsInOrder() const { return ordered; }

    // The folder chooser; tests replace it. An empty result means cancelled.
    std::function<QString(QWidget* owner, const QString& current)> chooseFolder;

    // The resize's size rule (the processing library's, which the form cannot see): the new
    // size for a picture, false when no resize would run. Set by the frame; null shows no
    // result line.
    std::function<bool(const ProcessingSettings& settings, int width, int height, int* newWidth,
                       int* newHeight)>
        sizeRule;
    QComboBox* ModeBox() const;
    // The size of the photo the preview shows (0 x 0: none), for the line under the resize
    // fields that shows what the resize makes of it.
    void SetShownPhotoSize(int width, int height);

    // Tells whoever shows the preview that the settings of this step changed.
    void NotifyStageChanged(TwConfigView::Step step);

signals:
    void stageChanged(TwConfigView::Step step);
    // Typed input was rejected (the old value is back): the message to show the user.
    void inputRejected(const std::string& message);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // FormLayout.cpp
    void BuildForm();
    void SetFocusOrder();
    // FormValidation.cpp
    void ConnectHandlers();
    void OnSwitch(int checkId);
    void OnUnitSwitch(int pixelId);
    void OnValueEdit(int editId);
    void OnAngleTyped();
    void OnAngleChosen(int index);
    // Writes a value edit's text the way the form does: always through the edit's check.
    void RestoreText(QLineEdit* edit, const QString& text);
    // FormRules.cpp
    void ApplyEnableRules();
    void ApplySizingModeRules();
    void ApplyExportModeRules();
    // How a result is saved: only the chosen format's controls are enabled.
    void ApplySaveEnableRules();
    // ExportGroup.cpp
    void ConnectExportHandlers();
    void OnExportMode();
    void OnChooseFolder();
    // A typed pattern; `finished`: the user left the edit, so an unfinished one is refused.
    void OnNamePatternEdited(bool finished);
    void OnQualityEdit();
    // The one Quality field edits the quality of the format chosen.
    int* ChosenQuality();
    // ResizeGroup.cpp
    void ConnectResizeHandlers();
    void OnModeChosen(int index);
    void UpdateResultLine();
    // FormTexts.cpp
    void DescribeControls();
    // The value edits are named after their block and what they count now.
    void NameValueFields();
    // TwConfigView.cpp
    void ShowSettings();
    static QString ChooseFolderWithDialog(QWidget* owner, const QString& current);

    QWidget* form;
    std::map<int, QWidget*> controls;
    std::map<int, TwUpDown*> upDowns;
    std::vector<QWidget*> ordered;
    int shownWidth = 0;
    int shownHeight = 0;
};
