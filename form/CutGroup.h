#pragma once

#include "FormGroup.h"
#include "ValueBlock.h"

#include <array>

// The Cut group: a margin block for each side, left and right above, top and bottom below;
// each a plain switch with a value block.
//
// Threading: user-interface thread.
class CutGroup : public FormGroup {
    Q_DECLARE_TR_FUNCTIONS(TwConfigView)
public:
    CutGroup(TwConfigView& view, QWidget* parent);

protected:
    void ShowOwnSettings() override;

private:
    std::array<ValueBlock, 4> margins;
};
