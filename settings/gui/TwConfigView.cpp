/*
 * Builds the settings form from a fixed template of controls placed in dialog units and keeps the
 * ProcessingSettings record that every handler writes into, reporting each change with
 * stageChanged. Widgets are reached by template id through `controls`, and up-downs through
 * `upDowns`. The Switch and Value tables drive which controls are enabled and how each value/unit
 * block behaves. Typed text is checked with InputValidation; refused text is replaced by the
 * stored value before inputRejected is emitted. ShowSettings writes the record into the controls
 * and ApplyEnableRules then decides what is enabled; the constructor builds, connects and only
 * then shows, so shown values pass through the handlers.
 */
#include "TwConfigView.h"

#include "FormIcons.h"
#include "TwUpDown.h"
#include "settings/InputValidation.h"
#include "settings/NamePattern.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <cmath>

namespace {

using Picture = FormIcons::Picture;
using S = ProcessingSettings;
using Step = TwConfigView::Step;

// Combo is the editable angle box or the sizing-mode box; Choice is a fixed list whose index is
// the setting's value.
enum class Kind { Check, Radio, Push, Group, Edit, UpDown, Combo, Icon, Label, Choice };

// Position and size are in dialog units and are turned into pixels by BuildForm. Group boxes carry
// id -1 and never enter `controls`.
struct TemplateControl {
    int id;
    Kind kind;
    const char* caption;
    int x, y, width, height;
    Picture picture; // icons only
};

// Template 101 in its order (the order is the creation order and the tab order).
const std::vector<TemplateControl>& Template() {
    // Only Icon rows read `picture`; every other row carries `none`.
    const Picture none = Picture::CircleX;
    static const std::vector<TemplateControl> controls = {
        {1030, Kind::Check, "Flip", 42, 30, 66, 10, none},
        {1031, Kind::Check, "Horizontally", 42, 48, 66, 10, none},
        {1032, Kind::Check, "Vertically", 42, 66, 66, 10, none},
        {1033, Kind::Check, "Rotate", 162, 30, 78, 10, none},
        {1001, Kind::Radio, "Clockwise", 162, 48, 78, 10, none},
        {1002, Kind::Radio, "CounterClockwise", 162, 66, 78, 10, none},
        {1009, Kind::Radio, "By Pixel", 294, 48, 68, 10, none},
        {1010, Kind::Radio, "By Percentage", 294, 66, 68, 10, none},
        {1012, Kind::Edit, "", 294, 84, 60, 14, none},
        {1011, Kind::UpDown, "", 354, 84, 11, 14, none},
        {1047, Kind::Radio, "By Pixel", 522, 48, 68, 10, none},
        {1048, Kind::Radio, "By Percentage", 522, 66, 68, 10, none},
        {1050, Kind::Edit, "", 522, 84, 60, 14, none},
        {1049, Kind::UpDown, "", 582, 84, 11, 14, none},
        {1057, Kind::Radio, "Overwrite old file", 630, 30, 108, 10, none},
        {1053, Kind::Radio, "Export to other folder", 630, 48, 108, 10, none},
        {1056, Kind::Edit, "", 630, 66, 72, 14, none},
        {1029, Kind::Push, "...", 708, 66, 30, 14, none},
        {1038, Kind::Icon, "", 24, 48, 21, 21, Picture::HorizontalArrow},
        {1039, Kind::Icon, "", 24, 66, 21, 21, Picture::VerticalArrow},
        {-1, Kind::Group, "Rotate", 132, 12, 120, 102, none},
        {-1, Kind::Group, "Cut", 264, 12, 216, 186, none},
        {-1, Kind::Group, "Resize", 492, 12, 114, 236, none},
        {1037, Kind::Icon, "", 24, 30, 21, 21, Picture::CircleX},
        {1040, Kind::Icon, "", 144, 30, 21, 21, Picture::CircleX},
        {1045, Kind::Icon, "", 276, 30, 21, 21, Picture::CircleX},
        {1064, Kind::Icon, "", 378, 30, 21, 21, Picture::CircleX},
        {1071, Kind::Icon, "", 276, 114, 21, 21, Picture::CircleX},
        {1078, Kind::Icon, "", 378, 114, 21, 21, Picture::CircleX},
        {1093, Kind::Icon, "", 504, 30, 21, 21, Picture::CircleX},
        {1092, Kind::Icon, "", 504, 114, 21, 21, Picture::CircleX},
        {1041, Kind::Icon, "", 144, 48, 21, 21, Picture::Clockwise},
        {1042, Kind::Icon, "", 144, 66, 21, 21, Picture::CounterClockwise},
        {-1, Kind::Group, "Flip", 12, 12, 108, 102, none},
        {1046, Kind::Icon, "", 276, 48, 21, 21, Picture::Chequerboard},
        {1051, Kind::Icon, "", 276, 66, 21, 21, Picture::Percent},
        {-1, Kind::Group, "Export", 618, 12, 140, 206, none},
        {1034, Kind::Combo, "", 162, 84, 78, 30, none},
        {1035, Kind::Check, "Left", 294, 30, 68, 10, none},
        {1036, Kind::Check, "Width", 522, 30, 68, 10, none},
        {1013, Kind::Radio, "By Pixel", 396, 48, 68, 10, none},
        {1014, Kind::Radio, "By Percentage", 396, 66, 68, 10, none},
        {1015, Kind::Edit, "", 396, 84, 60, 14, none},
        {1016, Kind::UpDown, "", 456, 84, 11, 14, none},
        {1054, Kind::Icon, "", 276, 84, 21, 21, Picture::Dimension},
        {1062, Kind::Icon, "", 378, 48, 21, 21, Picture::Chequerboard},
        {1063, Kind::Icon, "", 378, 66, 21, 21, Picture::Percent},
        {1065, Kind::Icon, "", 378, 84, 21, 21, Picture::Dimension},
        {1067, Kind::Check, "Right", 396, 30, 68, 10, none},
        {1017, Kind::Radio, "By Pixel", 294, 132, 68, 10, none},
        {1018, Kind::Radio, "By Percentage", 294, 150, 68, 10, none},
        {1019, Kind::Edit, "", 294, 168, 60, 14, none},
        {1020, Kind::UpDown, "", 354, 168, 11, 14, none},
        {1069, Kind::Icon, "", 276, 132, 21, 21, Picture::Chequerboard},
        {1070, Kind::Icon, "", 276, 150, 21, 21, Picture::Percent},
        {1072, Kind::Icon, "", 276, 168, 21, 21, Picture::Dimension},
        {1043, Kind::Icon, "", 144, 84, 21, 21, Picture::Angle},
        {1074, Kind::Check, "Top", 294, 114, 68, 10, none},
        {1021, Kind::Radio, "By Pixel", 396, 132, 68, 10, none},
        {1022, Kind::Radio, "By Percentage", 396, 150, 68, 10, none},
        {1023, Kind::Edit, "", 396, 168, 60, 14, none},
        {1024, Kind::UpDown, "", 456, 168, 11, 14, none},
        {1076, Kind::Icon, "", 378, 132, 21, 21, Picture::Chequerboard},
        {1077, Kind::Icon, "", 378, 150, 21, 21, Picture::Percent},
        {1079, Kind::Icon, "", 378, 168, 21, 21, Picture::Dimension},
        {1059, Kind::Icon, "", 504, 48, 21, 21, Picture::Chequerboard},
        {1081, Kind::Check, "Bottom", 396, 114, 68, 10, none},
        {1083, Kind::Radio, "By Pixel", 522, 132, 68, 10, none},
        {1084, Kind::Radio, "By Percentage", 522, 150, 68, 10, none},
        {1085, Kind::Edit, "", 522, 168, 60, 14, none},
        {1086, Kind::UpDown, "", 582, 168, 11, 14, none},
        {1060, Kind::Icon, "", 504, 66, 21, 21, Picture::Percent},
        {1061, Kind::Icon, "", 504, 84, 21, 21, Picture::Dimension},
        {1088, Kind::Icon, "", 504, 132, 21, 21, Picture::Chequerboard},
        {1091, Kind::Check, "Height", 522, 114, 68, 10, none},
        {1089, Kind::Icon, "", 504, 150, 21, 21, Picture::Percent},
        {1087, Kind::Icon, "", 504, 168, 21, 21, Picture::Dimension},
        {1094, Kind::Check, "Smooth (anti-aliased)", 504, 186, 100, 10, none},
        // How a result is saved, below the export folder.
        {1100, Kind::Label, "Save as:", 624, 86, 40, 8, none},
        {1101, Kind::Choice, "", 666, 84, 86, 12, none},
        {1102, Kind::Label, "Quality:", 624, 100, 40, 8, none},
        {1103, Kind::Edit, "", 666, 98, 24, 14, none},
        {1104, Kind::UpDown, "", 690, 98, 11, 14, none},
        {1105, Kind::Choice, "", 704, 98, 48, 12, none},
        {1106, Kind::Check, "Same as source", 630, 114, 114, 10, none},
        {1107, Kind::Label, "PNG:", 624, 128, 40, 8, none},
        {1108, Kind::Choice, "", 666, 126, 86, 12, none},
        {1109, Kind::Label, "TIFF:", 624, 142, 40, 8, none},
        {1110, Kind::Choice, "", 666, 140, 86, 12, none},
        {1111, Kind::Check, "Lossless when possible", 630, 156, 114, 10, none},
        {1112, Kind::Label, "Metadata:", 624, 170, 40, 8, none},
        {1113, Kind::Choice, "", 666, 168, 86, 12, none},
        // The sizing modes, "only shrink" and the result for the shown photo.
        {1095, Kind::Combo, "", 504, 200, 96, 60, none},
        {1096, Kind::Check, "Only shrink", 504, 218, 96, 10, none},
        {1097, Kind::Label, "", 504, 232, 98, 10, none},
        // Below the export folder: the name pattern of exported results, and in overwrite
        // mode whether the originals go to the Trash first.
        {1116, Kind::Label, "Name:", 624, 186, 40, 8, none},
        {1114, Kind::Edit, "", 666, 184, 86, 14, none},
        {1115, Kind::Check, "Move originals to the Trash", 630, 202, 116, 10, none},
        // WebP results without loss.
        {1120, Kind::Check, "Lossless", 630, 216, 114, 10, none},
    };
    return controls;
}

// The items of the fixed lists, in the order of their settings' values.
QStringList ChoiceItems(int id) {
    // Each handler casts the chosen index straight to its enum (SaveFormat(index) and so on), so
    // each list's order must match its enum's values. An unknown id gives an empty list.
    switch (id) {
    case 1101:
        return {"Same as source",
                "JPEG",
                "PNG",
                "TIFF",
                "BMP",
                "GIF",
                QCoreApplication::translate("TwConfigView", "WebP"),
                QCoreApplication::translate("TwConfigView", "AVIF")};
    case 1105:
        return {"4:2:0", "4:4:4"};
    case 1108:
        return {"Fast", "Default", "Smallest"};
    case 1110:
        return {"None", "LZW", "Deflate"};
    case 1113:
        return {"Keep all", "Remove location", "Remove all but the colour profile"};
    default:
        return {};
    }
}

// An operation switch: its field, the controls it enables and its stage.
struct Switch {
    int checkId;
    // Written as 1 or 0 from the check state.
    int S::*field;
    // Controls enabled exactly while `field` is nonzero.
    std::vector<int> dependents;
    TwConfigView::Step step;
};

// Entries with no dependents (the flip directions, smooth, only shrink) are still listed so
// OnSwitch stores their clicks and notifies their stage.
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

// A value with its unit: the radio pair, the edit with its up-down, the two fields.
struct Value {
    // The pixel radio, the percent radio, the edit and its up-down, as template ids.
    int pixelId, percentId, editId, upDownId;
    // 1 counts pixels, 0 counts percent.
    int S::*byPixel;
    int S::*value;
    bool margin; // a cut margin (0 .. 100 %) rather than a size (0 .. 2000 %)
    TwConfigView::Step step;

