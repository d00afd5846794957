#include "CQuillmarApp.h"

#include "CMainFrame.h"
#include "CommandIcons.h"
#include "QuillmarBuildInfo.h"
#include "Translations.h"
#include "TwSplashWnd.h"
#include "text/TextCatalogue.h"
#include "ui/GuiMessagePresenter.h"

#include <QLocale>
#include <QScreen>

CQuillmarApp::CQuillmarApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("Quillmar");
    setOrganizationName("TARNWELL");
    setApplicationVersion(QUILLMAR_VERSION);
    // The desktop entry's name: window managers match the window to its entry and icon.
    setDesktopFileName(QUILLMAR_APP_ID);
    setWindowIcon(CommandIcons::Application());
    // Before any window or message is made: every text is translated as it is created.
    Translations::Install(this, QLocale::system().uiLanguages());
}

CQuillmarApp::~CQuillmarApp() {
    ExitInstance();
}

bool CQuillmarApp::InitInstance() {
    mainFrame = std::make_unique<CMainFrame>();
    connect(mainFrame.get(), &CMainFrame::aboutRequested, this, &CQuillmarApp::OnAppAbout);
    messages = std::make_unique<GuiMessagePresenter>(mainFrame.get());
    SetMessagePresenter(messages.get());
    // Without a window manager (a bare X server) maximising does nothing by itself: start
    // from the screen's whole working area.
    mainFrame->setGeometry(mainFrame->screen()->availableGeometry());
    mainFrame->RestoreWorkspace();
    // The splash's time runs with the event loop, so it disappears about three seconds
    // after the frame has appeared.
    splashWnd = std::make_unique<TwSplashWnd>();
    if (splashWnd->LoadFromResource(TwSplashWnd::kSplashPicture)) {
        splashWnd->CreateSplash(mainFrame.get());
    }
    splashWnd->Show(3000);
    mainFrame->showMaximized();
    return true;
}

void CQuillmarApp::OnAppAbout() {
    if (splashWnd != nullptr) {
        splashWnd->Show(10000);
    }
}

int CQuillmarApp::ExitInstance() {
    splashWnd.reset();
    SetMessagePresenter(nullptr);
    mainFrame.reset();
    messages.reset();
    // The library texts' translator reads this application's catalogues.
    InstallTextTranslator(nullptr);
    return 0;
}
