/*
 * Each top-level item of the tree stands for one file. The text of its path column is both its
 * duplicate key and the path the preview and the batch are given, and the root folder is stored as
 * user data on the same column. Files arrive one by one from the chooser through AddFile, or in a
 * group through AddPaths, which expands them and reports the outcome. Removals emit filesRemoved.
 * A batch reads BatchFiles with the row numbers and later writes back by row through SetStatus and
 * RefreshFileSize. The Name column has its own delegate that shortens long names while keeping
 * their ends.
 */
#include "TwFileListView.h"

#include "FileDropTarget.h"
#include "ImageFileTypes.h"
#include "ui/CommandIds.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeDatabase>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// A cancelled dialog gives an empty list, so OnAddFiles then adds nothing.
QStringList ChooseWithDialog(QWidget* owner) {
    QFileDialog dialog(owner, TwFileListView::tr("Add Files"));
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

// A file's status is told in English ("Ready", "OK", "Error"); the list shows it in the
// user's language. Nothing reads the Status column back, so only the shown text changes.
const char* const kStatusTexts[] = {QT_TRANSLATE_NOOP("FileStatus", "Ready"),
                                    QT_TRANSLATE_NOOP("FileStatus", "OK"),
                                    QT_TRANSLATE_NOOP("FileStatus", "Error")};

// Matches by exact text against the untranslated strings: "OK" is shown translated, while an
// unknown status such as "Busy" is shown as given.
QString StatusText(const std::string& status) {
    for (const char* known : kStatusTexts) {
        if (status == known) {
            return QCoreApplication::translate("FileStatus", known);
        }
    }
    return QString::fromStdString(status);
}

// Tries the theme icon of the exact MIME type, then its generic icon, and only then the platform's
// file icon; the provider is created once, on first need.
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

// A name too long for its column keeps its start and, whole, its end: the number a camera
// counts up and the extension ("DSCN0…0012.JPG"), which is where photos of one camera differ.
QString ElideKeepingEnd(const QString& name, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(name) <= width) {
        return name;
    }
    const QString ellipsis(QChar(0x2026));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "DSCN00110012.JPG" has 16 characters with the dot at 12, so the tail is 4 + 4 = 8
    // characters, "0012.JPG". A name without a dot, or one starting with it, keeps 4 characters.
    // The cap of size - 1 leaves room for at least one character before the ellipsis.
    const qsizetype tailLength =
        std::min<qsizetype>(name.size() - 1, (dot > 0 ? name.size() - dot : 0) + 4);
    const QString tail = name.right(tailLength);
    // Starts one character short of the whole name (16 - 8 - 1 = 7 gives "DSCN001…0012.JPG") and
    // drops one head character per step until the text fits.
    qsizetype head = name.size() - tailLength - 1;
    while (head >= 0 && metrics.horizontalAdvance(name.left(head) + ellipsis + tail) > width) {
        --head;
    }
    // head below zero means even "…" plus the tail is too wide.
    if (head < 0) {
        // Not even the end fits: as much of the end as does.
        return metrics.elidedText(name, Qt::ElideLeft, width);
    }
    return name.left(head) + ellipsis + tail;
}

class NameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->rect.isEmpty()) {
            return; // measuring, not painting
        }
        const QWidget* widget = option->widget;
        const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        // The width the style gives the text, less a focus margin plus one pixel on each side, is
        // the width the name is shortened to.
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, option, widget);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        option->text =
            ElideKeepingEnd(option->text, option->fontMetrics, text.width() - 2 * margin);
    }
};

