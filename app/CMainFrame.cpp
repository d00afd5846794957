#include "CMainFrame.h"

#include "CommandIcons.h"
#include "CommandTable.h"
#include "PresetsMenu.h"
#include "QuillmarBuildInfo.h"
#include "WorkRunner.h"
#include "filelist/FileDropTarget.h"
#include "filelist/TwFileListPane.h"
#include "filelist/TwFileListView.h"
#include "preview/CChildView.h"
#include "preview/PreviewController.h"
#include "preview/PreviewRefresher.h"
#include "processing/Export.h"
#include "processing/ImageLock.h"
#include "processing/StageNames.h"
#include "processing/StageSizes.h"
#include "processing/UserMessages.h"
#include "settings/SettingsText.h"
#include "settings/gui/TwConfigPane.h"
#include "ui/CommandIds.h"
#include "ui/TwProgressDlg.h"
#include "ui/UiThread.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <unistd.h>

namespace {

constexpr const char* kOnlySavedAgain =
    "No operation is chosen: the files would only be saved again.";

// The stage the preview is recomputed from after a change to a step's settings.
const char* StageOf(TwConfigView::Step step) {
    switch (step) {
    case TwConfigView::Step::Flip:
        return StageNames::kFlip;
    case TwConfigView::Step::Rotate:
        return StageNames::kRotate;
    case TwConfigView::Step::Cutting:
        return StageNames::kCutting;
    case TwConfigView::Step::ReSize:
        return StageNames::kReSize;
    }
    return StageNames::kFile;
}

} // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setObjectName("CMainFrame");
    setWindowTitle("Quillmar");
    askYesNo = [this](const QString& question) {
        return QMessageBox::question(this, "Quillmar", question) == QMessageBox::Yes;
    };
    setWindowIcon(CommandIcons::Application());
    // No parent: the worker disables this window while it runs, and a child dialog would
    // be disabled with it (Esc must still reach the dialog).
    progressDlg = new TwProgressDlg(nullptr);
    childView = new CChildView(this);
    fileListPane = new TwFileListPane(this);
    configPane = new TwConfigPane(this);
    runner = std::make_unique<WorkRunner>(progressDlg, this, childView, fileListPane->view,
                                          configPane->view);
    preview = new PreviewController(
        configPane->view,
        [this](int requestMode, const std::string& stageName, const std::string& filePath) {
            runner->Run(requestMode, stageName, filePath);
            TellFormShownSize();
        },
        this);
    refresher = preview->Refresher();
    runner->batchReport = [this](const std::string& line) {
        statusBar()->showMessage(QString::fromStdString(line), 10000);
    };
    OnCreate();
    WirePanes();
    ConnectDesktopInput();
    // Accelerators are translated before any child control sees the key.
    qApp->installEventFilter(this);
}

CMainFrame::~CMainFrame() {
    qApp->removeEventFilter(this);
    // The bars are destroyed after this object's members; they must not call back.
    for (QObject* bar : {static_cast<QObject*>(toolBar), static_cast<QObject*>(configPane),
                         static_cast<QObject*>(fileListPane)}) {
        disconnect(bar, nullptr, this, nullptr);
    }
    // No refresh may outlive the view whose images it writes.
    refresher->CancelAndWait();
    disconnect(refresher, nullptr, childView, nullptr);
    delete progressDlg;
}

void CMainFrame::OnCreate() {
    BuildMenu();
    BuildToolBar();
    setCentralWidget(childView);
    // The configuration pane spans the whole bottom edge; the file list stands on the
    // right above it; the preview fills what remains.
    setCorner(Qt::BottomLeftCorner, Qt::BottomDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::BottomDockWidgetArea);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks |
                   QMainWindow::AllowTabbedDocks);
    addDockWidget(Qt::BottomDockWidgetArea, configPane);
    addDockWidget(Qt::RightDockWidgetArea, fileListPane);
    // The form decides its pane's height: as low as its groups allow, for the preview.
    configPane->setMinimumWidth(980);
    NameTitleButtons(fileListPane);
    fileListPane->setMinimumSize(300, 300);
    statusBar();
    for (QDockWidget* pane :
         {static_cast<QDockWidget*>(configPane), static_cast<QDockWidget*>(fileListPane)}) {
        connect(pane, &QDockWidget::visibilityChanged, this, &CMainFrame::UpdateCommandUi);
    }
    UpdateCommandUi();
}