    // Example: a cut margin in percent gives kMarginPercentBound; resize width in percent gives
    // kSizePercentBound in mode 0 but kPixelBound in mode 2.
    int Bound(const S& s) const {
        // The sizing modes count pixels whatever the unit buttons say.
        if (s.*byPixel || (!margin && s.resizeMode != 0)) {
            return InputValidation::kPixelBound;
        }
        return margin ? InputValidation::kMarginPercentBound : InputValidation::kSizePercentBound;
    }
};

// The order is cut left, right, top, bottom, then width and height; ShowSettings pairs each index
// with its check box list in this same order.
const std::vector<Value>& Values() {
    static const std::vector<Value> values = {
        {1009, 1010, 1012, 1011, &S::cutLeftByPixel, &S::cutLeftValue, true, Step::Cutting},
        {1013, 1014, 1015, 1016, &S::cutRightByPixel, &S::cutRightValue, true, Step::Cutting},
        {1017, 1018, 1019, 1020, &S::cutTopByPixel, &S::cutTopValue, true, Step::Cutting},
        {1021, 1022, 1023, 1024, &S::cutBottomByPixel, &S::cutBottomValue, true, Step::Cutting},
        {1047, 1048, 1050, 1049, &S::resizeWidthByPixel, &S::resizeWidthValue, false, Step::ReSize},
        {1083, 1084, 1085, 1086, &S::resizeHeightByPixel, &S::resizeHeightValue, false,
         Step::ReSize},
    };
    return values;
}

// Any of a block's four controls finds it; other ids give null.
const Value* ValueFor(int id) {
    for (const Value& v : Values()) {
        if (v.pixelId == id || v.percentId == id || v.editId == id || v.upDownId == id) {
            return &v;
        }
    }
    return nullptr;
}

// A printf-style format; the float is widened to double as varargs need. ShowSettings uses "%.2f",
// while a refused typed angle is put back with "%f".
QString Angle(float angle, const char* format) {
    return QString::asprintf(format, double(angle));
}

// Gives an empty string when the dialog is cancelled, which OnChooseFolder treats as no change.
// OnChooseFolder reaches it through `chooseFolder`.
QString ChooseFolderWithDialog(QWidget* owner, const QString& current) {
    return QFileDialog::getExistingDirectory(owner, "Select Export Folder", current);
}

} // namespace

