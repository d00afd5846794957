#pragma once

#include <QObject>
#include <QStringList>

class QMimeData;
class QWidget;

// Lets a widget take files and folders dragged from a file manager. It watches the widget's
// drag and drop events (for a scroll area: its viewport) and hands the local paths on; the
// receiver queues them by the list's rules. Holding Shift at the drop also takes the
// subfolders of dropped folders. The drop is always taken as a copy, so a file manager
// never deletes its files after a "move" onto this window.
//
// Threading: user-interface thread.
class FileDropTarget : public QObject {
    Q_OBJECT
public:
    explicit FileDropTarget(QWidget* watched);

    // The local files and folders a drag carries; other addresses (web links) are left out.
    static QStringList LocalPaths(const QMimeData* data);

signals:
    void PathsDropped(const QStringList& paths, bool recursive);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
