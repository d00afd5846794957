// Drives the real window on a real X display (Xvfb) through the scenes a person sees and
// saves a screenshot of the whole screen for each: the empty start, a photo fitted, zoomed
// in with scroll bars, the progress dialog during a batch of large photos, and the list
// after the batch with "OK" and "Error". Used by scripts/screenshots.sh.
#include "app/CMainFrame.h"
#include "filelist/TwFileListPane.h"
#include "filelist/TwFileListView.h"
#include "form/TwConfigPane.h"
#include "form/TwConfigView.h"
#include "preview/CChildView.h"
#include "preview/PreviewController.h"
#include "ui/CommandIds.h"
#include "ui/GuiMessagePresenter.h"
#include "ui/TwProgressDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace {

QString outputFolder;

void Shot(const char* name) {
    QApplication::processEvents();
    const QString path = outputFolder + "/" + name + ".png";
    QApplication::primaryScreen()->grabWindow(0).save(path);
    std::printf("%s\n", qPrintable(path));
}

// Lets the window system catch up (maps, exposes) before a screenshot.
void Settle(int ms = 400) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER PHOTO... [BROKEN_FILE]\n", argv[0]);
        return 2;
    }
    outputFolder = argv[1];
    QDir().mkpath(outputFolder);
    CMainFrame frame;
    GuiMessagePresenter messages(&frame);
    SetMessagePresenter(&messages);
    frame.setGeometry(frame.screen()->availableGeometry());
    frame.showMaximized();
    Settle(800);
    Shot("1-empty-start");

    for (int n = 2; n < argc; ++n) {
        frame.fileListPane->view->AddFile(QString::fromLocal8Bit(argv[n]));
    }
    frame.preview->RequestPreview(frame.childView, StageIndex::File, argv[2]);
    frame.OnCmdMsg(CommandIds::kFitView);
    Settle();
    Shot("2-photo-fitted");

    frame.OnCmdMsg(CommandIds::kActualSize);
    frame.OnCmdMsg(CommandIds::kZoomIn);
    Settle();
    Shot("3-zoomed-in");

    // Any message box of a failing file is answered after its screenshot.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget();
            box != nullptr && box->inherits("QMessageBox")) {
            static bool shown = false;
            if (!shown) {
                Shot("5-error-message");
                shown = true;
            }
            box->close();
        }
    });
    closer.start(300);
    frame.configPane->view->settings.rotateEnabled = 1;
    frame.configPane->view->settings.rotateAngle = 30;
    // Turned and resized together: the view then shows what the batch's one combined step gave.
    frame.configPane->view->settings.resizeWidthEnabled = 1;
    frame.configPane->view->settings.resizeWidthValue = 50;
    frame.configPane->view->settings.overwriteOriginal = 0;
    frame.configPane->view->settings.exportFolder = outputFolder.toStdString() + "/out";
    QDir().mkpath(outputFolder + "/out");
    QTimer::singleShot(250, [] { Shot("4-progress-dialog"); });
    frame.OnCmdMsg(CommandIds::kResize);
    Settle();
    Shot("6-after-batch");

    // The form with every operation switched on, then in a small window with scroll bars.
    TwConfigView* form = frame.configPane->view;
    for (const int id : {1030, 1031, 1033, 1035, 1067, 1074, 1081, 1036, 1091, 1053}) {
        form->Button(id)->click();
    }
    Settle();
    Shot("7-form-every-operation");
    frame.showNormal();
    frame.setGeometry(40, 40, 1100, 760);
    Settle(800);
    Shot("8-small-window-form-scrolls");
    SetMessagePresenter(nullptr);
    return 0;
}