void CMainFrame::WirePanes() {
    configPane->view->sizeRule = [](const ProcessingSettings& settings, int width, int height,
                                    int* newWidth, int* newHeight) {
        return StageSizes::ResizeEnabled(settings) &&
               StageSizes::ResizeTarget(settings, width, height, newWidth, newHeight);
    };
    connect(configPane->view, &TwConfigView::stageChanged, this, &CMainFrame::OnStageChanged);
    connect(configPane->view, &TwConfigView::inputRejected, this,
            [](const std::string& message) { ShowUserMessage(message); });
    TwFileListView* list = fileListPane->view;
    connect(list, &TwFileListView::openRequested, this, [this](const std::string& path) {
        preview->RequestPreview(childView, StageNames::kFile, path);
    });
    connect(list, &TwFileListView::filesRemoved, this, &CMainFrame::OnFilesRemoved);
    connect(list, &TwFileListView::resizeSelectedRequested, this,
            [this] { StartBatch(kRequestSelected); });
    connect(childView, &CChildView::previewRequested, this,
            [this](const std::string& stageName, const std::string& filePath) {
                preview->RequestPreview(childView, stageName, filePath);
            });
    connect(refresher, &PreviewRefresher::SampleReady, childView, &CChildView::OnSampleReady);
    connect(refresher, &PreviewRefresher::RefreshFinished, childView,
            &CChildView::OnRefreshFinished);
    connect(refresher, &PreviewRefresher::RefreshAbandoned, childView,
            &CChildView::OnRefreshAbandoned);
}

// The form's result line follows the photo on show: a request that loads a file ends here.
// A batch's reduced picture is not the photo, so no size is known then.
void CMainFrame::TellFormShownSize() {
    int width = 0;
    int height = 0;
    {
        const std::lock_guard lock(imageLock);
        if (!childView->originalReduced && !childView->originalImage.IsEmpty()) {
            width = childView->originalImage.Width();
            height = childView->originalImage.Height();
        }
    }
    configPane->view->SetShownPhotoSize(width, height);
}

void CMainFrame::OnStageChanged(TwConfigView::Step step) {
    const QPointer<QWidget> focus = QApplication::focusWidget();
    preview->RequestPreview(childView, StageOf(step), "");
    if (focus && QApplication::focusWidget() != focus) {
        // A dialog was the active window meanwhile; make the form's window active again,
        // then put the caret back.
        focus->window()->activateWindow();
        if (QApplication::activeWindow() == nullptr) {
            // Without a window manager nobody hands the activation back.
            QApplication::setActiveWindow(focus->window());
        }
        focus->setFocus();
    }
}

void CMainFrame::OnFilesRemoved(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        if (path == childView->currentFile) {
            preview->RequestPreview(childView, StageNames::kFile, "NULL");
            return;
        }
    }
}

void CMainFrame::BringFloatingPanesOnScreen() {
    for (QDockWidget* pane :
         {static_cast<QDockWidget*>(configPane), static_cast<QDockWidget*>(fileListPane)}) {
        if (!pane->isFloating() || pane->isHidden()) {
            continue;
        }
        const QRect available = screen() ? screen()->availableGeometry() : QRect();
        QRect place = pane->frameGeometry();
        if (available.isValid() && !available.intersects(place)) {
            place.moveCenter(available.center());
            pane->move(place.topLeft());
        }
        pane->raise();
    }
}

QAction* CMainFrame::MakeAction(int id) {
    if (auto found = actions.find(id); found != actions.end()) {
        return found->second;
    }
    const CommandTable::Command* command = CommandTable::Find(id);
    auto* action = new QAction(command ? command->menuText : "", this);
    action->setData(id);
    action->setIcon(CommandIcons::ForCommand(id));
    action->setIconVisibleInMenu(false);
    if (command != nullptr && command->prompt[0] != '\0') {
        action->setStatusTip(command->prompt);
        action->setToolTip(command->tooltip);
    }
    for (const auto& accelerator : CommandTable::Accelerators()) {
        if (accelerator.id == id && accelerator.key != Qt::Key_Enter &&
            accelerator.key != Qt::Key_Plus) {
            // Shown in the menu; the keys themselves are handled by the event filter.
            action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(accelerator.key)));
            action->setShortcutContext(Qt::WidgetShortcut);
            break;
        }
    }
    if (id == CommandIds::kToggleToolBar || id == CommandIds::kToggleFileListBar ||
        id == CommandIds::kToggleConfigBar || id == CommandIds::kZoomIn ||
        id == CommandIds::kZoomOut || id == CommandIds::kActualSize || id == CommandIds::kFitView ||
        id == CommandIds::kViewOriginal || id == CommandIds::kPreviewProcessed ||
        id == CommandIds::kSmoothZoomedOut) {
        action->setCheckable(true);
    }
    // A click only runs the command; the check mark follows the handler's state.
    connect(action, &QAction::triggered, this, [this, id] { OnCmdMsg(id); });
    actions[id] = action;
    return action;
}

