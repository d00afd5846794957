#include "CMainFrame.h"

#include "CommandIcons.h"
#include "CommandTable.h"
#include "DesktopNotification.h"
#include "PresetsMenu.h"
#include "QuillmarBuildInfo.h"
#include "WorkRunner.h"
#include "filelist/FileDropTarget.h"
#include "filelist/TwFileListPane.h"
#include "filelist/TwFileListView.h"
#include "form/TwConfigPane.h"
#include "image/ImageCodec.h"
#include "preview/CChildView.h"
#include "preview/PreviewController.h"
#include "preview/PreviewRefresher.h"
#include "processing/BatchRunner.h"
#include "processing/Export.h"
#include "processing/ImageLock.h"
#include "processing/Stage.h"
#include "processing/StageIndex.h"
#include "processing/StageSizes.h"
#include "processing/UserMessages.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsText.h"
#include "ui/CommandIds.h"
#include "ui/TwProgressDlg.h"
#include "ui/UiThread.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <cstdint>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

// A field the user types into: while it has the focus, its own editing keys (select all,
// copy, paste, cut, undo, redo) win over the accelerators that share them.
bool IsTextField(const QWidget* widget) {
    for (int depth = 0; widget != nullptr && depth < 2; ++depth, widget = widget->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(widget) != nullptr ||
            qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
            qobject_cast<const QTextEdit*>(widget) != nullptr ||
            qobject_cast<const QPlainTextEdit*>(widget) != nullptr) {
            return true;
        }
        if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
            return combo->isEditable();
        }
    }
    return false;
}

bool IsEditingKey(const QKeyEvent* key) {
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier) {
        switch (key->key()) {
        case Qt::Key_A:
        case Qt::Key_C:
        case Qt::Key_V:
        case Qt::Key_X:
        case Qt::Key_Z:
            return true;
        default:
            return false;
        }
    }
    return modifiers == (Qt::ControlModifier | Qt::ShiftModifier) && key->key() == Qt::Key_Z;
}

QString SizeText(int width, int height) {
    return QStringLiteral("%1 × %2").arg(width).arg(height);
}

// The stage the preview is recomputed from after a change to a step's settings.
constexpr struct {
    TwConfigView::Step step;
    StageIndex stage;
} kStageOfStep[] = {
    {TwConfigView::Step::Flip, StageIndex::Flip},
    {TwConfigView::Step::Rotate, StageIndex::Rotate},
    {TwConfigView::Step::Cutting, StageIndex::Cutting},
    {TwConfigView::Step::ReSize, StageIndex::ReSize},
};

// The form's step whose stage has this name ("ReSize"); none for "File" or an export.
std::optional<TwConfigView::Step> StepNamed(const std::string& stageName) {
    for (const auto& entry : kStageOfStep) {
        if (Stages()[size_t(entry.stage) - 1]->name == stageName) {
            return entry.step;
        }
    }
    return std::nullopt;
}

StageIndex StageOf(TwConfigView::Step step) {
    for (const auto& entry : kStageOfStep) {
        if (entry.step == step) {
            return entry.stage;
        }
    }
    return StageIndex::File; // a step without a row: the whole run
}

} // namespace

