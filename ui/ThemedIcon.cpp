/*
 * Builds the program's icons: the theme's icon when the theme has one, else an icon engine that
 * renders the SVG resource each time it is asked. Every request goes through scaledPixmap, which
 * first looks in the process's pixmap cache under a key of resource, size, scale, mode and text
 * colour. On a miss it renders through RenderDevicePixels, which recolours the ink on dark
 * palettes, and then fades pictures for disabled mode.
 */
#include "ThemedIcon.h"

#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace ThemedIcon {

namespace {

QPixmap RenderDevicePixels(const QString& resource, QSize size, qreal ratio,
                           const QPalette& palette);

// Draws an SVG resource at whatever size and ratio it is asked for, in the palette of the
// moment (the palette can change while the program runs).
class SvgEngine : public QIconEngine {
public:
    explicit SvgEngine(QString resource) : resource(std::move(resource)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // On a device of ratio 2, a 16x16 rectangle asks for a 32x32 pixmap, which is drawn back
        // into the logical rectangle without scaling.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
    }
    // Without a painter there is no ratio, so `size` is taken as device pixels at ratio 1.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    // `size` counts device pixels; `scale` is the ratio the picture is shown at.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        const QPalette palette = QGuiApplication::palette();
        // The text colour is part of the key, so after a palette change the next paint misses the
        // cache and renders in the new colours.
        const QString key = QStringLiteral("quillmar-icon:%1:%2x%3@%4:%5:%6")
                                .arg(resource)
                                .arg(size.width())
                                .arg(size.height())
                                .arg(scale)
                                .arg(int(mode))
                                .arg(palette.color(QPalette::WindowText).name());
        QPixmap picture;
        if (QPixmapCache::find(key, &picture)) {
            return picture;
        }
        picture = RenderDevicePixels(resource, size, scale, palette);
        if (mode == QIcon::Disabled && !picture.isNull()) {
            picture = Faded(picture);
        }
        QPixmapCache::insert(key, picture);
        return picture;
    }
    // The engine draws at any size, so it reports exactly the size asked for.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new SvgEngine(resource); }
    QString key() const override { return QStringLiteral("quillmar-svg"); }
    bool isNull() override { return !QFile::exists(resource); }

private:
    // A disabled button's picture: grey and faint.
    static QPixmap Faded(const QPixmap& picture) {
        QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int grey = qGray(row[x]);
                // Colour becomes its grey value and alpha keeps two fifths: a fully opaque 255
                // becomes 102.
                row[x] = qRgba(grey, grey, grey, qAlpha(row[x]) * 2 / 5);
            }
        }
        QPixmap faded = QPixmap::fromImage(image);
        // Keeps the faded copy at the picture's ratio, so it is drawn at the same logical size.
        faded.setDevicePixelRatio(picture.devicePixelRatio());
        return faded;
    }

    QString resource;
};

} // namespace

bool IsDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128;
}

QPixmap Render(const QString& resource, QSize size, qreal ratio, const QPalette& palette) {
    // A 16x16 picture at ratio 1.5 becomes 24x24 device pixels; toSize rounds any fraction.
    return RenderDevicePixels(resource, (QSizeF(size) * ratio).toSize(), ratio, palette);
}

namespace {

QPixmap RenderDevicePixels(const QString& resource, QSize size, qreal ratio,
                           const QPalette& palette) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray svg = file.readAll();
    // Only on a dark palette is the ink replaced, byte for byte in the SVG text, by the text
    // colour's "#rrggbb" name.
    if (IsDark(palette)) {
        svg.replace(kInk, palette.color(QPalette::WindowText).name().toLatin1());
    }
    QSvgRenderer renderer(svg);
    // An empty size gives a null pixmap rather than an empty one.
    if (!renderer.isValid() || size.isEmpty()) {
        return {};
    }
    QPixmap picture(size);
    picture.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined, so it is cleared before drawing.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // With the ratio set, the painter works in logical pixels: a 32x32 pixmap at ratio 2 is filled
    // by a 16x16 rectangle.
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size) / ratio));
    return picture;
}

} // namespace

QIcon FromSvg(const QString& resource) {
    return QIcon(new SvgEngine(resource));
}

QIcon Make(const QString& themeName, const QString& resource) {
    // An empty theme name skips the theme lookup and goes straight to the SVG.
    if (!themeName.isEmpty() && QIcon::hasThemeIcon(themeName)) {
        return QIcon::fromTheme(themeName);
    }
    return FromSvg(resource);
}

} // namespace ThemedIcon