// The Trash setting is made before OnInitialUpdate shows the record, so the check box starts
// checked.
TwConfigView::TwConfigView(QWidget* parent) : QScrollArea(parent) {
    setObjectName("TwConfigView");
    chooseFolder = ChooseFolderWithDialog;
    // The window keeps replaced originals in the Trash unless told otherwise.
    settings.moveOriginalsToTrash = 1;
    form = new QWidget;
    form->setObjectName("ConfigForm");
    BuildForm();
    setWidget(form);
    // The form keeps its fixed size and the scroll area scrolls it.
    setWidgetResizable(false);
    // Handlers are connected before OnInitialUpdate, so the values it writes pass through
    // OnValueEdit and the quality handler.
    ConnectHandlers();
    OnInitialUpdate();
}

void TwConfigView::BuildForm() {
    // Dialog units of the form's font: x a quarter of the average character width, y an
    // eighth of the character height.
    const QFontMetrics metrics(form->font());
    // Example: an average character width of 7 and a height of 16 give ux 1.75 and uy 2, so x 294
    // becomes 514.5, which rounds to 515, and y 48 becomes 96.
    const double ux = metrics.averageCharWidth() / 4.0;
    const double uy = metrics.height() / 8.0;
    auto toPixels = [&](int x, int y, int w, int h) {
        return QRect(int(std::lround(x * ux)), int(std::lround(y * uy)), int(std::lround(w * ux)),
                     int(std::lround(h * uy)));
    };
    // The whole form has a fixed 764 x 264 units.
    form->setFixedSize(toPixels(0, 0, 764, 264).size());
    std::vector<QWidget*> groupBoxes;
    // In the template, radios come in consecutive pairs. Each pair gets its own QButtonGroup, so
    // it is exclusive by itself and not with every radio that shares the form as parent.
    QButtonGroup* pendingGroup = nullptr;
    for (const TemplateControl& entry : Template()) {
        QRect rect = toPixels(entry.x, entry.y, entry.width, entry.height);
        QWidget* widget = nullptr;
        switch (entry.kind) {
        case Kind::Check:
            widget = new QCheckBox(entry.caption, form);
            break;
        case Kind::Radio: {
            auto* radio = new QRadioButton(entry.caption, form);
            // Radio buttons are reached with the mouse and the arrow keys, not with Tab.
            radio->setFocusPolicy(Qt::ClickFocus);
            // Pairs: the second button of a pair joins the group the first one opened.
            if (pendingGroup == nullptr) {
                pendingGroup = new QButtonGroup(form);
                pendingGroup->addButton(radio);
            } else {
                pendingGroup->addButton(radio);
                pendingGroup = nullptr;
            }
            widget = radio;
            break;
        }
        case Kind::Push:
            widget = new QPushButton(entry.caption, form);
            break;
        case Kind::Group: {
            auto* box = new QGroupBox(entry.caption, form);
            // Mouse events pass through the frame to what lies under it.
            box->setAttribute(Qt::WA_TransparentForMouseEvents);
            box->setFocusPolicy(Qt::NoFocus);
            groupBoxes.push_back(box);
            widget = box;
            break;
        }
        case Kind::Edit: {
            auto* edit = new QLineEdit(form);
            widget = edit;
            break;
        }
        case Kind::UpDown: {
            // In the template each up-down comes right after its edit, so the last widget created
            // is its buddy line edit.
            auto* buddy = qobject_cast<QLineEdit*>(ordered.back());
            auto* upDown = new TwUpDown(buddy, form);
            upDowns[entry.id] = upDown;
            widget = upDown;
            break;
        }
        case Kind::Combo: {
            auto* combo = new QComboBox(form);
            // The sizing-mode box is not editable; its item index is stored directly as
            // resizeMode.
            if (entry.id == 1095) {
                combo->addItems({"Width / height", "Long edge", "Short edge", "Fit within W x H"});
                rect.setHeight(combo->sizeHint().height());
                widget = combo;
                break;
            }
            // Editable for typed angles. NoInsert keeps typed angles out of the list, and with no
            // completer "9" is not completed to "90".
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setCompleter(nullptr);
            combo->addItems({"0", "90", "180", "270"});
            // The box's height in the template includes its list; the edit part is one line.
            rect.setHeight(combo->sizeHint().height());
            widget = combo;
            break;
        }
        case Kind::Icon: {
            auto* icon = new FormIcons::IconLabel(entry.picture, form);
            // Icons are always 16 x 16 pixels at the template's top-left, whatever the template's
            // width and height.
            rect.setSize(QSize(16, 16));
            widget = icon;
            break;
        }
        case Kind::Label:
            widget = new QLabel(entry.caption, form);
            rect.setHeight(std::max(rect.height(), widget->sizeHint().height()));
            // The label is moved up by half its extra height so it stays centred on the template
            // row. Example: a template height of 8 gives 16 px; a hint of 20 moves it up by 2.
            rect.moveTop(rect.top() - (rect.height() - int(std::lround(entry.height * uy))) / 2);
            break;
        case Kind::Choice: {
            auto* combo = new QComboBox(form);
            combo->addItems(ChoiceItems(entry.id));
            // The list opens as wide as its longest item; the box stays the template's width.
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            // The popup is at least as wide as its widest item plus 8 pixels.
            combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 8);
            rect.setHeight(combo->sizeHint().height());
            widget = combo;
            break;
        }
        }
        if (entry.kind == Kind::Edit || entry.kind == Kind::Push) {
            // Single-line controls keep at least the height their font needs.
            rect.setHeight(std::max(rect.height(), widget->sizeHint().height() - 4));
        }
        if (entry.kind == Kind::Check || entry.kind == Kind::Radio) {
            rect.setHeight(std::max(rect.height(), widget->sizeHint().height()));
            rect.setWidth(std::max(rect.width(), widget->sizeHint().width()));
            // As for labels, check boxes and radios grow to their hint and stay centred on the
            // template row.
            rect.moveTop(rect.top() - (rect.height() - int(std::lround(entry.height * uy))) / 2);
        }
        widget->setGeometry(rect);
        widget->setObjectName(QString("Control%1").arg(entry.id));
        if (entry.id != -1) {
            // Group boxes are kept only in `ordered`.
            controls[entry.id] = widget;
        }
        // Every widget is added here, group boxes too, because the UpDown case reads the last one
        // created.
        ordered.push_back(widget);
    }
    // Group boxes are drawn behind the controls they frame.
    for (QWidget* box : groupBoxes) {
        // Lowering puts each box beneath the controls created before and after it.
        box->lower();
    }
    // Tooltips are set after the loop, once `controls` holds every id.
    controls[1095]->setToolTip(
        "Width / height: each side by its own value. Long edge, Short edge: that side "
        "becomes the Width value in pixels, the other follows. Fit within W x H: the "
        "picture keeps its ratio and fits inside Width x Height pixels.");
    controls[1096]->setToolTip("A picture already small enough keeps its size: it is never "
                               "enlarged, and a file with nothing else to do is copied as it is.");
    controls[1094]->setToolTip(
        "Resize with a filter that averages every pixel under each new pixel, so fine detail "
        "(fences, fabrics, foliage) does not turn into false patterns when shrinking. "
        "Slower than the plain resize.");
    Edit(1114)->setPlaceholderText(NamePattern::kDefault);
    controls[1114]->setToolTip(
        "Name of each exported file, before its extension: {name} the source's name, {ext} "
        "its extension, {n} the position in the run ({n:3} zero-padded), {width} {height} the "
        "result's size, {date} the capture date. Files added with their folder keep their "
        "subfolders in the export folder.");
    controls[1115]->setToolTip("Before a result replaces its source, move the original to the "
                               "Trash, where the desktop can restore it.");
}

