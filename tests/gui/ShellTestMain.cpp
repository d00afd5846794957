// GoogleTest with the program's own application object, headless, on a screen of double
// density: the start-up with its splash, the about display and the pictures at 200 %.
#include "app/CQuillmarApp.h"

#include <QStandardPaths>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_SCALE_FACTOR", "2", 1);
    // The tests read the window's English texts, whatever the desktop's language.
    setenv("LANGUAGE", "en", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    // Workspace state goes to a folder of the test's own, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    CQuillmarApp app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
