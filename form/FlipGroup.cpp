/*
 * Builds the Flip group: a frame, three pictures in column 0 and three check boxes in column 1,
 * each check tied to its settings key. It then describes, names and connects them as plain
 * controls.
 */
#include "FlipGroup.h"

using P = FormIcons::Picture;
using K = FormGroup::Kind;

// Passes the Flip step to FormGroup, where ExportGroup passes none.
FlipGroup::FlipGroup(TwConfigView& view, QWidget* parent)
    : FormGroup(view, SettingsSchema::Group::Flip, TwConfigView::Step::Flip, parent) {
    // The icons carry a picture and a null key; only the three checks have settings keys.
    Build({
        {-1, K::Frame, QT_TRANSLATE_NOOP("TwConfigView", "Flip"), {0, 0}},
        {1037, K::Icon, "", {0, 0}, nullptr, P::CircleX},
        {1030, K::Check, QT_TRANSLATE_NOOP("TwConfigView", "Flip"), {0, 1}, "flip"},
        {1038, K::Icon, "", {1, 0}, nullptr, P::HorizontalArrow},
        {1031,
         K::Check,
         QT_TRANSLATE_NOOP("TwConfigView", "Horizontally"),
         {1, 1},
         "flip.horizontal"},
        {1039, K::Icon, "", {2, 0}, nullptr, P::VerticalArrow},
        {1032, K::Check, QT_TRANSLATE_NOOP("TwConfigView", "Vertically"), {2, 1}, "flip.vertical"},
    });
    setAccessibleDescription(tr("Mirror the photo."));
    Describe(Control(1030), tr("Flip"), tr("Mirror the photo: horizontally, vertically or both."));
    Describe(Control(1031), tr("Flip horizontally"), tr("Mirror the photo left to right."));
    Describe(Control(1032), tr("Flip vertically"), tr("Mirror the photo top to bottom."));
    NamePictures();
    // Connected last, after every control is described and its picture named.
    ConnectPlainControls();
}
