#pragma once

#include "FormGroup.h"

// The Flip group: the switch and the two directions, all plain check boxes.
//
// Threading: user-interface thread.
class FlipGroup : public FormGroup {
    Q_DECLARE_TR_FUNCTIONS(TwConfigView)
public:
    FlipGroup(TwConfigView& view, QWidget* parent);
};
