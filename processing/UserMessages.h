#pragma once

#include "RunResult.h"
#include "text/TextCatalogue.h"

#include <string>

// The messages of the work and how the window and the command line show them.
//
// Processing composes a failure's message (FormatUserMessage) and hands it back in its
// RunResult; it never shows one. The window and the command line install a presenter and
// show through it what they are told (ShowFailure) and their own messages (ShowUserMessage).

// How the user is told that something failed: one message with an OK button. The window
// shows a message box on the user-interface thread and returns when it is closed; the
// command-line program prints to standard error; tests record.
//
// Threading: called on whichever thread shows (the worker that reports a failure, or the
// user-interface thread), never while imageLock is held; the presenter is installed before
// any worker starts.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual void ShowMessage(const std::string& text) = 0;
    // The message with the reason of the failure as its details (the message box's detailed
    // text, a second line on standard error). A presenter without a place for details shows
    // the message alone.
    virtual void ShowDetailedMessage(const std::string& text, const std::string& details) {
        (void)details;
        ShowMessage(text);
    }
};

void SetMessagePresenter(MessagePresenter* presenter);

// A text marked for the catalogue under "UserMessages" and given as written is shown in the
// user's language; any other text (already translated, or composed) is shown as it is.
void ShowUserMessage(const std::string& text);
// The same with details; empty details show the message alone.
void ShowUserMessage(const std::string& text, const std::string& details);

// A failure of the work as the user is told of it: its message (in the user's language
// already) with its reason as the details, or the message alone when the reason says
// nothing more.
void ShowFailure(const RunResult& failure);

// The message template, marked for the catalogue under "UserMessages", in the user's language
// with its "%1" (or, in an older template, its "%s") replaced by the argument.
std::string FormatUserMessage(const char* format, const std::string& argument);
