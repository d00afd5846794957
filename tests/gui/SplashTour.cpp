// Drives the real program on a real X display (Xvfb) through the scenes of its pictures and
// saves a screenshot of the whole screen for each: the splash over the frame at start, the
// about display, and the toolbar and form icons on a light and on a dark palette. Used by
// scripts/screenshots.sh; run it with QT_SCALE_FACTOR=2 for a high-density screen.
#include "app/CMainFrame.h"
#include "app/CQuillmarApp.h"
#include "app/TwSplashWnd.h"
#include "ui/CommandIds.h"

#include <QDir>
#include <QEventLoop>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>

namespace {

QString outputFolder;

void Settle(int ms = 500) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void Shot(const char* name) {
    Settle(300);
    const QString path = outputFolder + "/" + name + ".png";
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    std::printf("%s\n", qPrintable(path));
}

QPalette DarkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 48));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 32));
    p.setColor(QPalette::AlternateBase, QColor(45, 45, 48));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(53, 53, 56));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    return p;
}

} // namespace

int main(int argc, char** argv) {
    CQuillmarApp app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [dark]\n", argv[0]);
        return 2;
    }
    outputFolder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outputFolder);
    if (argc > 2 && QString(argv[2]) == "dark") {
        app.setStyle(QStyleFactory::create("Fusion"));
        app.setPalette(DarkPalette());
    }
    app.InitInstance();
    Settle(800);
    Shot("splash-1-at-start");

    // The splash hides itself after three seconds.
    Settle(3200);
    Shot("splash-2-hidden-after-start");

    app.MainFrame()->OnCmdMsg(CommandIds::kAbout);
    Shot("splash-3-about");
    app.SplashWnd()->hide();

    app.setStyle(QStyleFactory::create("Fusion"));
    app.setPalette(DarkPalette());
    Settle();
    Shot("splash-4-dark-palette");
    app.MainFrame()->OnCmdMsg(CommandIds::kAbout);
    Shot("splash-5-about-dark");
    app.ExitInstance();
    return 0;
}
