// The Resize group's sizing modes and the line that tells what the resize makes of the
// shown photo.
#include "FormRules.h"
#include "TwConfigView.h"
#include "TwUpDown.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

using namespace FormRules;

void TwConfigView::ConnectResizeHandlers() {
    connect(ModeBox(), qOverload<int>(&QComboBox::activated), this, &TwConfigView::OnModeChosen);
}

QComboBox* TwConfigView::ModeBox() const {
    return qobject_cast<QComboBox*>(Control(1095));
}

void TwConfigView::OnModeChosen(int index) {
    settings.resizeMode = index;
    ApplyEnableRules();
    for (const Value& v : Values()) {
        if (v.margin) {
            continue;
        }
        // A value beyond the bound of its unit comes back within it.
        UpDown(v.upDownId)->SetRange(0, v.Bound(settings));
        if (settings.*v.value > v.Bound(settings)) {
            RestoreText(Edit(v.editId), QString::number(v.Bound(settings)));
        }
    }
    NotifyStageChanged(Step::ReSize);
}

void TwConfigView::SetShownPhotoSize(int width, int height) {
    shownWidth = width;
    shownHeight = height;
    UpdateResultLine();
}

void TwConfigView::UpdateResultLine() {
    auto* line = qobject_cast<QLabel*>(Control(1097));
    int width = 0;
    int height = 0;
    if (shownWidth < 1 || shownHeight < 1 || !sizeRule ||
        !sizeRule(settings, shownWidth, shownHeight, &width, &height)) {
        line->clear();
        line->setToolTip(tr("What the resize makes of the photo on show."));
        return;
    }
    QString text = tr("%1 x %2 -> %3 x %4").arg(shownWidth).arg(shownHeight).arg(width).arg(height);
    // Width and height by their own values may stretch: say by how much.
    if (settings.resizeMode == 0 && settings.resizeWidthEnabled && settings.resizeHeightEnabled) {
        const double before = double(shownWidth) / shownHeight;
        const double after = double(width) / height;
        text += std::abs(after / before - 1) < 0.005
                    ? tr(", ratio kept")
                    : tr(", ratio %1 -> %2").arg(before, 0, 'f', 2).arg(after, 0, 'f', 2);
    }
    line->setText(text);
    line->setToolTip(text);
}
