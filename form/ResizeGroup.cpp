#include "ResizeGroup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <cmath>

using K = FormGroup::Kind;

ResizeGroup::ResizeGroup(TwConfigView& view, QWidget* parent)
    : FormGroup(view, SettingsSchema::Group::Resize, TwConfigView::Step::ReSize, parent),
      sizes{
          ValueBlock(*this, "resize.width.value", 1036, {1047, 1048, 1050, 1049},
                     {QT_TRANSLATE_NOOP("TwConfigView", "Resize width"),
                      QT_TRANSLATE_NOOP("TwConfigView", "Give the photo a new width."),
                      QT_TRANSLATE_NOOP("TwConfigView", "Give the new width in pixels."),
                      QT_TRANSLATE_NOOP("TwConfigView",
                                        "Give the new width in percent of the photo's width.")}),
          ValueBlock(*this, "resize.height.value", 1091, {1083, 1084, 1085, 1086},
                     {QT_TRANSLATE_NOOP("TwConfigView", "Resize height"),
                      QT_TRANSLATE_NOOP("TwConfigView", "Give the photo a new height."),
                      QT_TRANSLATE_NOOP("TwConfigView", "Give the new height in pixels."),
                      QT_TRANSLATE_NOOP("TwConfigView",
                                        "Give the new height in percent of the photo's height.")}),
      } {
    // The width's block above the height's, the sizing choices in the column beside them.
    std::vector<Entry> entries{{-1, K::Frame, QT_TRANSLATE_NOOP("TwConfigView", "Resize"), {0, 0}}};
    for (const auto& block : {sizes[0].Entries(0, 0, QT_TRANSLATE_NOOP("TwConfigView", "Width"),
                                               {1093, 1059, 1060, 1061}),
                              sizes[1].Entries(4, 0, QT_TRANSLATE_NOOP("TwConfigView", "Height"),
                                               {1092, 1088, 1089, 1087})}) {
        entries.insert(entries.end(), block.begin(), block.end());
    }
    entries.insert(entries.end(),
                   {
                       {1094,
                        K::Check,
                        QT_TRANSLATE_NOOP("TwConfigView", "Smooth (anti-aliased)"),
                        {0, 3},
                        "resize.smooth"},
                       {1095,
                        K::List,
                        "",
                        {1, 3},
                        "resize.mode",
                        FormIcons::Picture::CircleX,
                        {QT_TRANSLATE_NOOP("TwConfigView", "Width / height"),
                         QT_TRANSLATE_NOOP("TwConfigView", "Long edge"),
                         QT_TRANSLATE_NOOP("TwConfigView", "Short edge"),
                         QT_TRANSLATE_NOOP("TwConfigView", "Fit within W x H")}},
                       {1096,
                        K::Check,
                        QT_TRANSLATE_NOOP("TwConfigView", "Only shrink"),
                        {2, 3},
                        "resize.shrink-only"},
                       // The result line: two lines at most under the sizing choices.
                       {1097, K::Label, "", {3, 3, 5, 1}},
                   });
    Build(entries);
    auto* line = qobject_cast<QLabel*>(Control(1097));
    line->setWordWrap(true);
    line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    line->setMinimumWidth(line->fontMetrics().horizontalAdvance("00000 x 00000 ->"));
    grid->setAlignment(line, Qt::AlignLeft | Qt::AlignTop);
    // A wider group gives its room to the controls, not to the pictures or the gap.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    setAccessibleDescription(tr("Give the photo a new size."));
    for (ValueBlock& size : sizes) {
        size.DescribeControls();
    }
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
    NamePictures();

    ConnectPlainControls();
    for (ValueBlock& size : sizes) {
        size.Connect();
    }
}

void ResizeGroup::ShowOwnSettings() {
    for (ValueBlock& size : sizes) {
        size.Show();
    }
}

void ResizeGroup::ApplyOwnRules() {
    // The value fields' names say what they count, which the sizing mode may have changed.
    for (ValueBlock& size : sizes) {
        size.NameValueFields();
    }
}

void ResizeGroup::OnPlainChanged(const Row& row) {
    if (row.intMember != &ProcessingSettings::resizeMode) {
        return;
    }
    // A mode chosen brings every size within its new bound.
    for (ValueBlock& size : sizes) {
        size.KeepWithinBound();
    }
}

