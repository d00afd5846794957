#pragma once

#include "FormGroup.h"
#include "ValueBlock.h"

#include <array>

// The Resize group: the width's block above the height's (each a plain switch with a value
// block), and beside them how it resizes: smoothing, the sizing mode and "only shrink" (plain
// controls), and the line that tells what the resize makes of the photo on show.
//
// Threading: user-interface thread.
class ResizeGroup : public FormGroup {
    Q_DECLARE_TR_FUNCTIONS(TwConfigView)
public:
    ResizeGroup(TwConfigView& view, QWidget* parent);

    QComboBox* ModeBox() const { return List(1095); }
    // Tells what the resize makes of a photo of this size (0 x 0: none shown), through the
    // view's size rule.
    // Where no picture would come of it, or a value is plainly in the wrong unit (a percent
    // above 400, pixels below 5), the line says what the value would make ("1920 % = 115200
    // x 64800 px, beyond the limit").
    void UpdateResultLine(int shownWidth, int shownHeight);
    // What the result line says now (empty when it says nothing).
    QString ResultLineText() const;

protected:
    void ShowOwnSettings() override;
    void ApplyOwnRules() override;
    void OnPlainChanged(const Row& row) override;

private:
    // The line for a value that makes no picture or is plainly in the wrong unit; empty for
    // an ordinary value.
    QString DoubtfulValueLine(int shownWidth, int shownHeight, bool resultFits) const;

    std::array<ValueBlock, 2> sizes;
};