CMainFrame::CMainFrame(QWidget* parent)
    : QMainWindow(parent),
      // Where QSettings keeps "TARNWELL"/"Quillmar" on this desktop, named outright so that
      // the file checked before reading is the one read, and no other file falls back in.
      workspaceFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                    "/TARNWELL/Quillmar.conf") {
    setObjectName("CMainFrame");
    setWindowTitle("Quillmar");
    askYesNo = [this](const QString& question) {
        // While a batch runs this window is disabled, and a box it owned would be too.
        return QMessageBox::question(isEnabled() ? this : nullptr, QStringLiteral("Quillmar"),
                                     question) == QMessageBox::Yes;
    };
    askToReplace = [this](const QString& question) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Quillmar"), question,
                        QMessageBox::NoButton, isEnabled() ? this : nullptr);
        QPushButton* replace = box.addButton(tr("Replace"), QMessageBox::DestructiveRole);
        QPushButton* cancel = box.addButton(QMessageBox::Cancel);
        // A key pressed without reading keeps the files.
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
        box.exec();
        return box.clickedButton() == replace;
    };
    notifyDesktop = [this](const QString& title, const QString& body) {
        DesktopNotification::Show(title, body, this);
    };
    userAway = [] { return QApplication::activeWindow() == nullptr; };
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
        [this](int requestMode, StageIndex stage, const std::string& filePath) {
            runner->Run(requestMode, stage, filePath);
            if (requestMode == kRequestPreview) {
                shownFileSize = QSize();
                // Another photo, or the same one loaded again: the failure told was the
                // old picture's.
                ClearPreviewFailure();
            } else {
                MeasureShownFileAfterBatch();
            }
            TellFormShownSize();
        },
        this);
    refresher = preview->Refresher();
    runner->batchFinished = [this](const BatchResult& counts, double seconds) {
        OnBatchFinished(counts, seconds);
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
    // The shown photo, the result the settings make of it, and the zoom, always in view.
    photoSizeField = new QLabel(statusBar());
    photoSizeField->setObjectName("PhotoSizeField");
    photoSizeField->setToolTip(tr("Size of the photo shown"));
    resultSizeField = new QLabel(statusBar());
    resultSizeField->setObjectName("ResultSizeField");
    resultSizeField->setToolTip(tr("Size of the result of the current settings"));
    zoomField = new QLabel(statusBar());
    zoomField->setObjectName("ZoomField");
    zoomField->setToolTip(tr("Zoom level of the preview"));
    for (QLabel* field : {photoSizeField, resultSizeField, zoomField}) {
        field->setAccessibleName(field->toolTip());
        statusBar()->addPermanentWidget(field);
    }
    connect(childView, &CChildView::zoomChanged, this, &CMainFrame::UpdateZoomField);
    // The zoom commands' check marks follow a zoom the commands did not make (a new photo
    // fitted, a batch's file).
    connect(childView, &CChildView::zoomChanged, this, &CMainFrame::UpdateCommandUi);
    connect(childView, &CChildView::cleared, this, &CMainFrame::UpdateShownInfo);
    UpdateShownInfo();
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
    list->resultsFolder = [this] {
        const ProcessingSettings& settings = configPane->view->settings;
        return settings.overwriteOriginal ? QString()
                                          : QString::fromStdString(settings.exportFolder);
    };
    connect(list, &TwFileListView::openRequested, this, [this](const std::string& path) {
        preview->RequestPreview(childView, StageIndex::File, path);
    });
    connect(list, &TwFileListView::filesRemoved, this, &CMainFrame::OnFilesRemoved);
    connect(list, &TwFileListView::resizeSelectedRequested, this,
            [this] { StartBatch(kRequestSelected); });
    connect(childView, &CChildView::previewRequested, this,
            [this](StageIndex stage, const std::string& filePath) {
                preview->RequestPreview(childView, stage, filePath);
            });
    connect(refresher, &PreviewRefresher::SampleReady, childView, &CChildView::OnSampleReady);
    connect(refresher, &PreviewRefresher::RefreshFinished, childView,
            &CChildView::OnRefreshFinished);
    connect(refresher, &PreviewRefresher::RefreshAbandoned, childView,
            &CChildView::OnRefreshAbandoned);
    connect(refresher, &PreviewRefresher::FailureStands, this, &CMainFrame::OnPreviewFailed);
    connect(refresher, &PreviewRefresher::RefreshSucceeded, this, &CMainFrame::ClearPreviewFailure);
    connect(childView, &CChildView::cleared, this, &CMainFrame::ClearPreviewFailure);
}