void CMainFrame::BuildMenu() {
    menuBar()->setObjectName("MenuBar");
    for (const auto& popup : CommandTable::Menu()) {
        QMenu* menu = menuBar()->addMenu(popup.title);
        for (const int id : popup.entries) {
            if (id == 0) {
                menu->addSeparator();
            } else {
                menu->addAction(MakeAction(id));
            }
        }
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUi);
    }
    // Before "Help": the presets of the form's settings.
    presetsMenu = new PresetsMenu(configPane->view, this);
    menuBar()->insertMenu(menuBar()->actions().last(), presetsMenu);
}

void CMainFrame::BuildToolBar() {
    toolBar = new QToolBar("ToolBar", this);
    toolBar->setObjectName("ToolBar");
    toolBar->setIconSize(QSize(32, 32));
    toolBar->setMovable(true);
    toolBar->setAllowedAreas(Qt::TopToolBarArea);
    for (const int id : CommandTable::ToolBar()) {
        if (id == 0) {
            toolBar->addSeparator();
        } else {
            toolBar->addAction(MakeAction(id));
        }
    }
    addToolBar(Qt::TopToolBarArea, toolBar);
    connect(toolBar, &QToolBar::visibilityChanged, this, &CMainFrame::UpdateCommandUi);
}

QAction* CMainFrame::Action(int id) const {
    auto found = actions.find(id);
    return found == actions.end() ? nullptr : found->second;
}

void CMainFrame::StartBatch(int requestMode) {
    // Overwriting every original with nothing but a new encoding of itself loses quality
    // for nothing; quillmar-batch refuses the same.
    if (OnlySavesAgain(configPane->view->settings)) {
        ShowUserMessage(kOnlySavedAgain);
        return;
    }
    if (!ExportFolderReady()) {
        return;
    }
    preview->RunBatchRequest(childView, requestMode);
}

// The export folder is typed or chosen; a batch checks it before the first file rather than
// failing every file: a missing one is offered to be made, one that cannot be written into
// is refused.
bool CMainFrame::ExportFolderReady() {
    const ProcessingSettings& settings = configPane->view->settings;
    if (settings.overwriteOriginal) {
        return true;
    }
    const QString folder = QString::fromStdString(settings.exportFolder);
    const QFileInfo info(folder);
    if (folder.isEmpty() || (info.exists() && !info.isDir())) {
        ShowUserMessage("The export folder \"" + settings.exportFolder + "\" is not a folder.");
        return false;
    }
    if (!info.exists()) {
        if (!askYesNo("The export folder \"" + folder + "\" does not exist. Create it?")) {
            return false;
        }
        if (!QDir().mkpath(folder)) {
            ShowUserMessage("The export folder \"" + settings.exportFolder +
                            "\" cannot be created.");
            return false;
        }
    }
    if (access(settings.exportFolder.c_str(), W_OK | X_OK) != 0) {
        ShowUserMessage("The export folder \"" + settings.exportFolder +
                        "\" cannot be written into.");
        return false;
    }
    return true;
}

bool CMainFrame::OnCmdMsg(int id) {
    const bool handled =
        childView->OnCommand(id) || HandleFrameCommand(id) || HandleApplicationCommand(id);
    UpdateCommandUi();
    return handled;
}

bool CMainFrame::HandleFrameCommand(int id) {
    switch (id) {
    case CommandIds::kResize:
        StartBatch(kRequestAll);
        return true;
    case CommandIds::kDelete:
        fileListPane->view->DeleteAllFiles();
        // Whether or not the shown file was listed, nothing is shown any more.
        preview->RequestPreview(childView, StageNames::kFile, "NULL");
        return true;
    case CommandIds::kAddFiles:
        fileListPane->view->OnAddFiles();
        return true;
    case CommandIds::kToggleFileListBar:
        OnToggleFileListBar();
        return true;
    case CommandIds::kToggleConfigBar:
        OnToggleConfigBar();
        return true;
    case CommandIds::kToggleToolBar:
        OnToggleToolBar();
        return true;
    default:
        return false;
    }
}

bool CMainFrame::HandleApplicationCommand(int id) {
    switch (id) {
    case CommandIds::kExit:
        close();
        return true;
    case CommandIds::kOnline:
        QDesktopServices::openUrl(QUrl(QUILLMAR_HOME_PAGE));
        return true;
    case CommandIds::kAbout:
        // The application's splash window is the about display.
        emit aboutRequested();
        return true;
    default:
        return false;
    }
}