// Null for an id not in the template; the callers in this file use the result without checking, so
// they rely on the ids being there.
QWidget* TwConfigView::Control(int id) const {
    const auto found = controls.find(id);
    return found == controls.end() ? nullptr : found->second;
}

// Null when the control is not a button.
QAbstractButton* TwConfigView::Button(int id) const {
    return qobject_cast<QAbstractButton*>(Control(id));
}

QLineEdit* TwConfigView::Edit(int id) const {
    return qobject_cast<QLineEdit*>(Control(id));
}

QComboBox* TwConfigView::AngleBox() const {
    return qobject_cast<QComboBox*>(Control(1034));
}

TwUpDown* TwConfigView::UpDown(int id) const {
    const auto found = upDowns.find(id);
    return found == upDowns.end() ? nullptr : found->second;
}

void TwConfigView::ConnectHandlers() {
    for (const Switch& s : Switches()) {
        // clicked is emitted on the user's click but not by setChecked, so ShowSettings checking a
        // box does not run OnSwitch.
        connect(Button(s.checkId), &QAbstractButton::clicked, this,
                [this, id = s.checkId] { OnSwitch(id); });
    }
    // Clockwise and counter-clockwise.
    connect(Button(1001), &QAbstractButton::clicked, this, [this] {
        // The pair shares one QButtonGroup; checking Clockwise stores 1 and the other radio is
        // shown unchecked.
        settings.rotateClockwise = Button(1001)->isChecked() ? 1 : 0;
        Button(1002)->setChecked(!settings.rotateClockwise);
        NotifyStageChanged(Step::Rotate);
    });
    connect(Button(1002), &QAbstractButton::clicked, this, [this] {
        settings.rotateClockwise = Button(1002)->isChecked() ? 0 : 1;
        Button(1001)->setChecked(settings.rotateClockwise);
        NotifyStageChanged(Step::Rotate);
    });
    for (const Value& v : Values()) {
        for (const int radio : {v.pixelId, v.percentId}) {
            // Both radios pass the pixel radio's id; OnUnitSwitch reads the unit from that radio's
            // state.
            connect(Button(radio), &QAbstractButton::clicked, this,
                    [this, id = v.pixelId] { OnUnitSwitch(id); });
        }
        // Every change of the text, typed or written by the form, is checked.
        connect(Edit(v.editId), &QLineEdit::textChanged, this,
                [this, id = v.editId] { OnValueEdit(id); });
    }
    // Typed angles only (textEdited): text the form writes back raises no handler.
    connect(AngleBox()->lineEdit(), &QLineEdit::textEdited, this, &TwConfigView::OnAngleTyped);
    // activated is raised only by a choice from the list, not by setCurrentIndex or setEditText.
    connect(AngleBox(), qOverload<int>(&QComboBox::activated), this, &TwConfigView::OnAngleChosen);
    for (const int id : {1057, 1053}) {
        connect(Button(id), &QAbstractButton::clicked, this, &TwConfigView::OnExportMode);
    }
    connect(Button(1029), &QAbstractButton::clicked, this, &TwConfigView::OnChooseFolder);
    // The folder can be typed too; it is checked when a batch starts.
    connect(Edit(1056), &QLineEdit::textEdited, this,
            [this](const QString& text) { settings.exportFolder = text.toStdString(); });
    ConnectSaveHandlers();
    // While typing, the pattern is stored only when accepted. Leaving the edit judges it again
    // only if the text differs from the stored pattern, that is when a typed text was not taken.
    connect(Edit(1114), &QLineEdit::textEdited, this, [this] { OnNamePatternEdited(false); });
    connect(Edit(1114), &QLineEdit::editingFinished, this, [this] {
        if (Edit(1114)->text().toStdString() != settings.exportNamePattern) {
            OnNamePatternEdited(true);
        }
    });
    connect(Button(1115), &QAbstractButton::clicked, this,
            [this] { settings.moveOriginalsToTrash = Button(1115)->isChecked() ? 1 : 0; });
}

