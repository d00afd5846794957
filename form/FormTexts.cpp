// What the form's controls tell beyond their captions: a tooltip for every control, and for
// assistive tools a name and a description. A name says which of the alike controls it is
// ("Cut left: By Pixel"); a number field is named after its block and what it counts
// ("Resize width, by percentage"), a picture after the control it stands beside.
#include "FormControls.h"
#include "FormRules.h"
#include "TwConfigView.h"
#include "TwUpDown.h"
#include "settings/NamePattern.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

using namespace FormRules;

namespace {

// The tooltip is the description too: what a sighted user reads on hovering, a screen
// reader says after the name.
void Describe(QWidget* widget, const QString& name, const QString& tip) {
    // One text serves as both the hover tip and the accessible description, so the two cannot
    // drift apart. The name is set on its own because alike controls share a caption.
    widget->setAccessibleName(name);
    widget->setToolTip(tip);
    widget->setAccessibleDescription(tip);
}

// A value block by its operation and side: "Cut left", "Resize width".
QString BlockName(const Value& v) {
    // The switch is keyed by the block's switch id. Any id not listed falls to "Resize height",
    // which in the Values table is only 1091.
    switch (v.checkId) {
    case 1035:
        return TwConfigView::tr("Cut left");
    case 1067:
        return TwConfigView::tr("Cut right");
    case 1074:
        return TwConfigView::tr("Cut top");
    case 1081:
        return TwConfigView::tr("Cut bottom");
    case 1036:
        return TwConfigView::tr("Resize width");
    default:
        return TwConfigView::tr("Resize height");
    }
}

} // namespace

