#pragma once

#include "processing/UserMessages.h"

#include <functional>

class QWidget;

// Shows a work step's message as a modal warning box titled with the application's name,
// with one OK button, on the user-interface thread of `parent`; the calling worker waits
// until the user has closed it.
//
// While a batch runs (BeginBatch .. EndBatch), each box also offers "Do not show further
// errors in this batch"; once ticked, the batch's later messages are not shown (the list
// still marks those files). Esc pressed in such a box closes it and asks the batch to stop
// before its next file, as Esc in the progress dialog does: the box has taken the key.
class GuiMessagePresenter : public MessagePresenter {
public:
    explicit GuiMessagePresenter(QWidget* parent) : parent(parent) {}
    void ShowMessage(const std::string& text) override;
    // The details (why a file could not be read or written) behind the box's "Show
    // Details..." button, so the message itself stays as it always reads.
    void ShowDetailedMessage(const std::string& text, const std::string& details) override;

    // One batch at a time, on the user-interface thread, before its worker starts and after
    // it has ended. `onEscape` runs on the user-interface thread when Esc closes a box.
    static void BeginBatch(std::function<void()> onEscape);
    static void EndBatch();
    // How many messages of the batch under way (or the last one) were not shown.
    static int SilencedInBatch();

private:
    QWidget* parent;
};