QComboBox* TwConfigView::Choice(int id) const {
    return qobject_cast<QComboBox*>(Control(id));
}

void TwConfigView::ConnectSaveHandlers() {
    // Each list reacts only to the user's choice (activated); the index becomes the setting as
    // ChoiceItems orders it.
    const auto chosen = [this](int id, auto handler) {
        connect(Choice(id), qOverload<int>(&QComboBox::activated), this, handler);
    };
    chosen(1101, [this](int index) {
        // A new format changes which quality the one Quality field shows, and which controls
        // apply.
        settings.saveFormat = S::SaveFormat(index);
        ApplySaveEnableRules();
    });
    chosen(1105, [this](int index) { settings.jpegFullColour = index; });
    chosen(1108, [this](int index) { settings.pngCompression = S::PngCompression(index); });
    chosen(1110, [this](int index) { settings.tiffCompression = S::TiffCompression(index); });
    chosen(1113, [this](int index) { settings.metadata = S::Metadata(index); });
    connect(Button(1106), &QAbstractButton::clicked, this,
            [this] { settings.jpegQualityFromSource = Button(1106)->isChecked() ? 1 : 0; });
    connect(Button(1111), &QAbstractButton::clicked, this,
            [this] { settings.losslessWhenPossible = Button(1111)->isChecked() ? 1 : 0; });
    Button(1120)->setText(tr("Lossless"));
    connect(Button(1120), &QAbstractButton::clicked, this, [this] {
        settings.webpLossless = Button(1120)->isChecked() ? 1 : 0;
        // A lossless WebP has no quality.
        for (const int id : {1102, 1103, 1104}) {
            // The quality controls are turned on or off directly; ApplySaveEnableRules combines
            // the same rule with the format.
            Control(id)->setEnabled(settings.webpLossless == 0);
        }
    });
    // textChanged also fires for text the form writes (ShowSettings), so that text is checked and
    // stored as well; ApplySaveEnableRules blocks it when syncing.
    connect(Edit(1103), &QLineEdit::textChanged, this, &TwConfigView::OnQualityEdit);
    // The quality left empty is put back when the edit is left.
    connect(Edit(1103), &QLineEdit::editingFinished, this, [this] {
        if (Edit(1103)->text().isEmpty()) {
            // The written text runs OnQualityEdit, which accepts it and stores the same value
            // again.
            Edit(1103)->setText(QString::number(*ChosenQuality()));
        }
    });
}

