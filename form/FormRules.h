#pragma once

#include "TwConfigView.h"

#include <vector>

// What the form's controls mean for the settings: which field a switch sets and which
// controls it enables, which fields a value block (unit pair, edit, up-down) holds and its
// bound. The handlers and the enable rules read these tables.
namespace FormRules {

using S = ProcessingSettings;

// An operation switch: its field, the controls it enables and its stage.
struct Switch {
    int checkId;
    int S::*field;
    std::vector<int> dependents;
    TwConfigView::Step step;
};

const std::vector<Switch>& Switches();

// A value with its unit: the radio pair, the edit with its up-down, the two fields.
struct Value {
    int checkId; // the block's switch
    int S::*enabled;
    int pixelId, percentId, editId, upDownId;
    int S::*byPixel;
    int S::*value;
    bool margin; // a cut margin (0 .. 100 %) rather than a size (0 .. 2000 %)
    TwConfigView::Step step;

    // The upper bound of the value as the settings count it now.
    int Bound(const S& s) const;
    // Whether the value counts pixels: by its unit, or always in a sizing mode.
    bool CountsPixels(const S& s) const;
};

const std::vector<Value>& Values();

// The block that holds a control (its radio pair, edit or up-down), or null.
const Value* ValueFor(int id);

} // namespace FormRules
