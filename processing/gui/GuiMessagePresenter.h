#pragma once

#include "UserMessages.h"

class QWidget;

// Shows a work step's message as a modal warning box titled with the application's name,
// with one OK button, on the user-interface thread of `parent`; the calling worker waits
// until the user has closed it.
class GuiMessagePresenter : public MessagePresenter {
public:
    explicit GuiMessagePresenter(QWidget* parent) : parent(parent) {}
    void ShowMessage(const std::string& text) override;

private:
    QWidget* parent;
};
