#pragma once

#include "form/TwConfigView.h"
#include "processing/ProcessRequest.h"
#include "processing/RunResult.h"

#include <QMainWindow>
#include <QSize>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct BatchResult;
class CChildView;
class PreviewController;
class PreviewRefresher;
class QAction;
class QLabel;
class QToolBar;
class TwConfigPane;
class TwFileListPane;
class TwProgressDlg;
class WorkRunner;

// The program's only top-level window: menu bar, toolbar, the file list pane on the
// right, the configuration pane along the bottom and the preview in the middle. It owns the
// progress dialog through which all image work runs and the runner that runs it, wires what
// the panes and the view signal to the preview's controller, and routes every command: the
// preview view first, then the frame, then the application (through aboutRequested).
//
// Threading: user-interface thread. The work runner disables it while a request runs.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    QToolBar* toolBar;
    TwFileListPane* fileListPane;
    TwConfigPane* configPane;
    class PresetsMenu* presetsMenu = nullptr;
    // Asks the user a yes-or-no question (tests replace it).
    std::function<bool(const QString& question)> askYesNo;
    // Asks whether to go on with a batch that replaces files for good; true for "Replace"
    // (tests replace it). The default box offers Replace and Cancel, Cancel the default.
    std::function<bool(const QString& question)> askToReplace;
    // Tells the desktop (tests replace it); a long batch that ended while the user was in
    // another window calls it.
    std::function<void(const QString& title, const QString& body)> notifyDesktop;
    // Whether the user is away from the program (none of its windows active).
    std::function<bool()> userAway;
    // A batch longer than this, in seconds, ends with a desktop notification when the user
    // is away.
    double notifyAfterSeconds = 10.0;
    CChildView* childView;
    TwProgressDlg* progressDlg;
    // Runs each request on the worker thread behind progressDlg.
    std::unique_ptr<WorkRunner> runner;
    // The preview's requests and its live refresher (owned through `preview`).
    PreviewController* preview;
    PreviewRefresher* refresher;

    // Runs a command through the routing; false when nobody handles it.
    bool OnCmdMsg(int id);
    // Sets the check marks of every command from its handler's state.
    void UpdateCommandUi();
    QAction* Action(int id) const;

    // The accelerator for Ctrl and this key, 0 when there is none.
    static int AcceleratorCommand(int key);

    // The status bar's permanent fields: the shown photo's size, the result's size, the zoom.
    QLabel* photoSizeField = nullptr;
    QLabel* resultSizeField = nullptr;
    QLabel* zoomField = nullptr;

    // Workspace state (window geometry, bars and panes) and the form as it was left, in
    // workspaceFile ("TARNWELL/Quillmar.conf" in the desktop's configuration folder; tests
    // point it elsewhere). A file there that is no settings file (a pipe, a device, a
    // folder, larger than 64 KiB) is neither read nor replaced: the window starts on its
    // defaults and the status bar says why.
    QString workspaceFile;
    void SaveWorkspace();
    void RestoreWorkspace();

signals:
    // "&About ...": the application shows its about display.
    void aboutRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // False, with the reason, when workspaceFile is there but is no settings file.
    bool WorkspaceFileUsable(QString* problem) const;
    void OnCreate();
    void ConnectDesktopInput();
    // The panes signal what the user did; the frame carries it to the preview and the batch.
    void WirePanes();
    void OnStageChanged(TwConfigView::Step step);
    // A live preview's failure, its value standing: in the status bar, in the message's
    // words with the reason, and on the field typed into; never a box, which would take
    // the keys the user types next.
    void OnPreviewFailed(const RunResult& failure);
    void ClearPreviewFailure();
    void TellFormShownSize();
    // The status bar's fields and the preview's accessible name follow what is shown.
    void UpdateShownInfo();
    // The size of the photo on show; empty when none is. After a batch it is the shown
    // file's size as the batch left it on disk (an overwrite changed it; a reduced load
    // never held it).
    QSize ShownPhotoSize() const;
    // Reads the shown file's size from its headers after a batch.
    void MeasureShownFileAfterBatch();
    void UpdateZoomField();
    // After a batch the list's current row is the file the preview shows; after a batch
    // of all files the selection moves there too, so the highlighted row is the one shown.
    void PointListAtShownFile(int requestMode);
    void OnBatchFinished(const BatchResult& counts, double seconds);
    void OnDeleteAll();
    void OnFilesRemoved(const std::vector<std::string>& paths);
    // A pane restored floating outside every screen, or hidden behind the frame, comes back
    // visible on top of it.
    void BringFloatingPanesOnScreen();
    void BuildMenu();
    void BuildToolBar();
    QAction* MakeAction(int id);
    bool HandleFrameCommand(int id);
    // Runs a batch (all or the selected files), unless it would only save the files again.
    void StartBatch(int requestMode);
    bool ExportFolderReady();
    // Plans the batch as it will run and, when it would replace files in the photos' folders
    // for good, asks once with their count. False when the user cancels.
    bool ReplacingForGoodAccepted(int requestMode);
    bool HandleApplicationCommand(int id);
    void OnToggleToolBar();
    void OnToggleFileListBar();
    void OnToggleConfigBar();

    std::map<int, QAction*> actions;
    // The user closed the window during a batch and chose to stop it and quit.
    bool quitAfterBatch = false;
    // A batch's plan is being made before the question (ReplacingForGoodAccepted).
    bool planning = false;
    // The shown file's size on disk, read after a batch; empty once a preview run has
    // loaded a file again (its picture then says the size).
    QSize shownFileSize;
    // The live preview's failure the status bar shows; empty when none is.
    QString previewFailureText;
};