void TwConfigView::OnQualityEdit() {
    const QString text = Edit(1103)->text();
    // An empty edit stores nothing; the last accepted quality stays in the record.
    if (text.isEmpty()) {
        return; // being typed anew
    }
    int quality = 0;
    const auto verdict = InputValidation::CheckQualityText(text.toStdString(), &quality);
    if (verdict != InputValidation::Verdict::Accepted) {
        // Writing the stored quality back runs this handler again, which accepts it, before the
        // message is emitted.
        Edit(1103)->setText(QString::number(*ChosenQuality()));
        emit inputRejected(verdict == InputValidation::Verdict::NotDigits
                               ? InputValidation::kPleaseInputDigits
                               : InputValidation::kQualityRange);
        return;
    }
    *ChosenQuality() = quality;
}

// The one Quality field edits the quality of the format chosen: WebP and AVIF have their
// own, JPEG (and "Same as source") the JPEG quality.
int* TwConfigView::ChosenQuality() {
    // Returns a pointer into `settings`, so callers read or write the chosen format's quality in
    // place.
    switch (settings.saveFormat) {
    case S::SaveFormat::Webp:
        return &settings.webpQuality;
    case S::SaveFormat::Avif:
        return &settings.avifQuality;
    default:
        return &settings.jpegQuality;
    }
}

void TwConfigView::ApplySaveEnableRules() {
    using F = S::SaveFormat;
    const F format = settings.saveFormat;
    // "Same as source" is treated as JPEG for the subsampling, quality-from-source and
    // lossless-when-possible controls.
    const bool jpeg = format == F::SameAsSource || format == F::Jpeg;
    for (const int id : {1105, 1106, 1111}) {
        Control(id)->setEnabled(jpeg);
    }
    // A lossless WebP turns off the quality label, edit and up-down.
    const bool lossless = format == F::Webp && settings.webpLossless != 0;
    for (const int id : {1102, 1103, 1104}) {
        Control(id)->setEnabled((jpeg || format == F::Webp || format == F::Avif) && !lossless);
    }
    Control(1120)->setEnabled(format == F::Webp);
    const QString quality = QString::number(*ChosenQuality());
    // The text is compared and signals are blocked, so syncing the field runs no quality handler.
    if (Edit(1103)->text() != quality) {
        const QSignalBlocker quiet(Edit(1103));
        Edit(1103)->setText(quality);
    }
    for (const int id : {1107, 1108}) {
        Control(id)->setEnabled(format == F::SameAsSource || format == F::Png);
    }
    for (const int id : {1109, 1110}) {
        Control(id)->setEnabled(format == F::SameAsSource || format == F::Tiff);
    }
    // BMP and GIF carry no metadata.
    for (const int id : {1112, 1113}) {
        // Only BMP and GIF turn the metadata label and list off.
        Control(id)->setEnabled(format != F::Bmp && format != F::Gif);
    }
    connect(ModeBox(), qOverload<int>(&QComboBox::activated), this, &TwConfigView::OnModeChosen);
}

QComboBox* TwConfigView::ModeBox() const {
    return qobject_cast<QComboBox*>(Control(1095));
}

// The index is stored directly as resizeMode, so the combo's item order must match the mode
// values.
void TwConfigView::OnModeChosen(int index) {
    settings.resizeMode = index;
    ApplyEnableRules();
    for (const Value& v : Values()) {
        // A margin's bound does not depend on the sizing mode, so only the two sizes are
        // re-bounded.
        if (v.margin) {
            continue;
        }
        // A value beyond the bound of its unit comes back within it.
        UpDown(v.upDownId)->SetRange(0, v.Bound(settings));
        if (settings.*v.value > v.Bound(settings)) {
            // Written as the bound itself; the text goes through OnValueEdit, which stores it and
            // notifies.
            RestoreText(Edit(v.editId), QString::number(v.Bound(settings)));
        }
    }
    NotifyStageChanged(Step::ReSize);
}

void TwConfigView::SetShownPhotoSize(int width, int height) {
    shownWidth = width;
    shownHeight = height;
    UpdateResultLine();
}

void TwConfigView::UpdateResultLine() {
    auto* line = qobject_cast<QLabel*>(Control(1097));
    int width = 0;
    int height = 0;
    // With no photo size, no sizeRule, or a rule that returns false, the line is cleared.
    if (shownWidth < 1 || shownHeight < 1 || !sizeRule ||
        !sizeRule(settings, shownWidth, shownHeight, &width, &height)) {
        line->clear();
        return;
    }
    QString text =
        QString("%1 x %2 -> %3 x %4").arg(shownWidth).arg(shownHeight).arg(width).arg(height);
    // Width and height by their own values may stretch: say by how much.
    if (settings.resizeMode == 0 && settings.resizeWidthEnabled && settings.resizeHeightEnabled) {
        // Example: 4000 x 3000 becoming 2000 x 1000 gives ratios 1.33 and 2.00, so the line adds
        // ", ratio 1.33 -> 2.00". A change under 0.5 % counts as kept.
        const double before = double(shownWidth) / shownHeight;
        const double after = double(width) / height;
        text += std::abs(after / before - 1) < 0.005
                    ? QString(", ratio kept")
                    : QString(", ratio %1 -> %2").arg(before, 0, 'f', 2).arg(after, 0, 'f', 2);
    }
    line->setText(text);
    line->setToolTip(text);
}

void TwConfigView::OnInitialUpdate() {
    // The sizes start at 100 (percent) whatever the record held.
    for (const Value& v : Values()) {
        // Only the sizes are reset; the margins keep the record's values.
        if (!v.margin) {
            settings.*v.value = 100;
        }
    }
    ShowSettings();
}