// The file's size on disk, or nothing where there is no file to measure.
void ShowFileSize(QTreeWidgetItem* item, const QFileInfo& info) {
    // A file that is gone, or a path that is not a file, clears the column so no earlier size
    // stays shown.
    if (!info.isFile()) {
        item->setText(TwFileListView::kSizeColumn, QString());
        return;
    }
    item->setText(TwFileListView::kSizeColumn,
                  QLocale().formattedDataSize(info.size(), 1, QLocale::DataSizeSIFormat));
    item->setTextAlignment(TwFileListView::kSizeColumn, Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

TwFileListView::TwFileListView(QWidget* parent) : QTreeWidget(parent) {
    setObjectName("TwFileListView");
    setAccessibleName(tr("File list"));
    setAccessibleDescription(tr("The files a batch works on, with their type and status."));
    header()->setAccessibleName(tr("File list columns"));
    horizontalScrollBar()->setAccessibleName(tr("File list, horizontal position"));
    horizontalScrollBar()->setAccessibleDescription(tr("Moves the list's columns sideways."));
    verticalScrollBar()->setAccessibleName(tr("File list, vertical position"));
    verticalScrollBar()->setAccessibleDescription(tr("Moves through a long list of files."));
    header()->setAccessibleDescription(tr("The columns of the file list."));
    // All items are top-level, so no branch decoration is drawn.
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setColumnCount(5);
    setHeaderLabels({tr("Name"), tr("Type"), tr("Status"), tr("Path"), tr("Size")});
    // Clicking a header does nothing.
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(false);
    // Shown after the type; the column numbers the batch reads and writes stay as they are.
    header()->moveSection(kSizeColumn, kStatusColumn);
    headerItem()->setTextAlignment(kSizeColumn, Qt::AlignRight | Qt::AlignVCenter);
    // Photos of one camera differ at the end of their names ("DSCN0011.JPG", "DSCN0012.JPG"):
    // a cut name keeps its start and its end.
    setTextElideMode(Qt::ElideMiddle);
    setItemDelegateForColumn(kNameColumn, new NameDelegate(this));
    setIconSize(QSize(16, 16));
    chooseFiles = ChooseWithDialog;
    // Drops anywhere over the rows go through AddPaths with the drop's recursive flag, so they get
    // the same expansion and report as the command line.
    auto* drops = new FileDropTarget(viewport());
    connect(drops, &FileDropTarget::PathsDropped, this,
            [this](const QStringList& paths, bool recursive) { AddPaths(paths, recursive); });
}

QStringList TwFileListView::FileFilters() {
    return ImageFileTypes::FilterStrings();
}

// A linear scan over every item, by exact path text, so adding n files compares on the order of n²
// paths.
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
    item->setText(kStatusColumn, StatusText("Ready"));
    item->setText(kPathColumn, path);
    // BatchFiles reads the root back from this role when the file is handed to a batch.
    item->setData(kPathColumn, Qt::UserRole, root);
    ShowFileSize(item, info);
    // The columns cut long names and paths off; the tooltip shows the whole path.
    item->setToolTip(kNameColumn, path);
    item->setToolTip(kPathColumn, path);
    return true;
}

PathExpansion TwFileListView::AddPaths(const QStringList& paths, bool recursive) {
    const PathExpansion expansion =
        ExpandPaths(paths, recursive, resultsFolder ? resultsFolder() : QString());
    int added = 0;
    for (qsizetype k = 0; k < expansion.files.size(); ++k) {
        // value() gives an empty root if roots were shorter than files.
        added += AddFile(expansion.files[k], expansion.roots.value(k)) ? 1 : 0;
    }
    QString report = added == 1 ? tr("1 file added") : tr("%1 files added").arg(added);
    // Files expanded but already listed: 5 found with 3 new gives "3 files added, 2 listed
    // already".
    if (const int listed = int(expansion.files.size()) - added; listed > 0) {
        report += tr(", %1 listed already").arg(listed);
    }
    if (const QString skipped = SkippedSummary(expansion); !skipped.isEmpty()) {
        // For example "3 files added. Skipped: not found (b.jpg)".
        report += ". " + skipped;
    }
    emit PathsReport(report);
    return expansion;
}

PathExpansion TwFileListView::OpenPaths(const QStringList& paths, bool recursive) {
    PathExpansion expansion = AddPaths(paths, recursive);
    if (!expansion.files.isEmpty()) {
        // The first expanded file is opened even when it was listed already; nothing is opened
        // when no file came out.
        emit openRequested(expansion.files.front().toStdString());
    }
    return expansion;
}

void TwFileListView::OnAddFiles() {
    // Chosen files skip ExpandPaths: they get no root and no report, and duplicates are dropped
    // without notice.
    for (const QString& path : chooseFiles(this)) {
        AddFile(path);
    }
}

void TwFileListView::OnDeleteSelected() {
    std::vector<std::string> removed;
    // Walking backwards keeps the rows not yet visited at their indices while items are deleted.
    for (int i = topLevelItemCount() - 1; i >= 0; --i) {
        if (topLevelItem(i)->isSelected()) {
            removed.push_back(topLevelItem(i)->text(kPathColumn).toStdString());
            delete topLevelItem(i);
        }
    }
    // Nothing is emitted when no item was selected.
    if (!removed.empty()) {
        emit filesRemoved(removed);
    }
}

void TwFileListView::DeleteAllFiles() {
    std::vector<std::string> removed;
    // Paths are gathered before clear(); the signal is emitted even for an empty list.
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
    // Widths are set by logical column: for cx = 1200 the columns get 400, 200, 200 and 300, and
    // Size gets the remaining 100, or sizeText if that is wider.
    setColumnWidth(0, cx / 3);
    setColumnWidth(1, cx / 6);
    setColumnWidth(2, cx / 6);
    setColumnWidth(3, cx / 4);
    const int sizeText = fontMetrics().horizontalAdvance(QStringLiteral("999.9 MB")) +
                         2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 8;
    setColumnWidth(kSizeColumn, std::max(cx - (cx / 3 + cx / 6 + cx / 6 + cx / 4), sizeText));
}

void TwFileListView::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    // The viewport's width leaves out the frame and the vertical scroll bar.
    ApplyColumnWidths(viewport()->width());
}

