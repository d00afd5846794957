// GoogleTest with a QApplication, headless.
#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Workspace state goes to a folder of the test's own, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    // The window moves replaced originals to the Trash: the tests' own, never the user's.
    QTemporaryDir dataHome;
    setenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    app.setApplicationName("Quillmar");
    app.setOrganizationName("TARNWELL");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
