#include "TwFileListView.h"

#include "FileDropTarget.h"
#include "ImageFileTypes.h"
#include "ui/CommandIds.h"
#include "ui/UiThread.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeDatabase>

namespace {

QStringList ChooseWithDialog(QWidget* owner) {
    QFileDialog dialog(owner, "Add Files");
    dialog.setFileMode(QFileDialog::ExistingFiles);
    // The desktop's own dialog where the platform offers one (portal, GTK, KDE), Qt's
    // otherwise. The patterns spell out both letter cases, because some of those dialogs
    // match case-sensitively.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(TwFileListView::FileFilters());
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.selectedFiles();
}

QIcon IconFor(const QFileInfo& info, const QMimeType& mime) {
    QIcon icon = QIcon::fromTheme(mime.iconName());
    if (icon.isNull()) {
        icon = QIcon::fromTheme(mime.genericIconName());
    }
    if (icon.isNull()) {
        static QFileIconProvider provider;
        icon = provider.icon(info);
    }
    return icon;
}

} // namespace

TwFileListView::TwFileListView(QWidget* parent) : QTreeWidget(parent) {
    setObjectName("TwFileListView");
    setAccessibleName(tr("File list"));
    setAccessibleDescription(tr("The files a batch works on, with their type and status."));
    header()->setAccessibleName(tr("File list columns"));
    header()->setAccessibleDescription(tr("The columns of the file list."));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setColumnCount(4);
    setHeaderLabels({"Name", "Type", "Status", "Path"});
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(false);
    setIconSize(QSize(16, 16));
    chooseFiles = ChooseWithDialog;
    auto* drops = new FileDropTarget(viewport());
    connect(drops, &FileDropTarget::PathsDropped, this,
            [this](const QStringList& paths, bool recursive) { AddPaths(paths, recursive); });
}

QStringList TwFileListView::FileFilters() {
    return ImageFileTypes::FilterStrings();
}

bool TwFileListView::AddFile(const QString& path, const QString& root) {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (topLevelItem(i)->text(kPathColumn) == path) {
            return false;
        }
    }
    const QFileInfo info(path);
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(info);
    auto* item = new QTreeWidgetItem(this);
    item->setText(kNameColumn, info.fileName());
    item->setIcon(kNameColumn, IconFor(info, mime));
    item->setText(kTypeColumn, mime.comment());
    item->setText(kStatusColumn, "Ready");
    item->setText(kPathColumn, path);
    item->setData(kPathColumn, Qt::UserRole, root);
    // The columns cut long names and paths off; the tooltip shows the whole path.
    item->setToolTip(kNameColumn, path);
    item->setToolTip(kPathColumn, path);
    return true;
}

PathExpansion TwFileListView::AddPaths(const QStringList& paths, bool recursive) {
    const PathExpansion expansion = ExpandPaths(paths, recursive);
    int added = 0;
    for (qsizetype k = 0; k < expansion.files.size(); ++k) {
        added += AddFile(expansion.files[k], expansion.roots.value(k)) ? 1 : 0;
    }
    QString report =
        QString("%1 added").arg(added == 1 ? "1 file" : QString("%1 files").arg(added));
    if (const int listed = int(expansion.files.size()) - added; listed > 0) {
        report += QString(", %1 listed already").arg(listed);
    }
    if (const QString skipped = SkippedSummary(expansion); !skipped.isEmpty()) {
        report += ". " + skipped;
    }
    emit PathsReport(report);
    return expansion;
}

PathExpansion TwFileListView::OpenPaths(const QStringList& paths, bool recursive) {
    PathExpansion expansion = AddPaths(paths, recursive);
    if (!expansion.files.isEmpty()) {
        emit openRequested(expansion.files.front().toStdString());
    }
    return expansion;
}

void TwFileListView::OnAddFiles() {
    for (const QString& path : chooseFiles(this)) {
        AddFile(path);
    }
}

void TwFileListView::OnDeleteSelected() {
    std::vector<std::string> removed;
    for (int i = topLevelItemCount() - 1; i >= 0; --i) {
        if (topLevelItem(i)->isSelected()) {
            removed.push_back(topLevelItem(i)->text(kPathColumn).toStdString());
            delete topLevelItem(i);
        }
    }
    if (!removed.empty()) {
        emit filesRemoved(removed);
    }
}

void TwFileListView::DeleteAllFiles() {
    std::vector<std::string> removed;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        removed.push_back(topLevelItem(i)->text(kPathColumn).toStdString());
    }
    clear();
    emit filesRemoved(removed);
}

void TwFileListView::OnResizeSelected() {
    emit resizeSelectedRequested();
}

void TwFileListView::ApplyColumnWidths(int cx) {
    setColumnWidth(0, cx / 3);
    setColumnWidth(1, cx / 6);
    setColumnWidth(2, cx / 6);
    setColumnWidth(3, cx / 4);
}

void TwFileListView::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    ApplyColumnWidths(viewport()->width());
}

QMenu* TwFileListView::BuildContextMenu() {
    auto* menu = new QMenu("FileListMenu", this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The commands go to the list itself: resize and delete act on the selection only.
    menu->addAction("&Resize selected files", this, &TwFileListView::OnResizeSelected)
        ->setData(CommandIds::kResize);
    menu->addSeparator();
    menu->addAction("&Add Files ...", this, &TwFileListView::OnAddFiles)
        ->setData(CommandIds::kAddFiles);
    menu->addAction("&Delete selected Files", this, &TwFileListView::OnDeleteSelected)
        ->setData(CommandIds::kDelete);
    return menu;
}

void TwFileListView::contextMenuEvent(QContextMenuEvent* event) {
    BuildContextMenu()->popup(event->globalPos());
    event->accept();
}

void TwFileListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (item != nullptr) {
        emit openRequested(item->text(kPathColumn).toStdString());
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void TwFileListView::keyPressEvent(QKeyEvent* event) {
    // Plain keys only: Ctrl+Enter and the other accelerators belong to the frame.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier && event->key() == Qt::Key_Delete) {
        OnDeleteSelected();
        event->accept();
        return;
    }
    if (modifiers == Qt::NoModifier &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (QTreeWidgetItem* item = currentItem()) {
            emit openRequested(item->text(kPathColumn).toStdString());
        }
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

int TwFileListView::ItemCount() {
    int count = 0;
    RunOnUiThread(this, [&] { count = topLevelItemCount(); });
    return count;
}

int TwFileListView::NextSelectedItem(int after) {
    int next = -1;
    RunOnUiThread(this, [&] {
        for (int i = after + 1; i < topLevelItemCount(); ++i) {
            if (topLevelItem(i)->isSelected()) {
                next = i;
                return;
            }
        }
    });
    return next;
}

std::string TwFileListView::ItemText(int item, int column) {
    std::string text;
    RunOnUiThread(this, [&] {
        if (QTreeWidgetItem* entry = topLevelItem(item)) {
            text = entry->text(column).toStdString();
        }
    });
    return text;
}

void TwFileListView::SetItemText(int item, int column, const std::string& text) {
    RunOnUiThread(this, [&] {
        if (QTreeWidgetItem* entry = topLevelItem(item)) {
            entry->setText(column, QString::fromStdString(text));
        }
    });
}

std::string TwFileListView::ItemRoot(int item) {
    std::string root;
    RunOnUiThread(this, [&] {
        if (QTreeWidgetItem* entry = topLevelItem(item)) {
            root = entry->data(kPathColumn, Qt::UserRole).toString().toStdString();
        }
    });
    return root;
}

void TwFileListView::RepaintNow() {
    RunOnUiThread(this, [&] { viewport()->repaint(); });
}