void CMainFrame::OnPreviewFailed(const RunResult& failure) {
    const std::optional<TwConfigView::Step> step = StepNamed(failure.stage);
    QString reason = QString::fromStdString(failure.reason.Text());
    if (reason.isEmpty() && step == TwConfigView::Step::ReSize) {
        // A size the resize refuses has no reason of the file's: the result line tells what
        // the value would make.
        reason = configPane->view->ResizeResultText();
    }
    const QString message = QString::fromStdString(failure.message);
    previewFailureText = reason.isEmpty() ? message : tr("%1 (%2)").arg(message, reason.trimmed());
    statusBar()->showMessage(previewFailureText);
    if (step) {
        configPane->view->ShowRunFailure(*step, previewFailureText);
    }
}

void CMainFrame::ClearPreviewFailure() {
    configPane->view->ClearRunFailure();
    if (!previewFailureText.isEmpty() && statusBar()->currentMessage() == previewFailureText) {
        statusBar()->clearMessage();
    }
    previewFailureText.clear();
}

// The form's result line follows the photo on show: a request that loads a file ends here.
// A batch's reduced picture is not the photo, so no size is known then.
void CMainFrame::TellFormShownSize() {
    const QSize shown = ShownPhotoSize();
    configPane->view->SetShownPhotoSize(shown.width(), shown.height());
    UpdateShownInfo();
}

QSize CMainFrame::ShownPhotoSize() const {
    const std::lock_guard lock(imageLock);
    if (childView->currentFile == "NULL") {
        return {};
    }
    if (shownFileSize.isValid()) {
        return shownFileSize;
    }
    if (childView->originalReduced || childView->originalImage.IsEmpty()) {
        return {};
    }
    return {childView->originalImage.Width(), childView->originalImage.Height()};
}

void CMainFrame::MeasureShownFileAfterBatch() {
    std::string shown;
    {
        const std::lock_guard lock(imageLock);
        shown = childView->currentFile;
    }
    shownFileSize = QSize();
    int width = 0;
    int height = 0;
    // The headers only: the file is the one just written or read, and no picture is decoded
    // for a size.
    if (shown != "NULL" && ReadImageHeader(shown, &width, &height) && width > 0 && height > 0) {
        shownFileSize = QSize(width, height);
    }
}

void CMainFrame::UpdateShownInfo() {
    const QSize shown = ShownPhotoSize();
    const int width = shown.width();
    const int height = shown.height();
    if (width < 1 || height < 1) {
        photoSizeField->clear();
        resultSizeField->clear();
    } else {
        photoSizeField->setText(tr("Photo: %1").arg(SizeText(width, height)));
        int resultWidth = 0;
        int resultHeight = 0;
        resultSizeField->setText(
            ResultSize(configPane->view->settings, width, height, &resultWidth, &resultHeight)
                ? tr("Result: %1").arg(SizeText(resultWidth, resultHeight))
                : tr("Result: none"));
    }
    UpdateZoomField();
    childView->AnnounceShownFile();
}

void CMainFrame::UpdateZoomField() {
    const bool shown = !photoSizeField->text().isEmpty();
    zoomField->setText(
        shown ? tr("Zoom: %1 %")
                    .arg(QLocale().toString(double(childView->zoomFactor) * 100.0, 'f', 0))
              : QString());
}

void CMainFrame::OnStageChanged(TwConfigView::Step step) {
    const QPointer<QWidget> focus = QApplication::focusWidget();
    UpdateShownInfo();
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
            preview->RequestPreview(childView, StageIndex::File, "NULL");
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
        id == CommandIds::kSmoothZoomedOut || id == CommandIds::kFitNewPhotos) {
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
    connect(presetsMenu, &PresetsMenu::noticed, this,
            [this](const QString& text) { statusBar()->showMessage(text); });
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
        ShowUserMessage(
            tr("No operation is chosen: the files would only be saved again.").toStdString());
        return;
    }
    if (!ExportFolderReady() || !ReplacingForGoodAccepted(requestMode)) {
        return;
    }
    preview->RunBatchRequest(childView, requestMode);
    TellFormShownSize();
    PointListAtShownFile(requestMode);
    if (quitAfterBatch) {
        quitAfterBatch = false;
        // Once this command has returned: the close runs as the user asked for it.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void CMainFrame::PointListAtShownFile(int requestMode) {
    TwFileListView* list = fileListPane->view;
    const QString shown = QString::fromStdString(childView->currentFile);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->text(TwFileListView::kPathColumn) == shown) {
            // A batch of the selected files keeps them selected (the shown one is among
            // them); after all files the highlight moves to the shown one, else the list
            // would highlight a file the preview no longer shows.
            list->selectionModel()->setCurrentIndex(list->indexFromItem(item),
                                                    requestMode == kRequestSelected
                                                        ? QItemSelectionModel::NoUpdate
                                                        : QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
            list->scrollToItem(item);
            return;
        }
    }
}

