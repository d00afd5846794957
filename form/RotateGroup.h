#pragma once

#include "FormGroup.h"

// The Rotate group: the switch (plain), the direction pair and the angle, typed or chosen
// from the list.
//
// Threading: user-interface thread.
class RotateGroup : public FormGroup {
    Q_DECLARE_TR_FUNCTIONS(TwConfigView)
public:
    RotateGroup(TwConfigView& view, QWidget* parent);

    QComboBox* AngleBox() const { return List(1034); }

protected:
    void ShowOwnSettings() override;

private:
    void OnAngleTyped();
    void OnAngleChosen(int index);
};