void TwConfigView::ApplySettings(const ProcessingSettings& applied) {
    // The whole record is replaced, placement fields included.
    settings = applied;
    ShowSettings();
    // Only Step::Flip is notified here; the result line is refreshed as the size edits are written
    // in ShowSettings.
    NotifyStageChanged(Step::Flip);
}

void TwConfigView::ShowSettings() {
    // setChecked and setCurrentIndex raise no clicked or activated, so only textChanged handlers
    // (the value edits and quality) run while the record is shown.
    Button(1030)->setChecked(settings.flipEnabled);
    Button(1031)->setChecked(settings.flipHorizontal);
    Button(1032)->setChecked(settings.flipVertical);
    AngleBox()->setEditText(Angle(settings.rotateAngle, "%.2f"));
    Button(1033)->setChecked(settings.rotateEnabled);
    Button(1001)->setChecked(settings.rotateClockwise);
    Button(1002)->setChecked(!settings.rotateClockwise);
    // Each check box and its field, paired with Values() by position.
    const struct {
        int checkId;
        int S::*enabled;
    } blocks[] = {{1035, &S::cutLeftEnabled},     {1067, &S::cutRightEnabled},
                  {1074, &S::cutTopEnabled},      {1081, &S::cutBottomEnabled},
                  {1036, &S::resizeWidthEnabled}, {1091, &S::resizeHeightEnabled}};
    for (size_t n = 0; n < Values().size(); ++n) {
        const Value& v = Values()[n];
        Button(blocks[n].checkId)->setChecked(settings.*blocks[n].enabled);
        Button(v.pixelId)->setChecked(settings.*v.byPixel);
        Button(v.percentId)->setChecked(!(settings.*v.byPixel));
        // Written text is checked like typed text: it passes, is stored and notified.
        RestoreText(Edit(v.editId), QString::number(settings.*v.value));
        UpDown(v.upDownId)->SetRange(0, v.Bound(settings));
    }
    Button(1094)->setChecked(settings.resizeSmooth);
    // Raises no activated, so OnModeChosen does not run; the ApplyEnableRules call at the end
    // applies the mode.
    ModeBox()->setCurrentIndex(settings.resizeMode);
    Button(1096)->setChecked(settings.resizeShrinkOnly);
    Button(1057)->setChecked(settings.overwriteOriginal);
    Button(1053)->setChecked(!settings.overwriteOriginal);
    // setText raises no textEdited, so the folder and name-pattern handlers stay quiet.
    Edit(1056)->setText(QString::fromStdString(settings.exportFolder));
    Choice(1101)->setCurrentIndex(int(settings.saveFormat));
    Edit(1103)->setText(QString::number(*ChosenQuality()));
    Button(1120)->setChecked(settings.webpLossless);
    // The quality up-down runs from 1 to kQualityBound.
    UpDown(1104)->SetRange(1, InputValidation::kQualityBound);
    Choice(1105)->setCurrentIndex(settings.jpegFullColour);
    Button(1106)->setChecked(settings.jpegQualityFromSource);
    Choice(1108)->setCurrentIndex(int(settings.pngCompression));
    Choice(1110)->setCurrentIndex(int(settings.tiffCompression));
    Button(1111)->setChecked(settings.losslessWhenPossible);
    Choice(1113)->setCurrentIndex(int(settings.metadata));
    Edit(1114)->setText(QString::fromStdString(settings.exportNamePattern));
    Button(1115)->setChecked(settings.moveOriginalsToTrash);
    ApplyEnableRules();
}

// Switch dependents first, then export and save rules. Sizing-mode rules run last because they
// override the width and height blocks.
void TwConfigView::ApplyEnableRules() {
    for (const Switch& s : Switches()) {
        for (const int id : s.dependents) {
            Control(id)->setEnabled(settings.*s.field);
        }
    }
    Control(1056)->setEnabled(!settings.overwriteOriginal);
    Control(1029)->setEnabled(!settings.overwriteOriginal);
    Control(1114)->setEnabled(!settings.overwriteOriginal);
    Control(1115)->setEnabled(settings.overwriteOriginal);
    ApplySaveEnableRules();
    ApplySizingModeRules();
}

void TwConfigView::ApplySizingModeRules() {
    // A mode sizes by pixels from the value edits alone: the width's (the edge, or the
    // box's width) and, to fit, the height's.
    const int mode = settings.resizeMode;
    if (mode == 0) {
        for (const int id : {1036, 1091}) {
            Control(id)->setEnabled(true);
        }
        for (const int id : {1047, 1048, 1050, 1049}) {
            Control(id)->setEnabled(settings.resizeWidthEnabled);
        }
        for (const int id : {1083, 1084, 1085, 1086}) {
            Control(id)->setEnabled(settings.resizeHeightEnabled);
        }
        return;
    }
    // In a sizing mode the side checks and unit radios are off, whatever the switches say.
    for (const int id : {1036, 1091, 1047, 1048, 1083, 1084}) {
        Control(id)->setEnabled(false);
    }
    for (const int id : {1050, 1049}) {
        Control(id)->setEnabled(true);
    }
    for (const int id : {1085, 1086}) {
        // Only "Fit within W x H" (index 3) uses the height value.
        Control(id)->setEnabled(mode == 3);
    }
}

void TwConfigView::OnSwitch(int checkId) {
    // A check id found in no entry does nothing.
    for (const Switch& s : Switches()) {
        if (s.checkId != checkId) {
            continue;
        }
        settings.*s.field = Button(checkId)->isChecked() ? 1 : 0;
        for (const int id : s.dependents) {
            Control(id)->setEnabled(settings.*s.field);
        }
        // The dependents just enabled may conflict with the sizing mode (the width's unit radios
        // in Long edge mode, for example), so the mode rules run again.
        ApplySizingModeRules();
        NotifyStageChanged(s.step);
        return;
    }
}

