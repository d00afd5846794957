#pragma once

#include "app/CMainFrame.h"

#include <QApplication>
#include <QWidget>
#include <memory>

// The real main window at a given size, shown on the test's screen, its layout settled.
inline std::unique_ptr<CMainFrame> ShowWindowAt(int width, int height) {
    auto frame = std::make_unique<CMainFrame>();
    frame->resize(width, height);
    frame->show();
    for (int n = 0; n < 4; ++n) {
        QApplication::processEvents();
    }
    return frame;
}
