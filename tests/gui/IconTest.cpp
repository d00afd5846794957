// The icons: every command's and every form picture's own SVG exists and draws, the desktop
// theme's icon of the same name comes first, and the outlines stay legible on a dark palette.
#include "TempDir.h"
#include "app/CommandIcons.h"
#include "app/CommandTable.h"
#include "form/FormIcons.h"
#include "ui/CommandIds.h"
#include "ui/ThemedIcon.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Pixels that are not fully transparent.
int Drawn(const QImage& image) {
    // Counts pixels whose alpha is above zero, so a picture that rendered nothing gives 0; a 32 by
    // 32 image gives at most 1024.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += qAlpha(image.pixel(x, y)) > 0;
        }
    }
    return count;
}

// Sets a desktop theme for one test and puts the previous one back.
class IconTheme : public ::testing::Test {
protected:
    // QIcon's theme name and search paths are process-wide, so they are saved here and restored in
    // TearDown to keep one test's theme out of the next.
    void SetUp() override {
        savedName = QIcon::themeName();
        savedPaths = QIcon::themeSearchPaths();
    }
    void TearDown() override {
        QIcon::setThemeSearchPaths(savedPaths);
        QIcon::setThemeName(savedName);
    }
    // A theme in a temporary folder holding a red square as "zoom-in".
    void UseThemeWithZoomIn() {
        // The layout of a freedesktop icon theme: index.theme at the theme's root lists
        // 32x32/actions as a fixed 32-pixel folder, where a lookup of "zoom-in" in that theme
        // finds the PNG.
        const std::string folder = dir.File("icons/testtheme/32x32/actions");
        std::filesystem::create_directories(folder);
        std::ofstream(dir.File("icons/testtheme/index.theme"))
            << "[Icon Theme]\nName=testtheme\nDirectories=32x32/actions\n\n"
               "[32x32/actions]\nSize=32\nContext=Actions\nType=Fixed\n";
        // A flat red fill, so a single sampled pixel tells the theme's picture from the own SVG.
        QImage red(32, 32, QImage::Format_ARGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(QString::fromStdString(folder + "/zoom-in.png")));
        QIcon::setThemeSearchPaths({QString::fromStdString(dir.File("icons"))});
        QIcon::setThemeName("testtheme");
    }
    void UseNoTheme() {
        // A theme name found in no search path, so every themed lookup fails and each command
        // falls back to its own SVG.
        QIcon::setThemeSearchPaths({QString::fromStdString(dir.Path())});
        QIcon::setThemeName("none-such-theme");
    }
    TempDir dir;
    QString savedName;
    QStringList savedPaths;
};

TEST_F(IconTheme, EveryToolbarCommandHasItsOwnPicture) {
    UseNoTheme();
    for (const int id : CommandTable::ToolBar()) {
        // An id of 0 names no command and is skipped.
        if (id == 0) {
            continue;
        }
        const CommandIcons::Source source = CommandIcons::SourceOf(id);
        // The resource must exist in Qt's resource system before the icon built from it is
        // checked.
        ASSERT_TRUE(QFile::exists(source.resource)) << id;
        const QIcon icon = CommandIcons::ForCommand(id);
        ASSERT_FALSE(icon.isNull()) << id;
        const QImage picture = icon.pixmap(QSize(32, 32)).toImage();
        EXPECT_EQ(picture.size(), QSize(32, 32)) << id;
        // More than 100 of 1024 pixels drawn rules out a blank or nearly blank picture.
        EXPECT_GT(Drawn(picture), 100) << id;
    }
    // An id the table does not know gives a null icon.
    EXPECT_TRUE(CommandIcons::ForCommand(12345).isNull());
    // At 48 by 48 the application icon must cover more than 800 of its 2304 pixels.
    EXPECT_GT(Drawn(CommandIcons::Application().pixmap(QSize(48, 48)).toImage()), 800);
}

TEST_F(IconTheme, TheThemesIconComesFirstAndOursIsTheFallback) {
    UseThemeWithZoomIn();
    const QImage themed = CommandIcons::ForCommand(CommandIds::kZoomIn).pixmap(32, 32).toImage();
    // A red centre shows the theme's file was taken before the own SVG.
    EXPECT_EQ(themed.pixelColor(16, 16), QColor(Qt::red));
    // The theme has no "zoom-out": our own magnifier.
    const QImage own = CommandIcons::ForCommand(CommandIds::kZoomOut).pixmap(32, 32).toImage();
    EXPECT_NE(own.pixelColor(13, 13), QColor(Qt::red));
    // The fallback must equal, pixel for pixel, the SVG rendered at ratio 1 with the application's
    // palette.
    EXPECT_EQ(own, ThemedIcon::Render(":/quillmar/icons/actions/zoom-out.svg", QSize(32, 32), 1,
                                      QApplication::palette())
                       .toImage());
    // With the theme gone, the same command gives its own picture, so the theme is looked up again
    // on each call.
    UseNoTheme();
    const QImage fallback = CommandIcons::ForCommand(CommandIds::kZoomIn).pixmap(32, 32).toImage();
    EXPECT_NE(fallback.pixelColor(16, 16), QColor(Qt::red));
}