namespace {

// The largest side a resize makes; beyond it the resize refuses.
constexpr int64_t kLargestSide = 20000;

// A percent this far above the photo's size, or so few pixels, was almost surely meant in
// the other unit.
constexpr int kDoubtfulPercent = 400;
constexpr int kDoubtfulPixels = 5;

struct SizeValue {
    bool enabled;
    bool byPixel;
    int value;
};

// What width and height by their own values make of a picture, with no limit: each side by
// its value, a lone side taking the other along at its ratio (truncated, as the resize
// does).
void UnlimitedWidthHeight(const SizeValue& w, const SizeValue& h, int width, int height,
                          int64_t* newWidth, int64_t* newHeight) {
    const auto side = [](const SizeValue& v, int length) {
        return v.byPixel ? int64_t(v.value) : int64_t(double(int64_t(length) * v.value) * 0.01);
    };
    const auto ratio = [](const SizeValue& v, int length) {
        return v.byPixel ? double(v.value) / length : v.value * 0.01;
    };
    *newWidth = w.enabled ? side(w, width) : int64_t(ratio(h, height) * width);
    *newHeight = h.enabled ? side(h, height) : int64_t(ratio(w, width) * height);
}

} // namespace

QString ResizeGroup::DoubtfulValueLine(int shownWidth, int shownHeight, bool resultFits) const {
    const ProcessingSettings& s = const_cast<ResizeGroup*>(this)->Settings();
    // Any mode but width / height counts pixels whatever the unit says.
    const bool ownValues = s.resizeMode == 0;
    // The edges take the width's value; a box takes both.
    const SizeValue w{!ownValues || s.resizeWidthEnabled != 0,
                      !ownValues || s.resizeWidthByPixel != 0, s.resizeWidthValue};
    const SizeValue h{ownValues ? s.resizeHeightEnabled != 0 : s.resizeMode == 3,
                      !ownValues || s.resizeHeightByPixel != 0, s.resizeHeightValue};
    const auto doubtful = [](const SizeValue& v) {
        return v.enabled && (v.byPixel ? v.value < kDoubtfulPixels : v.value > kDoubtfulPercent);
    };
    // The value the line names: a doubtful one first, else the one that sets the size.
    const SizeValue* named = doubtful(w) ? &w : doubtful(h) ? &h : nullptr;
    if (named == nullptr) {
        if (resultFits) {
            return {};
        }
        named = w.enabled ? &w : &h;
    }
    const QString value =
        named->byPixel ? tr("%1 px").arg(named->value) : tr("%1 %").arg(named->value);
    if (!ownValues) {
        // The other modes' sizes are the processing's to work out; the value says enough.
        if (resultFits) {
            return {};
        }
        return named->value < 1 ? tr("%1: no picture").arg(value)
                                : tr("%1: beyond the limit").arg(value);
    }
    int64_t width = 0;
    int64_t height = 0;
    UnlimitedWidthHeight(w, h, shownWidth, shownHeight, &width, &height);
    QString text = tr("%1 = %2 x %3 px").arg(value).arg(width).arg(height);
    if (width < 1 || height < 1) {
        text = tr("%1, no picture").arg(text);
    } else if (width > kLargestSide || height > kLargestSide) {
        text = tr("%1, beyond the limit").arg(text);
    }
    return text;
}

QString ResizeGroup::ResultLineText() const {
    return qobject_cast<QLabel*>(Control(1097))->text();
}

void ResizeGroup::UpdateResultLine(int shownWidth, int shownHeight) {
    auto* line = qobject_cast<QLabel*>(Control(1097));
    const ProcessingSettings& settings = Settings();
    int width = 0;
    int height = 0;
    if (shownWidth < 1 || shownHeight < 1 || !view.sizeRule) {
        line->clear();
        line->setToolTip(tr("What the resize makes of the photo on show."));
        return;
    }
    const bool fits = view.sizeRule(settings, shownWidth, shownHeight, &width, &height);
    const bool resizing = settings.resizeWidthEnabled != 0 || settings.resizeHeightEnabled != 0 ||
                          settings.resizeMode != 0;
    const QString doubtful =
        resizing ? DoubtfulValueLine(shownWidth, shownHeight, fits) : QString();
    if (!doubtful.isEmpty()) {
        line->setText(doubtful);
        line->setToolTip(doubtful);
        return;
    }
    if (!fits) {
        line->clear();
        line->setToolTip(tr("What the resize makes of the photo on show."));
        return;
    }
    QString text = tr("%1 x %2 -> %3 x %4").arg(shownWidth).arg(shownHeight).arg(width).arg(height);
    // Width and height by their own values may stretch: say by how much.
    if (settings.resizeMode == 0 && settings.resizeWidthEnabled && settings.resizeHeightEnabled) {
        const double before = double(shownWidth) / shownHeight;
        const double after = double(width) / height;
        text += std::abs(after / before - 1) < 0.005
                    ? tr(", ratio kept")
                    : tr(", ratio %1 -> %2").arg(before, 0, 'f', 2).arg(after, 0, 'f', 2);
    }
    line->setText(text);
    line->setToolTip(text);
}
