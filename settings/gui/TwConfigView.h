#pragma once

#include "ProcessingSettings.h"

#include <QScrollArea>

// The configuration form: shows the processing settings in its controls and owns the one
// `settings` record. The form sits inside a scroll area so that it shows scroll bars when
// its pane is smaller than the form.
//
// Threading: user-interface thread; the worker reads `settings` only while the main window
// is disabled.
class TwConfigView : public QScrollArea, public ProcessingSettingsOwner {
    Q_OBJECT
public:
    explicit TwConfigView(QWidget* parent = nullptr);

    // The form's own widget, 764 x 226 dialog units of the form's font.
    QWidget* Form() const { return form; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QWidget* form;
};
