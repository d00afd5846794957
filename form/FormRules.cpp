// The tables of switches and value blocks.
#include "FormRules.h"

#include "settings/InputValidation.h"

#include <QWidget>

namespace FormRules {

using Step = TwConfigView::Step;

// Builds the switch table once, on the first call, and returns it by reference. Each row gives the
// check box id, the settings field that the click sets to 1 or 0, the controls whose enabled state
// follows that field, and the stage to run again. Rows 1031, 1032, 1094 and 1096 list no
// dependents, so they only store their field.
const std::vector<Switch>& Switches() {
    static const std::vector<Switch> switches = {
        {1030, &S::flipEnabled, {1031, 1032}, Step::Flip},
        {1031, &S::flipHorizontal, {}, Step::Flip},
        {1032, &S::flipVertical, {}, Step::Flip},
        {1033, &S::rotateEnabled, {1001, 1002, 1034}, Step::Rotate},
        {1035, &S::cutLeftEnabled, {1009, 1010, 1012, 1011}, Step::Cutting},
        {1067, &S::cutRightEnabled, {1013, 1014, 1015, 1016}, Step::Cutting},
        {1074, &S::cutTopEnabled, {1017, 1018, 1019, 1020}, Step::Cutting},
        {1081, &S::cutBottomEnabled, {1021, 1022, 1023, 1024}, Step::Cutting},
        {1036, &S::resizeWidthEnabled, {1047, 1048, 1050, 1049}, Step::ReSize},
        {1091, &S::resizeHeightEnabled, {1083, 1084, 1085, 1086}, Step::ReSize},
        {1094, &S::resizeSmooth, {}, Step::ReSize},
        {1096, &S::resizeShrinkOnly, {}, Step::ReSize},
    };
    return switches;
}

// A block counts pixels when its unit field is nonzero. A size block (margin false) also counts
// pixels whenever resizeMode is nonzero. For example, resizeWidthByPixel 0 with resizeMode 2 still
// gives true, while the margin blocks follow only their unit.
bool Value::CountsPixels(const S& s) const {
    // The sizing modes count pixels whatever the unit buttons say.
    return s.*byPixel || (!margin && s.resizeMode != 0);
}

// The bound has three cases: the pixel bound, the margin percent bound or the size percent bound.
// The edit handler uses it to check typed text, and the form uses it for the up-down range and for
// the tooltip.
int Value::Bound(const S& s) const {
    if (CountsPixels(s)) {
        return InputValidation::kPixelBound;
    }
    return margin ? InputValidation::kMarginPercentBound : InputValidation::kSizePercentBound;
}

// Builds the six value blocks once and returns them by reference. The four ids in each row are, in
// order, the pixel radio, the percent radio, the edit and the up-down. They match the dependents
// of the same switch in Switches(), so turning a switch off disables its whole block.
const std::vector<Value>& Values() {
    static const std::vector<Value> values = {
        {1035, &S::cutLeftEnabled, 1009, 1010, 1012, 1011, &S::cutLeftByPixel, &S::cutLeftValue,
         true, Step::Cutting},
        {1067, &S::cutRightEnabled, 1013, 1014, 1015, 1016, &S::cutRightByPixel, &S::cutRightValue,
         true, Step::Cutting},
        {1074, &S::cutTopEnabled, 1017, 1018, 1019, 1020, &S::cutTopByPixel, &S::cutTopValue, true,
         Step::Cutting},
        {1081, &S::cutBottomEnabled, 1021, 1022, 1023, 1024, &S::cutBottomByPixel,
         &S::cutBottomValue, true, Step::Cutting},
        {1036, &S::resizeWidthEnabled, 1047, 1048, 1050, 1049, &S::resizeWidthByPixel,
         &S::resizeWidthValue, false, Step::ReSize},
        {1091, &S::resizeHeightEnabled, 1083, 1084, 1085, 1086, &S::resizeHeightByPixel,
         &S::resizeHeightValue, false, Step::ReSize},
    };
    return values;
}

// Searches the six rows in a line and returns the first block that owns the id as one of its four
// controls. A switch id such as 1035 is not matched and gives null. The handlers dereference the
// result, so they may pass only ids from a block.
const Value* ValueFor(int id) {
    for (const Value& v : Values()) {
        if (v.pixelId == id || v.percentId == id || v.editId == id || v.upDownId == id) {
            return &v;
        }
    }
    return nullptr;
}

} // namespace FormRules
