/*
 * Lets the watched widget accept drags carrying at least one local file or folder, and turns a
 * drop into a PathsDropped signal sent after the drop event has returned. The filter consumes all
 * four drag events: DragEnter and DragMove are accepted or ignored by what LocalPaths finds,
 * DragLeave is swallowed, and every other event passes on.
 */
#include "FileDropTarget.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

// The widget becomes the parent, so this filter is destroyed with the widget it watches.
FileDropTarget::FileDropTarget(QWidget* watched) : QObject(watched) {
    watched->setAcceptDrops(true);
    watched->installEventFilter(this);
}

QStringList FileDropTarget::LocalPaths(const QMimeData* data) {
    QStringList paths;
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths << url.toLocalFile();
        }
    }
    return paths;
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (LocalPaths(drag->mimeData()).isEmpty()) {
            drag->ignore();
        } else {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        }
        // Returning true keeps these events from the widget's own drag handlers, so they are never
        // handled twice.
        return true;
    }
    case QEvent::DragLeave:
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = LocalPaths(drop->mimeData());
        if (paths.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // Queued: queuing may open the first file through the modal progress dialog, and
        // the file manager waits for the drop to finish.
        const bool recursive = drop->modifiers().testFlag(Qt::ShiftModifier);
        // The lambda holds its own copy of the paths, so they stay valid after the drop event is
        // gone.
        QMetaObject::invokeMethod(
            this, [this, paths, recursive] { emit PathsDropped(paths, recursive); },
            Qt::QueuedConnection);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