// Each picture is 16 by 16 device-independent pixels: at ratio 2 the pixmap holds 32 by 32 real
// pixels with devicePixelRatio 2, so it stays sharp on a high-density screen.
TEST(FormIcon, EveryPictureDrawsSharpAtAnyRatio) {
    using P = FormIcons::Picture;
    for (const P picture :
         {P::HorizontalArrow, P::VerticalArrow, P::CircleX, P::Clockwise, P::CounterClockwise,
          P::Chequerboard, P::Percent, P::Dimension, P::Angle}) {
        const QPixmap plain = FormIcons::Draw(picture, 1);
        const QPixmap fine = FormIcons::Draw(picture, 2);
        EXPECT_EQ(plain.size(), QSize(16, 16)) << int(picture);
        EXPECT_EQ(fine.size(), QSize(32, 32)) << int(picture);
        EXPECT_EQ(fine.devicePixelRatio(), 2) << int(picture);
        // Content is checked on the ratio-1 drawing only: more than 20 of its 256 pixels.
        EXPECT_GT(Drawn(plain.toImage()), 20) << int(picture);
    }
}

// The palette of a dark desktop theme.
QPalette Dark() {
    // Only the window and text colours are set, the two roles in which it differs from the light
    // palette of the next test.
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(45, 45, 48));
    palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
    return palette;
}

TEST(ThemedIcons, OutlinesTakeTheTextColourOnADarkPalette) {
    QPalette light;
    light.setColor(QPalette::Window, QColor(239, 239, 239));
    light.setColor(QPalette::WindowText, Qt::black);
    EXPECT_FALSE(ThemedIcon::IsDark(light));
    EXPECT_TRUE(ThemedIcon::IsDark(Dark()));
    // The door of "Exit" is outlined in ink: dark on a light palette, light on a dark one.
    const QString exit = ":/quillmar/icons/actions/exit.svg";
    const QImage onLight = ThemedIcon::Render(exit, QSize(32, 32), 1, light).toImage();
    const QImage onDark = ThemedIcon::Render(exit, QSize(32, 32), 1, Dark()).toImage();
    // (4, 20) lies on the door's outline: its lightness falls below 80 on the light palette and
    // rises above 180 on the dark one, so the ink follows WindowText.
    const QColor edgeLight = onLight.pixelColor(4, 20);
    const QColor edgeDark = onDark.pixelColor(4, 20);
    EXPECT_EQ(edgeLight.alpha(), 255);
    EXPECT_LT(edgeLight.lightness(), 80);
    EXPECT_GT(edgeDark.lightness(), 180);
    // Colours other than the ink stay as they are: the red arrow.
    EXPECT_EQ(onLight.pixelColor(26, 16), onDark.pixelColor(26, 16));
    // A resource path that does not exist gives a null pixmap.
    EXPECT_TRUE(ThemedIcon::Render(":/no/such.svg", QSize(16, 16), 1, light).isNull());
}

TEST(ThemedIcons, ADisabledPictureIsGreyAndFaint) {
    const QIcon icon = ThemedIcon::FromSvg(":/quillmar/icons/actions/about.svg");
    const QImage normal = icon.pixmap(QSize(32, 32), QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(QSize(32, 32), QIcon::Disabled).toImage();
    // Grey means equal red, green and blue; faint means less alpha than the normal picture has at
    // the same pixel (16, 4).
    const QColor middle = disabled.pixelColor(16, 4);
    EXPECT_EQ(middle.red(), middle.green());
    EXPECT_EQ(middle.green(), middle.blue());
    EXPECT_LT(middle.alpha(), normal.pixelColor(16, 4).alpha());
}

// The PNG sizes of the application's icon for the desktop are kept beside its SVG; they must
// show the SVG as it is now (scripts/render-icons.sh makes them anew).
class HicolorIcon : public ::testing::TestWithParam<int> {};

// The SVG is drawn on a transparent premultiplied canvas with antialiasing and then converted to
// plain ARGB32 like the stored PNG, so both images hold comparable pixel values.
TEST_P(HicolorIcon, MatchesTheSvg) {
    const int size = GetParam();
    const QString path =
        QStringLiteral(QUILLMAR_SOURCE_DIR "/app/resources/icons/hicolor/%1x%1/apps/quillmar.png")
            .arg(size);
    QImage stored;
    ASSERT_TRUE(stored.load(path)) << qPrintable(path);
    stored = stored.convertToFormat(QImage::Format_ARGB32);
    QSvgRenderer renderer(QStringLiteral(QUILLMAR_SOURCE_DIR "/app/resources/quillmar.svg"));
    ASSERT_TRUE(renderer.isValid());
    QImage drawn(size, size, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    drawn = drawn.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(stored.size(), drawn.size());
    int worst = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb a = stored.pixel(x, y);
            const QRgb b = drawn.pixel(x, y);
            // Colour is compared only where the stored pixel has some alpha, since a fully
            // transparent pixel's colour is not shown; alpha is always compared. For example, a
            // stored alpha of 200 against 204 drawn makes worst 4 and fails.
            worst = std::max({worst, std::abs(qAlpha(a) - qAlpha(b)),
                              qAlpha(a) == 0 ? 0 : std::abs(qRed(a) - qRed(b)),
                              qAlpha(a) == 0 ? 0 : std::abs(qGreen(a) - qGreen(b)),
                              qAlpha(a) == 0 ? 0 : std::abs(qBlue(a) - qBlue(b))});
        }
    }
    EXPECT_LE(worst, 3) << size;
}

// One instance per PNG size kept in the hicolor folders beside the SVG.
INSTANTIATE_TEST_SUITE_P(Sizes, HicolorIcon, ::testing::Values(16, 22, 24, 32, 48, 64, 128, 256));

} // namespace
