// The form put together: the five groups side by side, the keyboard chained through them,
// their controls reached by id, and the settings shown in them.
#include "TwConfigView.h"

#include "CutGroup.h"
#include "ExportGroup.h"
#include "FlipGroup.h"
#include "ResizeGroup.h"
#include "RotateGroup.h"
#include "TwUpDown.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int kGroupSpacing = 4;

} // namespace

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
    flip = new FlipGroup(*this, form);
    rotate = new RotateGroup(*this, form);
    cut = new CutGroup(*this, form);
    resize = new ResizeGroup(*this, form);
    exportGroup = new ExportGroup(*this, form);
    groups = {flip, rotate, cut, resize, exportGroup};
    for (const FormGroup* group : groups) {
        ordered.insert(ordered.end(), group->ControlsInOrder().begin(),
                       group->ControlsInOrder().end());
    }
    LayOutGroups();
    // The groups fill a wider pane; a narrower one scrolls.
    setWidget(form);
    setWidgetResizable(true);
    setAccessibleName(tr("Settings"));
    setAccessibleDescription(
        tr("The operations applied to the preview and to every file of a batch."));
    SetFocusOrder();
    OnInitialUpdate();
}

void TwConfigView::LayOutGroups() {
    // Flip stands above Rotate, so that the five groups fit side by side on a screen 1366
    // pixels wide with room to spare for longer translations.
    auto* first = new QVBoxLayout;
    first->setSpacing(kGroupSpacing);
    first->addWidget(flip);
    first->addWidget(rotate, 1);
    auto* row = new QHBoxLayout(form);
    row->setContentsMargins(4, 2, 4, 4);
    row->setSpacing(kGroupSpacing);
    row->addLayout(first);
    for (QWidget* group : {static_cast<QWidget*>(cut), static_cast<QWidget*>(resize),
                           static_cast<QWidget*>(exportGroup)}) {
        row->addWidget(group);
    }
    // A wider pane gives its room to the groups whose fields can use it.
    row->setStretch(1, 2);
    row->setStretch(2, 2);
    row->setStretch(3, 3);
}

void TwConfigView::SetFocusOrder() {
    // Tab follows the groups left to right, and inside a group its blocks as it reads them.
    std::vector<QWidget*> stops;
    for (const FormGroup* group : groups) {
        const std::vector<QWidget*> own = group->TabStops();
        stops.insert(stops.end(), own.begin(), own.end());
    }
    for (size_t n = 1; n < stops.size(); ++n) {
        setTabOrder(stops[n - 1], stops[n]);
    }
}

void TwConfigView::OnInitialUpdate() {
    // The sizes start at 100 (percent) whatever the record held.
    settings.resizeWidthValue = 100;
    settings.resizeHeightValue = 100;
    ShowSettings();
}

void TwConfigView::ApplySettings(const ProcessingSettings& applied) {
    settings = applied;
    ShowSettings();
    NotifyStageChanged(Step::Flip);
}

void TwConfigView::ShowSettings() {
    for (FormGroup* group : groups) {
        group->ShowSettings();
    }
    for (FormGroup* group : groups) {
        group->ApplyEnableRules();
    }
}

void TwConfigView::NotifyStageChanged(Step step) {
    // Remembered for a failure of this change's run: the field the user is typing in is
    // where its failure shows.
    QWidget* focus = QApplication::focusWidget();
    const bool typed = focus != nullptr && form->isAncestorOf(focus) &&
                       (qobject_cast<QLineEdit*>(focus) || qobject_cast<QComboBox*>(focus));
    if (typed && qobject_cast<QLineEdit*>(focus) &&
        qobject_cast<QComboBox*>(focus->parentWidget())) {
        focus = focus->parentWidget(); // the angle's line: its frame is the box's
    }
    lastTyped = typed ? focus : nullptr;
    lastTypedStep = step;
    // The result line follows every step that changes the size the resize starts from.
    if (step == Step::ReSize || step == Step::Cutting || step == Step::Rotate) {
        resize->UpdateResultLine(shownWidth, shownHeight);
    }
    emit stageChanged(step);
}

void TwConfigView::ShowRunFailure(Step step, const QString& text) {
    QWidget* field = lastTypedStep == step ? lastTyped.data() : nullptr;
    if (field != failedField) {
        ClearRunFailure();
    }
    if (field == nullptr) {
        return;
    }
    if (failedField == nullptr) {
        failedFieldTip = field->toolTip();
    }
    failedField = field;
    // A frame of its own kind only: the style sheet must not restyle other widgets.
    field->setStyleSheet(QStringLiteral("%1 { border: 2px solid #d01010; }")
                             .arg(QLatin1String(field->metaObject()->className())));
    field->setToolTip(text);
}

void TwConfigView::ClearRunFailure() {
    if (failedField != nullptr) {
        failedField->setStyleSheet(QString());
        failedField->setToolTip(failedFieldTip);
    }
    failedField = nullptr;
    failedFieldTip.clear();
}

QString TwConfigView::ResizeResultText() const {
    return resize->ResultLineText();
}

void TwConfigView::SetShownPhotoSize(int width, int height) {
    shownWidth = width;
    shownHeight = height;
    resize->UpdateResultLine(shownWidth, shownHeight);
}

QString TwConfigView::ChooseFolderWithDialog(QWidget* owner, const QString& current) {
    return QFileDialog::getExistingDirectory(owner, tr("Select Export Folder"), current);
}

QWidget* TwConfigView::Control(int id) const {
    for (const FormGroup* group : groups) {
        if (QWidget* control = group->Control(id)) {
            return control;
        }
    }
    return nullptr;
}

QAbstractButton* TwConfigView::Button(int id) const {
    return qobject_cast<QAbstractButton*>(Control(id));
}

QLineEdit* TwConfigView::Edit(int id) const {
    return qobject_cast<QLineEdit*>(Control(id));
}

QComboBox* TwConfigView::AngleBox() const {
    return rotate->AngleBox();
}

QComboBox* TwConfigView::ModeBox() const {
    return resize->ModeBox();
}

QComboBox* TwConfigView::Choice(int id) const {
    return qobject_cast<QComboBox*>(Control(id));
}

TwUpDown* TwConfigView::UpDown(int id) const {
    return qobject_cast<TwUpDown*>(Control(id));
}

// No menu on the form's background (the edits keep their own).
void TwConfigView::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}
