#pragma once

#include "processing/UserMessages.h"

class QWidget;

// Shows a work step's message as a modal warning box titled with the application's name,
// with one OK button, on the user-interface thread of `parent`; the calling worker waits
// until the user has closed it.
class GuiMessagePresenter : public MessagePresenter {
public:
    explicit GuiMessagePresenter(QWidget* parent) : parent(parent) {}
    void ShowMessage(const std::string& text) override;
    // The details (why a file could not be read or written) behind the box's "Show
    // Details..." button, so the message itself stays as it always reads.
    void ShowDetailedMessage(const std::string& text, const std::string& details) override;

private:
    QWidget* parent;
};
