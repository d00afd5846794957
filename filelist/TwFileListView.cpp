#include "TwFileListView.h"

#include "CommandIds.h"
#include "ProcessRequest.h"
#include "StageNames.h"
#include "UiThread.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMimeDatabase>

namespace {

QStringList ChooseWithDialog(QWidget* owner) {
    QFileDialog dialog(owner, "Add Files");
    dialog.setFileMode(QFileDialog::ExistingFiles);
    // Qt's own dialog matches the patterns in any letter case (photo.JPG as well).
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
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
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setColumnCount(4);
    setHeaderLabels({"Name", "Type", "Status", "Path"});
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(false);
    setIconSize(QSize(16, 16));
    chooseFiles = ChooseWithDialog;
}

QStringList TwFileListView::FileFilters() {
    // The label as the user sees it, then the patterns Qt matches.
    return {"Supported files (*.jpg *.png *.bmp *.gif)",
            "JPG files(*.jpg;*.jpeg) (*.jpg *.jpeg)",
            "BMP files(*.bmp) (*.bmp)",
            "PNG files(*.png) (*.png)",
            "GIF files(*.gif) (*.gif)",
            "TIF files(*.tif;*.tiff) (*.tif *.tiff)"};
}

bool TwFileListView::AddFile(const QString& path) {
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
    return true;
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

void TwFileListView::RepaintNow() {
    RunOnUiThread(this, [&] { viewport()->repaint(); });
}
