// The form put together: its controls built, named, ordered and wired, and the settings
// shown in them. It stands above the form's other parts, which it calls in turn.
#include "FormRules.h"
#include "TwConfigView.h"
#include "TwUpDown.h"
#include "settings/InputValidation.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

using namespace FormRules;

TwConfigView::TwConfigView(QWidget* parent) : QScrollArea(parent) {
    setObjectName("TwConfigView");
    // The scroll area itself is no stop of the keyboard: its controls are.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    chooseFolder = ChooseFolderWithDialog;
    // The window keeps replaced originals in the Trash unless told otherwise.
    settings.moveOriginalsToTrash = 1;
    form = new QWidget;
    form->setObjectName("ConfigForm");
    BuildForm();
    // The groups fill a wider pane; a narrower one scrolls.
    setWidget(form);
    setWidgetResizable(true);
    DescribeControls();
    SetFocusOrder();
    ConnectHandlers();
    ConnectResizeHandlers();
    ConnectExportHandlers();
    OnInitialUpdate();
}

void TwConfigView::OnInitialUpdate() {
    // The sizes start at 100 (percent) whatever the record held.
    for (const Value& v : Values()) {
        if (!v.margin) {
            settings.*v.value = 100;
        }
    }
    ShowSettings();
}

void TwConfigView::ApplySettings(const ProcessingSettings& applied) {
    settings = applied;
    ShowSettings();
    NotifyStageChanged(Step::Flip);
}

void TwConfigView::ShowSettings() {
    Button(1030)->setChecked(settings.flipEnabled);
    Button(1031)->setChecked(settings.flipHorizontal);
    Button(1032)->setChecked(settings.flipVertical);
    AngleBox()->setEditText(QString::asprintf("%.2f", double(settings.rotateAngle)));
    Button(1033)->setChecked(settings.rotateEnabled);
    Button(1001)->setChecked(settings.rotateClockwise);
    Button(1002)->setChecked(!settings.rotateClockwise);
    for (const Value& v : Values()) {
        Button(v.checkId)->setChecked(settings.*v.enabled);
        Button(v.pixelId)->setChecked(settings.*v.byPixel);
        Button(v.percentId)->setChecked(!(settings.*v.byPixel));
        // Written text is checked like typed text: it passes, is stored and notified.
        RestoreText(Edit(v.editId), QString::number(settings.*v.value));
        UpDown(v.upDownId)->SetRange(0, v.Bound(settings));
    }
    Button(1094)->setChecked(settings.resizeSmooth);
    ModeBox()->setCurrentIndex(settings.resizeMode);
    Button(1096)->setChecked(settings.resizeShrinkOnly);
    Button(1057)->setChecked(settings.overwriteOriginal);
    Button(1053)->setChecked(!settings.overwriteOriginal);
    Edit(1056)->setText(QString::fromStdString(settings.exportFolder));
    Choice(1101)->setCurrentIndex(int(settings.saveFormat));
    Edit(1103)->setText(QString::number(*ChosenQuality()));
    Button(1120)->setChecked(settings.webpLossless);
    UpDown(1104)->SetRange(1, InputValidation::kQualityBound);
    Choice(1105)->setCurrentIndex(settings.jpegFullColour);
    Button(1106)->setChecked(settings.jpegQualityFromSource);
    Choice(1108)->setCurrentIndex(int(settings.pngCompression));
    Choice(1110)->setCurrentIndex(int(settings.tiffCompression));
    Button(1111)->setChecked(settings.losslessWhenPossible);
    Choice(1113)->setCurrentIndex(int(settings.metadata));
    Edit(1114)->setText(QString::fromStdString(settings.exportNamePattern));
    Button(1115)->setChecked(settings.moveOriginalsToTrash);
    Choice(1118)->setCurrentIndex(int(settings.existingFiles));
    ApplyEnableRules();
}
