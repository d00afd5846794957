// The line under the Resize group that tells what the resize makes of the shown photo, and
// the change notification, which refreshes it before the frame hears of the change.
#include "TwConfigView.h"

#include <QLabel>
#include <cmath>

void TwConfigView::NotifyStageChanged(Step step) {
    if (step == Step::ReSize || step == Step::Cutting || step == Step::Rotate) {
        UpdateResultLine();
    }
    emit stageChanged(step);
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