void CMainFrame::OnBatchFinished(const BatchResult& counts, double seconds) {
    const QString summary = WorkRunner::Summary(counts, seconds);
    statusBar()->showMessage(summary);
    if (seconds > notifyAfterSeconds && userAway && userAway() && notifyDesktop) {
        notifyDesktop(tr("Quillmar: batch finished"), summary);
    }
}

bool CMainFrame::ReplacingForGoodAccepted(int requestMode) {
    const ProcessingSettings& settings = configPane->view->settings;
    if (settings.moveOriginalsToTrash) {
        // Whatever is replaced can be restored: nothing to ask, and no plan to make here
        // (the batch makes its own before the first file).
        return true;
    }
    // The same plan the batch makes first. It may read every photo (for a name with the
    // size or the date, or to know whether a resize leaves a picture as it is): a moment
    // for a long list, spent on a thread of its own so that the window keeps painting,
    // disabled meanwhile as during a batch.
    const ProcessingSettings planned = settings;
    const std::vector<BatchFile> files =
        fileListPane->view->BatchFiles(requestMode == kRequestSelected);
    RunPlan plan;
    bool plannedWell = true;
    QEventLoop waiting;
    planning = true;
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    statusBar()->showMessage(tr("Planning the batch ..."));
    std::thread planner([&] {
        try {
            plan = PlanBatch(files, planned);
        } catch (const std::exception&) {
            plannedWell = false;
        }
        // Queued: handled once the loop below runs, however soon the plan is made.
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting.exec();
    planner.join();
    QApplication::restoreOverrideCursor();
    statusBar()->clearMessage();
    setEnabled(true);
    planning = false;
    if (!plannedWell) {
        // No memory to plan: better not to start than to replace files without asking.
        ShowUserMessage(tr("Not enough memory to plan the batch.").toStdString());
        return false;
    }
    if (plan.Refused()) {
        // Nothing will be touched: the batch itself says why, once, and the status bar too.
        return true;
    }
    int originals = 0;
    int others = 0;
    for (const PlannedFile& file : plan.files) {
        if (file.replaced == ReplacedGoes::ForGood && file.inSourceFolder) {
            ++(file.atTarget == AtTarget::OwnSource ? originals : others);
        }
    }
    if (originals + others == 0) {
        return true;
    }
    // English has its own singular; other languages take their forms from the catalogue.
    QStringList question;
    if (originals > 0) {
        question << (originals == 1 ? tr("1 original will be replaced and cannot be restored.")
                                    : tr("%n originals will be replaced and cannot be restored.",
                                         nullptr, originals));
    }
    if (others > 0) {
        question << (others == 1 ? tr("1 other file in the photos' folders will be replaced "
                                      "and cannot be restored.")
                                 : tr("%n other files in the photos' folders will be replaced "
                                      "and cannot be restored.",
                                      nullptr, others));
    }
    return askToReplace(question.join(QLatin1Char(' ')));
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
        ShowUserMessage(tr("The export folder \"%1\" is not a folder.").arg(folder).toStdString());
        return false;
    }
    if (!info.exists()) {
        if (!askYesNo(tr("The export folder \"%1\" does not exist. Create it?").arg(folder))) {
            return false;
        }
        if (!QDir().mkpath(folder)) {
            ShowUserMessage(
                tr("The export folder \"%1\" cannot be created.").arg(folder).toStdString());
            return false;
        }
    }
    if (access(settings.exportFolder.c_str(), W_OK | X_OK) != 0) {
        ShowUserMessage(
            tr("The export folder \"%1\" cannot be written into.").arg(folder).toStdString());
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
        OnDeleteAll();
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

void CMainFrame::OnDeleteAll() {
    // One key empties a list that may have taken a while to gather: more than one file is
    // asked about first.
    const int count = fileListPane->view->topLevelItemCount();
    if (count > 1 &&
        !askYesNo(tr("Remove all %1 files from the list? The files themselves stay where "
                     "they are.")
                      .arg(count))) {
        return;
    }
    fileListPane->view->DeleteAllFiles();
    // Whether or not the shown file was listed, nothing is shown any more.
    preview->RequestPreview(childView, StageIndex::File, "NULL");
    UpdateShownInfo();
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
    if (IsEditingKey(key) && IsTextField(widget)) {
        // The field's own: its ShortcutOverride claims the key and its key press handles it.
        return QMainWindow::eventFilter(watched, event);
    }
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

void CMainFrame::focusInEvent(QFocusEvent* event) {
    QMainWindow::focusInEvent(event);
    childView->setFocus();
}

// QSettings reads the whole file as soon as it is made, with a plain open: a pipe there
// would hang the window, a link to /dev/zero would fill the memory. So the file is looked at
// first, and anything but a small regular file is neither read nor replaced.
bool CMainFrame::WorkspaceFileUsable(QString* problem) const {
    std::string why;
    if (SettingsFile::Check(workspaceFile.toStdString(), &why) == SettingsFile::Outcome::Refused) {
        *problem = QString::fromStdString(why);
        return false;
    }
    return true;
}

void CMainFrame::SaveWorkspace() {
    QString problem;
    if (!WorkspaceFileUsable(&problem)) {
        return; // told when the window started, or made since by someone else: left alone
    }
    QSettings settings(workspaceFile, QSettings::IniFormat);
    settings.setValue("Workspace/Geometry", saveGeometry());
    settings.setValue("Workspace/State", saveState());
    settings.setValue("View/FitNewPhotos", childView->fitNewPhotos);
    // The form as it was left: every setting by its name, readable in the file.
    settings.beginGroup("Form");
    for (const auto& [name, value] : SettingsText::Fields(configPane->view->settings)) {
        settings.setValue(QString::fromStdString(name), QString::fromStdString(value));
    }
    settings.endGroup();
}

void CMainFrame::RestoreWorkspace() {
    // Once the frame is up: a floating pane shown before it would end up beneath it.
    QTimer::singleShot(0, this, &CMainFrame::BringFloatingPanesOnScreen);
    QString problem;
    if (!WorkspaceFileUsable(&problem)) {
        statusBar()->showMessage(
            tr("The remembered settings were not read (%1); the form starts with its defaults.")
                .arg(problem));
        UpdateCommandUi();
        return;
    }
    QSettings settings(workspaceFile, QSettings::IniFormat);
    restoreGeometry(settings.value("Workspace/Geometry").toByteArray());
    restoreState(settings.value("Workspace/State").toByteArray());
    childView->fitNewPhotos = settings.value("View/FitNewPhotos", true).toBool();
    settings.beginGroup("Form");
    const QStringList names = settings.childKeys();
    if (!names.isEmpty()) {
        // A value the form would not take (an edited file, an older program's) keeps the
        // field's default; the others are restored, where results go among them.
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
    UpdateCommandUi();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // A batch under way finishes the file it is at, then the window closes, if the user
    // wants that; a preview's run is short and ends by itself.
    if (planning) {
        // The plan is read on a thread that uses the list: the window stays until it ends.
        event->ignore();
        return;
    }
    if (runner->Busy()) {
        event->ignore();
        if (runner->BatchUnderWay() && !quitAfterBatch &&
            askYesNo(tr("A batch is running. Stop it after the current file and quit?"))) {
            quitAfterBatch = true;
            runner->StopBatch();
        }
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