QMenu* TwFileListView::BuildContextMenu() {
    auto* menu = new QMenu("FileListMenu", this);
    // The view is the parent and the menu deletes itself once closed, so a menu built anew each
    // time does not pile up.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The commands go to the list itself: resize and delete act on the selection only.
    menu->addAction(tr("&Resize selected files"), this, &TwFileListView::OnResizeSelected)
        ->setData(CommandIds::kResize);
    menu->addSeparator();
    menu->addAction(tr("&Add Files ..."), this, &TwFileListView::OnAddFiles)
        ->setData(CommandIds::kAddFiles);
    menu->addAction(tr("&Delete selected Files"), this, &TwFileListView::OnDeleteSelected)
        ->setData(CommandIds::kDelete);
    return menu;
}

void TwFileListView::contextMenuEvent(QContextMenuEvent* event) {
    // popup returns at once; the chosen action calls its slot on the view later.
    BuildContextMenu()->popup(event->globalPos());
    event->accept();
}

void TwFileListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double-click on empty space below the rows opens nothing, and the base class still handles
    // the click.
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
        // The current item opens even if it is not selected; with none, the key is still consumed.
        if (QTreeWidgetItem* item = currentItem()) {
            emit openRequested(item->text(kPathColumn).toStdString());
        }
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// Row numbers are appended to `rows` without clearing it first.
std::vector<BatchFile> TwFileListView::BatchFiles(bool selectedOnly, std::vector<int>* rows) const {
    std::vector<BatchFile> files;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = topLevelItem(i);
        if (selectedOnly && !item->isSelected()) {
            continue;
        }
        files.push_back({item->text(kPathColumn).toStdString(),
                         item->data(kPathColumn, Qt::UserRole).toString().toStdString()});
        if (rows != nullptr) {
            rows->push_back(i);
        }
    }
    return files;
}

void TwFileListView::RefreshFileSize(int row) {
    // topLevelItem gives null for a row out of range, so a stale row does nothing.
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        ShowFileSize(item, QFileInfo(item->text(kPathColumn)));
    }
}

void TwFileListView::SetStatus(int row, const std::string& status) {
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        item->setText(kStatusColumn, StatusText(status));
    }
}
