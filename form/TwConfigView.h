#pragma once

#include "settings/ProcessingSettings.h"

#include <QPointer>
#include <QScrollArea>
#include <functional>
#include <string>
#include <vector>

class CutGroup;
class ExportGroup;
class FlipGroup;
class FormGroup;
class QAbstractButton;
class QComboBox;
class QLineEdit;
class ResizeGroup;
class RotateGroup;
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
// Each group is a widget of its own (FlipGroup, RotateGroup, CutGroup, ResizeGroup,
// ExportGroup, on FormGroup) that owns its controls, their layout, enable rules, checks and
// texts; this class puts the groups side by side, chains the keyboard through them and
// reaches their controls by id.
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
    // Every control group by group, left to right: each group's frame, then its controls in
    // the order the group makes them (icons included).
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

    // A preview run of this step failed for a value that stands: the field last typed into,
    // when it belongs to that step, gets a red frame and `text` as its tooltip, so the user
    // sees where the trouble is without a box taking the keyboard. Cleared by
    // ClearRunFailure (a run that succeeded, another photo).
    void ShowRunFailure(TwConfigView::Step step, const QString& text);
    void ClearRunFailure();
    // The field marked by ShowRunFailure, or null.
    QWidget* FailedField() const { return failedField; }
    // What the line under the resize fields says now (what the resize would make of the
    // photo on show, or why it makes nothing); empty when it says nothing.
    QString ResizeResultText() const;

signals:
    void stageChanged(TwConfigView::Step step);
    // Typed input was rejected (the old value is back): the message to show the user.
    void inputRejected(const std::string& message);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void LayOutGroups();
    void SetFocusOrder();
    void ShowSettings();
    static QString ChooseFolderWithDialog(QWidget* owner, const QString& current);

    QWidget* form;
    FlipGroup* flip;
    RotateGroup* rotate;
    CutGroup* cut;
    ResizeGroup* resize;
    ExportGroup* exportGroup;
    // Left to right; the keyboard visits them in this order.
    std::vector<FormGroup*> groups;
    std::vector<QWidget*> ordered;
    int shownWidth = 0;
    int shownHeight = 0;
    // The text field the last change was typed into, and its step; null when the last
    // change came from another control.
    QPointer<QWidget> lastTyped;
    Step lastTypedStep = Step::Flip;
    // The field showing a run's failure, and the tooltip it had before.
    QPointer<QWidget> failedField;
    QString failedFieldTip;
};
