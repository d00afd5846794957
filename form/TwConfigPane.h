#pragma once

#include <QDockWidget>

class TwConfigView;

// The docking pane of the configuration form, along the bottom edge ("ConfigBar").
//
// Threading: user-interface thread.
class TwConfigPane : public QDockWidget {
    Q_OBJECT
public:
    explicit TwConfigPane(QWidget* parent = nullptr);
    TwConfigView* view;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

// Names a pane's title-bar buttons after the pane, for assistive tools.
void NameTitleButtons(QDockWidget* pane);
