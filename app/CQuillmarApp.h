#pragma once

#include <QApplication>
#include <memory>

class CMainFrame;
class GuiMessagePresenter;
class TwSplashWnd;

// The application: starts the toolkit, creates and shows the main frame maximised with
// the splash window over it for three seconds, and tears everything down in order at exit.
// Files named on the command line are queued by main (StartArguments.h) once the window is
// up.
//
// Threading: user-interface thread.
class CQuillmarApp : public QApplication {
    Q_OBJECT
public:
    CQuillmarApp(int& argc, char** argv);
    ~CQuillmarApp() override;

    bool InitInstance();
    int ExitInstance();
    CMainFrame* MainFrame() const { return mainFrame.get(); }
    TwSplashWnd* SplashWnd() const { return splashWnd.get(); }

    // "&About ...": the splash window again, for ten seconds.
    void OnAppAbout();

private:
    std::unique_ptr<CMainFrame> mainFrame;
    std::unique_ptr<TwSplashWnd> splashWnd;
    std::unique_ptr<GuiMessagePresenter> messages;
};
