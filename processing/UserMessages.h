#pragma once

#include <string>

// How a work step tells the user that it failed: one message with an OK button. The
// window shows a message box on the user-interface thread and returns when it is closed;
// the command-line program prints to standard error; tests record.
//
// Threading: ShowUserMessage is called on the worker thread, never while imageLock is
// held; the presenter is installed before any worker starts.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual void ShowMessage(const std::string& text) = 0;
};

void SetMessagePresenter(MessagePresenter* presenter);
void ShowUserMessage(const std::string& text);

// The message template with its "%s" replaced by the argument.
std::string FormatUserMessage(const char* format, const std::string& argument);
