#pragma once

#include "processing/UserMessages.h"

class QWidget;

// Shows a work step's message as a modal warning box titled with the application's name,
// with one OK button, on the user-interface thread of `parent`; the calling worker waits
// until the user has closed it.
//
// While a batch runs (BeginBatch .. EndBatch), each box also offers "Do not show further
// errors in this batch"; once ticked, the batch's later messages are not shown (the list
// still marks those files). Esc in a box closes that box only: a user dismissing one error
// has not asked to stop the batch (the progress dialog's Stop and its Esc do that).
class GuiMessagePresenter : public MessagePresenter {
public:
    explicit GuiMessagePresenter(QWidget* parent) : parent(parent) {}
    void ShowMessage(const std::string& text) override;
    // The details (why a file could not be read or written) behind the box's "Show
    // Details..." button, so the message itself stays as it always reads.
    void ShowDetailedMessage(const std::string& text, const std::string& details) override;

    // One batch at a time, on the user-interface thread, before its worker starts and after
    // it has ended.
    static void BeginBatch();
    static void EndBatch();
    // How many messages of the batch under way (or the last one) were not shown.
    static int SilencedInBatch();

private:
    QWidget* parent;
};
