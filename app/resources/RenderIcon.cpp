// Renders the application's icon (an SVG picture) as the PNG files of the hicolor icon theme:
//   render_icon SVG FOLDER SIZE...   writes FOLDER/<SIZE>x<SIZE>/apps/quillmar.png
// Used by scripts/render-icons.sh; the PNG files are kept in the repository beside the SVG.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s SVG FOLDER SIZE...\n", argv[0]);
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s: not a valid SVG picture\n", argv[1]);
        return 1;
    }
    for (int n = 3; n < argc; ++n) {
        const int size = std::atoi(argv[n]);
        QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        const QString folder =
            QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        QDir().mkpath(folder);
        if (!picture.convertToFormat(QImage::Format_ARGB32).save(folder + "/quillmar.png")) {
            std::fprintf(stderr, "cannot write %s/quillmar.png\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
