/*
 * Builds the Cut group from four value blocks, one per margin: left, right, top and bottom. Each
 * block gets the ids of its switch, its pixel and percent choices, its value edit and its up-down,
 * matching the entries of the same ids in the control table. The constructor puts the frame and
 * every block's entries into one list and builds the grid from it. It then describes and names the
 * controls, and only after that connects them. ShowOwnSettings hands the display of each margin's
 * settings to that margin's block.
 */
#include "CutGroup.h"

#include <QGridLayout>

using K = FormGroup::Kind;

// The four blocks are members, constructed with the owning group before the body runs. The body
// relies on them existing when it asks each one for its grid entries.
CutGroup::CutGroup(TwConfigView& view, QWidget* parent)
    : FormGroup(view, SettingsSchema::Group::Cut, TwConfigView::Step::Cutting, parent),
      margins{
          ValueBlock(*this, "cut.left.value", 1035, {1009, 1010, 1012, 1011},
                     {QT_TRANSLATE_NOOP("TwConfigView", "Cut left"),
                      QT_TRANSLATE_NOOP("TwConfigView", "Cut a margin away on the left side."),
                      QT_TRANSLATE_NOOP("TwConfigView", "Count the left margin in pixels."),
                      QT_TRANSLATE_NOOP("TwConfigView",
                                        "Count the left margin in percent of the width.")}),
          ValueBlock(*this, "cut.right.value", 1067, {1013, 1014, 1015, 1016},
                     {QT_TRANSLATE_NOOP("TwConfigView", "Cut right"),
                      QT_TRANSLATE_NOOP("TwConfigView", "Cut a margin away on the right side."),
                      QT_TRANSLATE_NOOP("TwConfigView", "Count the right margin in pixels."),
                      QT_TRANSLATE_NOOP("TwConfigView",
                                        "Count the right margin in percent of the width.")}),
          ValueBlock(*this, "cut.top.value", 1074, {1017, 1018, 1019, 1020},
                     {QT_TRANSLATE_NOOP("TwConfigView", "Cut top"),
                      QT_TRANSLATE_NOOP("TwConfigView", "Cut a margin away at the top."),
                      QT_TRANSLATE_NOOP("TwConfigView", "Count the top margin in pixels."),
                      QT_TRANSLATE_NOOP("TwConfigView",
                                        "Count the top margin in percent of the height.")}),
          ValueBlock(*this, "cut.bottom.value", 1081, {1021, 1022, 1023, 1024},
                     {QT_TRANSLATE_NOOP("TwConfigView", "Cut bottom"),
                      QT_TRANSLATE_NOOP("TwConfigView", "Cut a margin away at the bottom."),
                      QT_TRANSLATE_NOOP("TwConfigView", "Count the bottom margin in pixels."),
                      QT_TRANSLATE_NOOP("TwConfigView",
                                        "Count the bottom margin in percent of the height.")}),
      } {
    // The left margin's block at the top left, the right one beside it, the top and the
    // bottom margins below them.
    std::vector<Entry> entries{{-1, K::Frame, QT_TRANSLATE_NOOP("TwConfigView", "Cut"), {0, 0}}};
    // Each block is placed from an origin: the left block at row 0 column 0, the right at column
    // 3, the top and bottom at row 4. The four icon ids per block match the table's switch, pixel,
    // percent and dimension pictures in that block's column 0 or 3, rows origin to origin plus 3.
    for (const auto& block : {
             margins[0].Entries(0, 0, QT_TRANSLATE_NOOP("TwConfigView", "Left"),
                                {1045, 1046, 1051, 1054}),
             margins[1].Entries(0, 3, QT_TRANSLATE_NOOP("TwConfigView", "Right"),
                                {1064, 1062, 1063, 1065}),
             margins[2].Entries(4, 0, QT_TRANSLATE_NOOP("TwConfigView", "Top"),
                                {1071, 1069, 1070, 1072}),
             margins[3].Entries(4, 3, QT_TRANSLATE_NOOP("TwConfigView", "Bottom"),
                                {1078, 1076, 1077, 1079}),
         }) {
        // The frame entry stays first, and each block's entries follow it in the order the blocks
        // are listed.
        entries.insert(entries.end(), block.begin(), block.end());
    }
    Build(entries);
    // A wider group gives its room to the controls, not to the pictures or the gap.
    grid->setColumnStretch(1, 1);
    // Columns 1 and 4 are the control columns of the left-hand and right-hand blocks, one stretch
    // for each side of the group.
    grid->setColumnStretch(4, 1);
    // Tab visits the upper margins, then the lower ones.
    tabBandRows = 4;

    setAccessibleDescription(tr("Cut margins away, by pixels or by percent."));
    // Each block describes its own controls, after the group's own description has been set.
    for (ValueBlock& margin : margins) {
        margin.DescribeControls();
    }
    NamePictures();

    ConnectPlainControls();
    // Each block wires its own controls, once the grid is built and described and the plain
    // controls are connected.
    for (ValueBlock& margin : margins) {
        margin.Connect();
    }
}

// The FormGroup hook for this group: each block writes its own margin's settings into its
// controls.
void CutGroup::ShowOwnSettings() {
    for (ValueBlock& margin : margins) {
        margin.Show();
    }
}