// The method first describes the panel and its groups, then each control. After that, the label
// and picture loops copy tips and names from the fields already described. Those loops read
// toolTip() and accessibleName(), so they must stay after every Describe call.
void TwConfigView::DescribeControls() {
    setAccessibleName(tr("Settings"));
    setAccessibleDescription(
        tr("The operations applied to the preview and to every file of a batch."));
    // The group descriptions are marked with QT_TR_NOOP only to be extracted for translation. They
    // are translated when used, by tr() in the loop below.
    const struct {
        FormControls::Group group;
        const char* description;
    } groups[] = {
        {FormControls::Group::Flip, QT_TR_NOOP("Mirror the photo.")},
        {FormControls::Group::Rotate, QT_TR_NOOP("Turn the photo by any angle.")},
        {FormControls::Group::Cut, QT_TR_NOOP("Cut margins away, by pixels or by percent.")},
        {FormControls::Group::Resize, QT_TR_NOOP("Give the photo a new size.")},
        {FormControls::Group::Export, QT_TR_NOOP("Where and how the results are written.")},
    };
    for (const auto& group : groups) {
        // Finds each box by the object name that BuildForm gave it, "Group" followed by the
        // group's number. The next line dereferences the box, so the two names must stay in step.
        auto* box = form->findChild<QGroupBox*>(QString("Group%1").arg(int(group.group)));
        box->setAccessibleDescription(tr(group.description));
    }

    Describe(Control(1030), tr("Flip"), tr("Mirror the photo: horizontally, vertically or both."));
    Describe(Control(1031), tr("Flip horizontally"), tr("Mirror the photo left to right."));
    Describe(Control(1032), tr("Flip vertically"), tr("Mirror the photo top to bottom."));
    Describe(Control(1033), tr("Rotate"), tr("Turn the photo by the angle below."));
    Describe(Control(1001), tr("Rotate clockwise"), tr("Turn the photo clockwise."));
    Describe(Control(1002), tr("Rotate counter-clockwise"),
             tr("Turn the photo counter-clockwise."));
    Describe(Control(1034), tr("Rotation angle"),
             tr("The angle in degrees, 0 to 360: type it, or choose 0, 90, 180 or 270."));
    // Typing and focus go to the editable angle box's inner line edit, so that widget gets its own
    // name. It copies the tooltip that the line above gave to Control(1034), so it must run after
    // that line.
    Describe(AngleBox()->lineEdit(), tr("Rotation angle in degrees"), Control(1034)->toolTip());

    // The six value blocks: their switch, their unit pair; the edits follow their unit.
    const struct {
        // Must match the checkId of a row in Values(). The three texts stay untranslated until
        // tr() wraps them in the loop.
        int checkId;
        const char* tip;
        const char* pixelTip;
        const char* percentTip;
    } blocks[] = {
        {1035, QT_TR_NOOP("Cut a margin away on the left side."),
         QT_TR_NOOP("Count the left margin in pixels."),
         QT_TR_NOOP("Count the left margin in percent of the width.")},
        {1067, QT_TR_NOOP("Cut a margin away on the right side."),
         QT_TR_NOOP("Count the right margin in pixels."),
         QT_TR_NOOP("Count the right margin in percent of the width.")},
        {1074, QT_TR_NOOP("Cut a margin away at the top."),
         QT_TR_NOOP("Count the top margin in pixels."),
         QT_TR_NOOP("Count the top margin in percent of the height.")},
        {1081, QT_TR_NOOP("Cut a margin away at the bottom."),
         QT_TR_NOOP("Count the bottom margin in pixels."),
         QT_TR_NOOP("Count the bottom margin in percent of the height.")},
        {1036, QT_TR_NOOP("Give the photo a new width."),
         QT_TR_NOOP("Give the new width in pixels."),
         QT_TR_NOOP("Give the new width in percent of the photo's width.")},
        {1091, QT_TR_NOOP("Give the photo a new height."),
         QT_TR_NOOP("Give the new height in pixels."),
         QT_TR_NOOP("Give the new height in percent of the photo's height.")},
    };
    for (const auto& block : blocks) {
        // find_if is dereferenced without checking for the end of the table. Each checkId in
        // blocks must therefore appear in Values(), which holds true for all six.
        const Value& v = *std::find_if(Values().begin(), Values().end(), [&](const Value& value) {
            return value.checkId == block.checkId;
        });
        const QString name = BlockName(v);
        Describe(Control(v.checkId), name, tr(block.tip));
        // The unit buttons are named "block: unit", for example "Cut left: By Pixel". This lets a
        // screen reader tell apart the six alike radio pairs.
        Describe(Control(v.pixelId), tr("%1: %2").arg(name, tr("By Pixel")), tr(block.pixelTip));
        Describe(Control(v.percentId), tr("%1: %2").arg(name, tr("By Percentage")),
                 tr(block.percentTip));
    }
    // An edit's name and its bound depend on the current unit and sizing mode, so they are set in
    // NameValueFields. OnUnitSwitch calls that method again whenever a unit button is clicked.
    NameValueFields();

    Describe(Control(1094), tr("Smooth (anti-aliased)"),
             tr("Resize with a filter that averages every pixel under each new pixel, so fine "
                "detail (fences, fabrics, foliage) does not turn into false patterns when "
                "shrinking. Slower than the plain resize."));
    Describe(Control(1095), tr("Resize mode"),
             tr("Width / height: each side by its own value. Long edge, Short edge: that side "
                "becomes the Width value in pixels, the other follows. Fit within W x H: the "
                "picture keeps its ratio and fits inside Width x Height pixels."));
    Describe(Control(1096), tr("Only shrink"),
             tr("A picture already small enough keeps its size: it is never enlarged, and a "
                "file with nothing else to do is copied as it is."));
    Describe(Control(1097), tr("Resize result"), tr("What the resize makes of the photo on show."));

    Describe(Control(1057), tr("Overwrite old file"),
             tr("Write each result over its source file."));
    Describe(Control(1115), tr("Move replaced files to the Trash"),
             tr("Before a result replaces a file (its original, or a file already at its "
                "name), move that file to the Trash, where the desktop can restore it. In both "
                "modes."));
    Describe(Control(1118), tr("If a file is there"),
             tr("When another file already has a result's name. Automatic: in a folder of "
                "photos being processed it is kept and that photo reported as an error; in an "
                "export folder holding none of them, earlier results are replaced. Keep it: "
                "never replaced, the photo reported as an error. Keep both: the result takes a "
                "free name, such as IMG_0005-1.jpg. Replace it: replaced (to the Trash first "
                "when that is ticked). Another photo of the run is never replaced."));
    Describe(Control(1053), tr("Export to other folder"),
             tr("Write each result into the folder below, under the name below."));
    Describe(Control(1056), tr("Export folder"),
             tr("The folder the results are written into: type it, or choose it with \"...\"."));
    Describe(Control(1029), tr("Choose export folder"),
             tr("Choose the folder the results are written into."));
    Describe(Control(1114), tr("Name of exported files"),
             tr("Name of each exported file, before its extension: {name} the source's name, "
                "{ext} its extension, {n} the position in the run ({n:3} zero-padded), {width} "
                "{height} the result's size, {date} the capture date. Files added with their "
                "folder keep their subfolders in the export folder."));
    // The placeholder shows the default name pattern while the field is empty.
    Edit(1114)->setPlaceholderText(NamePattern::kDefault);
    Describe(Control(1113), tr("Metadata to keep"),
             tr("Which of the source's metadata (EXIF, XMP, IPTC, colour profile) the results "
                "keep."));
    Describe(Control(1101), tr("Save as format"),
             tr("The format of the results: each source's own, or one for all."));
    Describe(Control(1103), tr("Quality"),
             tr("Quality of JPEG, WebP and AVIF results, 1 to 100: higher keeps more detail in "
                "larger files. Each format keeps its own. The Up and Down keys step it."));
    Describe(Control(1120), tr("WebP lossless"),
             tr("Save WebP results without loss: larger files, the picture kept exactly."));
    Describe(Control(1105), tr("JPEG colour subsampling"),
             tr("4:2:0 halves the colour resolution for smaller files; 4:4:4 keeps it whole."));
    Describe(Control(1106), tr("JPEG quality same as source"),
             tr("Save a JPEG with the quality its source was saved with, when it can be told."));
    Describe(Control(1111), tr("Lossless when possible"),
             tr("Turn, mirror and cut a JPEG without decoding it again when the result allows "
                "it, so no quality is lost."));
    Describe(Control(1108), tr("PNG compression"),
             tr("How hard PNG files are compressed: faster or smaller; the pictures are the "
                "same."));
    Describe(Control(1110), tr("TIFF compression"),
             tr("How TIFF files are compressed; every choice keeps the picture exactly."));
    // The quality up-down takes its name through TwUpDown's own Describe. That gives it the same
    // name as its field, 1103.
    UpDown(1104)->Describe(tr("Quality"));

    // The labels before fields: their tooltip is their field's, and the field is their buddy.
    for (const auto& [labelId, fieldId] : {std::pair{1100, 1101},
                                           {1102, 1103},
                                           {1107, 1108},
                                           {1109, 1110},
                                           {1112, 1113},
                                           {1116, 1114},
                                           {1117, 1118}}) {
        // Each labelId must be a QLabel, because the cast result is dereferenced. setBuddy makes
        // the label's shortcut move focus to its field. The tip and description are copied from
        // the field, which was described above.
        auto* label = qobject_cast<QLabel*>(Control(labelId));
        label->setBuddy(Control(fieldId));
        label->setToolTip(Control(fieldId)->toolTip());
        label->setAccessibleDescription(Control(fieldId)->toolTip());
    }

    // A picture is named after the control beside it: the next one in its row.
    for (const FormControls::Control& entry : FormControls::Table()) {
        // For each picture, the inner loop finds the entry in the same group and row, one column
        // to the right, and stops at the first match. A picture with nothing beside it keeps no
        // name.
        if (entry.kind != FormControls::Kind::Icon) {
            continue;
        }
        for (const FormControls::Control& other : FormControls::Table()) {
            if (other.place.group == entry.place.group && other.place.row == entry.place.row &&
                other.place.column == entry.place.column + 1) {
                QWidget* labelled = Control(other.id);
                const QString name = labelled->accessibleName();
                // For example, a picture beside a control named "Quality" becomes "Quality,
                // picture".
                Control(entry.id)->setAccessibleName(tr("%1, picture").arg(name));
                Control(entry.id)->setAccessibleDescription(tr("The picture beside %1.").arg(name));
                Control(entry.id)->setToolTip(labelled->toolTip());
                // Beside a list, the picture is its label (a list is read by its value).
                if (qobject_cast<QComboBox*>(labelled) != nullptr) {
                    // IconLabel derives from QLabel, so this cast succeeds. With the list as its
                    // buddy, the picture acts as the list's label.
                    qobject_cast<QLabel*>(Control(entry.id))->setBuddy(labelled);
                }
                break;
            }
        }
    }
}

// Names each value edit and up-down after its block and its current unit. For example, with
// resizeWidthByPixel 0 and resizeMode 0 the edit is named "Resize width, by percentage". Any
// nonzero resizeMode turns the two size edits into "by pixel", while the margins follow only their
// unit buttons.
void TwConfigView::NameValueFields() {
    for (const Value& v : Values()) {
        const bool pixels = v.CountsPixels(settings);
        const QString name =
            tr("%1, %2").arg(BlockName(v), pixels ? tr("by pixel") : tr("by percentage"));
        const QString tip = pixels ? tr("In pixels, 0 to %1. The Up and Down keys step it.")
                                   : tr("In percent, 0 to %1. The Up and Down keys step it.");
        // %1 is filled with Bound(settings), the same bound that OnValueEdit checks typed text
        // against. The tip's stated range therefore always matches what the edit accepts.
        Describe(Control(v.editId), name, tip.arg(v.Bound(settings)));
        UpDown(v.upDownId)->Describe(name);
    }
}
