#include "CQuillmarApp.h"

#include "CMainFrame.h"
#include "CommandIcons.h"
#include "GuiMessagePresenter.h"

#include <QScreen>

#ifndef QUILLMAR_APP_ID
#define QUILLMAR_APP_ID "example.tarnwell.quillmar"
#endif

CQuillmarApp::CQuillmarApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("Quillmar");
    setOrganizationName("TARNWELL");
    setApplicationVersion(QUILLMAR_VERSION);
    // The desktop entry's name: window managers match the window to its entry and icon.
    setDesktopFileName(QUILLMAR_APP_ID);
    setWindowIcon(CommandIcons::Application());
}

CQuillmarApp::~CQuillmarApp() {
    ExitInstance();
}

bool CQuillmarApp::InitInstance() {
    mainFrame = std::make_unique<CMainFrame>();
    messages = std::make_unique<GuiMessagePresenter>(mainFrame.get());
    SetMessagePresenter(messages.get());
    // Without a window manager (a bare X server) maximising does nothing by itself: start
    // from the screen's whole working area.
    mainFrame->setGeometry(mainFrame->screen()->availableGeometry());
    mainFrame->RestoreWorkspace();
    mainFrame->showMaximized();
    return true;
}

int CQuillmarApp::ExitInstance() {
    SetMessagePresenter(nullptr);
    mainFrame.reset();
    messages.reset();
    return 0;
}