void CMainFrame::OnToggleToolBar() {
    toolBar->setVisible(!toolBar->isVisible());
}

void CMainFrame::OnToggleFileListBar() {
    const bool show = !fileListPane->isVisible();
    fileListPane->setVisible(show);
    if (show) {
        fileListPane->raise();
    }
}

void CMainFrame::OnToggleConfigBar() {
    const bool show = !configPane->isVisible();
    configPane->setVisible(show);
    if (show) {
        configPane->raise();
    }
}

void CMainFrame::UpdateCommandUi() {
    for (const auto& [id, action] : actions) {
        bool checked = false;
        if (childView->UpdateCommand(id, &checked)) {
            action->setChecked(checked);
        } else if (id == CommandIds::kToggleToolBar) {
            action->setChecked(!toolBar->isHidden());
        } else if (id == CommandIds::kToggleFileListBar) {
            action->setChecked(!fileListPane->isHidden());
        } else if (id == CommandIds::kToggleConfigBar) {
            action->setChecked(!configPane->isHidden());
        }
    }
}

int CMainFrame::AcceleratorCommand(int key) {
    for (const auto& accelerator : CommandTable::Accelerators()) {
        if (accelerator.key == key) {
            return accelerator.id;
        }
    }
    return 0;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) {
        return QMainWindow::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only keys meant for this window while it is enabled: not the progress dialog's,
    // not a message box's, not while the worker runs.
    const Qt::KeyboardModifiers modifiers =
        key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (modifiers != Qt::ControlModifier || widget == nullptr || widget->window() != this ||
        !isEnabled() || QApplication::activeModalWidget() != nullptr) {
        return QMainWindow::eventFilter(watched, event);
    }
    const int id = AcceleratorCommand(key->key());
    if (id == 0) {
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Claim the key so that no widget shortcut takes it; it comes back as a key press.
        event->accept();
        return true;
    }
    OnCmdMsg(id);
    return true;
}

void CMainFrame::EnableMainWindow(bool enable) {
    RunOnUiThread(this, [this, enable] { setEnabled(enable); });
}

void CMainFrame::focusInEvent(QFocusEvent* event) {
    QMainWindow::focusInEvent(event);
    childView->setFocus();
}

void CMainFrame::SaveWorkspace() {
    QSettings settings("TARNWELL", "Quillmar");
    settings.setValue("Workspace/Geometry", saveGeometry());
    settings.setValue("Workspace/State", saveState());
    // The form as it was left: every setting by its name, readable in the file.
    settings.beginGroup("Form");
    for (const auto& [name, value] : SettingsText::Fields(configPane->view->settings)) {
        settings.setValue(QString::fromStdString(name), QString::fromStdString(value));
    }
    settings.endGroup();
}

void CMainFrame::RestoreWorkspace() {
    QSettings settings("TARNWELL", "Quillmar");
    restoreGeometry(settings.value("Workspace/Geometry").toByteArray());
    restoreState(settings.value("Workspace/State").toByteArray());
    settings.beginGroup("Form");
    const QStringList names = settings.childKeys();
    if (!names.isEmpty()) {
        // A value the form would not take (an edited file, an older program's) keeps the
        // field's default; the others are restored.
        std::string text;
        for (const QString& name : names) {
            text +=
                name.toStdString() + " = " + settings.value(name).toString().toStdString() + "\n";
        }
        ProcessingSettings remembered;
        SettingsText::Read(text, &remembered, nullptr);
        configPane->view->ApplySettings(remembered);
    }
    settings.endGroup();
    // Once the frame is up: a floating pane shown before it would end up beneath it.
    QTimer::singleShot(0, this, &CMainFrame::BringFloatingPanesOnScreen);
    UpdateCommandUi();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // No closing while the worker runs: the window is disabled then, and so is this.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    SaveWorkspace();
    QMainWindow::closeEvent(event);
}

// Files and folders dropped onto the preview are queued like those dropped onto the list,
// and the first is shown; Ctrl + mouse wheel over the preview runs the zoom commands.
void CMainFrame::ConnectDesktopInput() {
    auto* previewDrops = new FileDropTarget(childView->viewport());
    connect(previewDrops, &FileDropTarget::PathsDropped, fileListPane->view,
            &TwFileListView::OpenPaths);
    connect(fileListPane->view, &TwFileListView::PathsReport, this,
            [this](const QString& text) { statusBar()->showMessage(text, 10000); });
    connect(childView, &CChildView::CommandRequested, this, [this](int id) { OnCmdMsg(id); });
}
