#pragma once

#include <QDockWidget>

class TwFileListView;

// The docking pane of the file list, on the right edge ("FileListBar"). Closing it only
// hides it; the list keeps its items.
//
// Threading: user-interface thread.
class TwFileListPane : public QDockWidget {
    Q_OBJECT
public:
    explicit TwFileListPane(QWidget* parent = nullptr);
    TwFileListView* view;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
