// The Resize group's sizing modes: a mode chosen brings every size within its new bound.
#include "FormRules.h"
#include "TwConfigView.h"
#include "TwUpDown.h"

#include <QComboBox>
#include <QLineEdit>

using namespace FormRules;

void TwConfigView::ConnectResizeHandlers() {
    connect(ModeBox(), qOverload<int>(&QComboBox::activated), this, &TwConfigView::OnModeChosen);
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
