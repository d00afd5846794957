// How fast the live preview follows typing: opens the real main window offscreen on a photo,
// types values into the width, height, cut and angle edits as a fast typist does (60 ms
// between keys), and measures from each key to the first paint that shows the result of
// its value (or of a later one). Runs in fit view and at 1:1.
//
//   preview_latency PHOTO
#include "app/CMainFrame.h"
#include "filelist/TwFileListPane.h"
#include "filelist/TwFileListView.h"
#include "form/TwConfigPane.h"
#include "form/TwConfigView.h"
#include "preview/CChildView.h"
#include "preview/PreviewController.h"
#include "preview/PreviewRefresher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

struct Probe {
    QElapsedTimer clock;
    std::map<uint64_t, qint64> started; // generation -> key time
    std::vector<std::pair<uint64_t, qint64>> waiting;
    std::vector<double> latencies;
};

void Pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 2);
    }
}

void WaitIdle(CMainFrame& frame) {
    for (int i = 0; i < 4000 && frame.refresher->Busy(); ++i) {
        Pump(5);
    }
    Pump(50);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: preview_latency PHOTO\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    CMainFrame frame;
    frame.resize(1560, 1290);
    frame.show();
    Pump(100);
    CChildView& view = *frame.childView;
    TwConfigView& form = *frame.configPane->view;
    std::printf("preview area %d x %d\n", view.viewport()->width(), view.viewport()->height());

    frame.fileListPane->view->AddFile(QString::fromLocal8Bit(argv[1]));
    view.showOriginal = false;
    frame.preview->RequestPreview(&view, StageIndex::File, argv[1]);
    WaitIdle(frame);

    Probe probe;
    probe.clock.start();
    bool typing = false; // only refreshes of typed keys are measured
    QObject::connect(frame.refresher, &PreviewRefresher::RefreshStarted, [&](uint64_t g) {
        if (typing) {
            probe.waiting.emplace_back(g, probe.clock.elapsed());
        }
    });
    QObject::connect(&view, &CChildView::framePainted, [&](uint64_t shown) {
        const qint64 now = probe.clock.elapsed();
        auto& w = probe.waiting;
        for (auto it = w.begin(); it != w.end();) {
            if (it->first <= shown) {
                probe.latencies.push_back(double(now - it->second));
                it = w.erase(it);
            } else {
                ++it;
            }
        }
    });

    int lostKeys = 0;
    auto type = [&](QLineEdit* edit, const QString& text, const char* what) {
        QApplication::setActiveWindow(&frame);
        edit->setFocus();
        edit->selectAll();
        const size_t before = probe.latencies.size();
        typing = true;
        for (const QChar c : text) {
            QTest::keyClick(edit, c.toLatin1());
            Pump(60);
        }
        WaitIdle(frame);
        typing = false;
        // A key whose refresh never reached the screen counts as its whole wait.
        for (const auto& [generation, at] : probe.waiting) {
            probe.latencies.push_back(double(probe.clock.elapsed() - at));
        }
        probe.waiting.clear();
        if (edit->text() != text) {
            lostKeys += int(text.size());
            std::printf("  %s: edit shows \"%s\", typed \"%s\"\n", what,
                        edit->text().toUtf8().constData(), text.toUtf8().constData());
        }
        std::vector<double> mine(probe.latencies.begin() + long(before), probe.latencies.end());
        std::sort(mine.begin(), mine.end());
        std::printf("  %-8s \"%s\": %zu paints, median %.0f ms, max %.0f ms\n", what,
                    text.toUtf8().constData(), mine.size(),
                    mine.empty() ? 0 : mine[mine.size() / 2], mine.empty() ? 0 : mine.back());
    };
    auto click = [&](int id) {
        form.Button(id)->click();
        WaitIdle(frame);
    };

    for (const bool oneToOne : {false, true}) {
        std::printf("%s\n", oneToOne ? "at 1:1" : "fit view");
        if (oneToOne) {
            view.OnActualSize();
        } else {
            view.OnFitView();
        }
        // One operation at a time, as a user tries them out.
        click(1036); // width
        click(1047); // by pixel
        type(form.Edit(1050), "1500", "width");
        lostKeys += form.settings.resizeWidthValue != 1500;
        click(1036);
        click(1091); // height
        click(1083);
        type(form.Edit(1085), "1000", "height");
        lostKeys += form.settings.resizeHeightValue != 1000;
        click(1091);
        click(1035); // left margin
        type(form.Edit(1012), "12", "cut");
        lostKeys += form.settings.cutLeftValue != 12;
        click(1035);
        click(1033); // rotate
        type(form.AngleBox()->lineEdit(), "35.5", "angle");
        lostKeys += form.settings.rotateAngle != 35.5f;
        click(1033);
    }
    std::vector<double> all = probe.latencies;
    std::sort(all.begin(), all.end());
    const double median = all.empty() ? 0 : all[all.size() / 2];
    const double worst = all.empty() ? 0 : all.back();
    std::printf("preview latency: median %.0f ms, max %.0f ms, lost keys %d\n", median, worst,
                lostKeys);
    return 0;
}