void TwConfigView::OnUnitSwitch(int pixelId) {
    const Value& v = *ValueFor(pixelId);
    settings.*v.byPixel = Button(v.pixelId)->isChecked() ? 1 : 0;
    // Changing units resets the value: 0 for a margin, 100 for a size. Example: a width of 1920 px
    // switched to percent becomes 100 %.
    settings.*v.value = v.margin ? 0 : 100;
    // The edit's own handler checks, stores and notifies this text first.
    RestoreText(Edit(v.editId), QString::number(settings.*v.value));
    // The range is set after the text, because the bound changes with the unit just stored.
    UpDown(v.upDownId)->SetRange(0, v.Bound(settings));
    Button(v.percentId)->setChecked(!(settings.*v.byPixel));
    NotifyStageChanged(v.step);
}

void TwConfigView::RestoreText(QLineEdit* edit, const QString& text) {
    // Every text the form writes is checked as if typed, also when it equals what the edit
    // shows already (Qt reports no change then; the check and the notification still run).
    if (edit->text() == text) {
        for (const Value& v : Values()) {
            if (Edit(v.editId) == edit) {
                OnValueEdit(v.editId);
                return;
            }
        }
    }
    // For a value edit this runs OnValueEdit through textChanged.
    edit->setText(text);
}

void TwConfigView::OnValueEdit(int editId) {
    const Value& v = *ValueFor(editId);
    QLineEdit* edit = Edit(editId);
    // The text to restore is taken from the record before the check, so it is always the last
    // accepted value.
    const QString restore = QString::number(settings.*v.value);
    // The bound comes from the current unit and sizing mode.
    const int bound = v.Bound(settings);
    int number = 0;
    const auto verdict =
        InputValidation::CheckValueText(edit->text().toStdString(), bound, &number);
    if (verdict != InputValidation::Verdict::Accepted) {
        // The old text comes back first (and passes through this handler again), then the
        // message.
        RestoreText(edit, restore);
        emit inputRejected(InputValidation::MessageFor(verdict, bound));
        return;
    }
    // Only an accepted number is stored, and each one is notified.
    settings.*v.value = number;
    NotifyStageChanged(v.step);
}

void TwConfigView::OnAngleTyped() {
    // Full "%f" precision, so a refused text brings back the exact stored angle, for example
    // "271.250000".
    const QString restore = Angle(settings.rotateAngle, "%f");
    float angle = 0;
    const auto verdict =
        InputValidation::CheckAngleText(AngleBox()->currentText().toStdString(), &angle);
    if (verdict != InputValidation::Verdict::Accepted) {
        // setEditText raises no textEdited, so putting the angle back does not run this handler
        // again.
        AngleBox()->setEditText(restore);
        emit inputRejected(verdict == InputValidation::Verdict::NotDigits
                               ? InputValidation::kPleaseInputDigits
                               : InputValidation::kAngleRange);
        return;
    }
    settings.rotateAngle = angle;
    NotifyStageChanged(Step::Rotate);
}

void TwConfigView::OnAngleChosen(int index) {
    float angle = 0;
    // The list holds only 0, 90, 180 and 270, so the verdict is not read.
    InputValidation::CheckAngleText(AngleBox()->itemText(index).toStdString(), &angle);
    settings.rotateAngle = angle;
    NotifyStageChanged(Step::Rotate);
}

void TwConfigView::OnExportMode() {
    // Both radios call this; the state is read from "Overwrite old file".
    settings.overwriteOriginal = Button(1057)->isChecked() ? 1 : 0;
    // This repeats the export-mode enabling rules directly, without a full ApplyEnableRules.
    Button(1053)->setChecked(!settings.overwriteOriginal);
    Control(1056)->setEnabled(!settings.overwriteOriginal);
    Control(1029)->setEnabled(!settings.overwriteOriginal);
    Control(1114)->setEnabled(!settings.overwriteOriginal);
    Control(1115)->setEnabled(settings.overwriteOriginal);
}

void TwConfigView::OnNamePatternEdited(bool finished) {
    const std::string pattern = Edit(1114)->text().toStdString();
    // An empty result means the pattern is taken and stored at once.
    const std::string refused = NamePattern::Check(pattern);
    if (refused.empty()) {
        settings.exportNamePattern = pattern;
        return;
    }
    // A token is typed one key at a time ("{", "{d", ...): only a character that no name
    // may hold is refused at once; the rest is judged when the edit is left.
    const bool neverValid =
        pattern.find('/') != std::string::npos || pattern.find('\0') != std::string::npos;
    if (!finished && !neverValid) {
        return;
    }
    // As every rejected input: the old value back first, then the message.
    Edit(1114)->setText(QString::fromStdString(settings.exportNamePattern));
    emit inputRejected(refused);
}

void TwConfigView::OnChooseFolder() {
    const QString folder = chooseFolder(this, QString::fromStdString(settings.exportFolder));
    // A cancelled dialog leaves the folder as it was.
    if (folder.isEmpty()) {
        return;
    }
    settings.exportFolder = folder.toStdString();
    // The record is written first; setText raises no textEdited, so the edit's own handler does
    // not run.
    Edit(1056)->setText(folder);
}

// No menu on the form's background (the edits keep their own).
void TwConfigView::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}

void TwConfigView::NotifyStageChanged(Step step) {
    // Only resize, cutting and rotate changes refresh the shown result line; every stage is still
    // emitted.
    if (step == Step::ReSize || step == Step::Cutting || step == Step::Rotate) {
        UpdateResultLine();
    }
    emit stageChanged(step);
}
