#pragma once

#include "PathExpansion.h"
#include "processing/ProcessRequest.h"

#include <QStringList>
#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

// The queue of image files: one item per file with its icon, name, type, status and full
// path (column 3, the file's identity). Files are added through the file chooser or dropped
// from a file manager, removed (Delete), opened in the preview by a double-click (or Return),
// and processed in a batch from the list's own context menu. The list is not saved between
// runs. It reaches nothing else itself: it signals what the user asked for, and the frame
// that owns it wires that to the preview and the batch.
//
// Threading: user-interface thread only. A batch is given the files it takes before it
// starts (BatchFiles) and reaches the list only through its observer (ListStatusObserver).
class TwFileListView : public QTreeWidget {
    Q_OBJECT
public:
    // The columns, by index: column 3 is a file's identity.
    static constexpr int kNameColumn = 0;
    static constexpr int kTypeColumn = 1;
    static constexpr int kStatusColumn = 2;
    static constexpr int kPathColumn = 3;

    explicit TwFileListView(QWidget* parent = nullptr);

    // Appends one file unless its path is listed already (exact, case-sensitive match).
    // `root`: the folder it was added with, whose subfolders its result keeps.
    bool AddFile(const QString& path, const QString& root = QString());

    // Queues files and folders handed over at once (command line, a drop), by the rules
    // of ExpandPaths (the results folder passed over), each file through AddFile. Tells the
    // frame what happened through PathsReport.
    PathExpansion AddPaths(const QStringList& paths, bool recursive);
    // AddPaths, then shows the first of the files in the preview (listed before or not).
    PathExpansion OpenPaths(const QStringList& paths, bool recursive);

    void OnAddFiles();
    void OnDeleteSelected();
    void DeleteAllFiles();
    void OnResizeSelected();

    // The file's size on disk, shown after the type; the four columns above keep their numbers.
    static constexpr int kSizeColumn = 4;

    // Column widths from a client width: cx/3, cx/6, cx/6, cx/4, and the size what is left
    // (at least what "999.9 MB" needs).
    void ApplyColumnWidths(int clientWidth);

    // The folder the results go to when they do not go beside their sources (empty
    // otherwise): a folder added with its subfolders is not read below it, so earlier
    // results are not queued as photos. The frame sets it from the form.
    std::function<QString()> resultsFolder;

    // The file chooser; tests replace it.
    std::function<QStringList(QWidget* owner)> chooseFiles;
    // The filter rows of the chooser, in order.
    static QStringList FileFilters();

    // The context menu 312, built anew each time (for tests: without showing it).
    QMenu* BuildContextMenu();

    // The files a batch takes, in list order: every item, or the selected ones; `rows` (when
    // given) gets the row of each.
    std::vector<BatchFile> BatchFiles(bool selectedOnly, std::vector<int>* rows = nullptr) const;
    // Sets the Status column of the item at `row` ("Ready", "OK", "Error": shown in the
    // user's language); nothing for a row that is not there.
    void SetStatus(int row, const std::string& status);
    // Reads the Size column of the item at `row` again from its file: a batch that replaced
    // the file changed it. Nothing for a row that is not there; a file gone shows no size.
    void RefreshFileSize(int row);

signals:
    // The user opened this file (double-click, Return, or the first of paths opened).
    void openRequested(const std::string& path);
    // These files have left the list.
    void filesRemoved(const std::vector<std::string>& paths);
    // "&Resize selected files" from the context menu.
    void resizeSelectedRequested();
    // A line for the status bar about paths just queued.
    void PathsReport(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
