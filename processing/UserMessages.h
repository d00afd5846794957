#pragma once

#include "text/TextCatalogue.h"

#include <string>
#include <vector>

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
    // The message with the reason of the failure as its details (the message box's detailed
    // text, a second line on standard error). A presenter without a place for details shows
    // the message alone.
    virtual void ShowDetailedMessage(const std::string& text, const std::string& details) {
        (void)details;
        ShowMessage(text);
    }
};

void SetMessagePresenter(MessagePresenter* presenter);

// A message as shown: its text in the user's language and the reason as its details
// (empty when there is none).
struct CapturedMessage {
    std::string text;
    std::string details;
};

// While one lives on a thread, that thread's messages are collected instead of shown: the
// live preview decides on the user-interface thread whether a refresh's failure is still
// worth telling (the user may have typed past the value meanwhile), and then shows it with
// its details. The form with texts alone keeps the texts.
class ScopedMessageCapture {
public:
    explicit ScopedMessageCapture(std::vector<CapturedMessage>* into);
    explicit ScopedMessageCapture(std::vector<std::string>* into);
    ~ScopedMessageCapture();
    ScopedMessageCapture(const ScopedMessageCapture&) = delete;
    ScopedMessageCapture& operator=(const ScopedMessageCapture&) = delete;

private:
    std::vector<CapturedMessage>* previous;
    std::vector<std::string>* previousTexts;
};
// While one lives on a thread, that thread's messages go to `to` instead of the installed
// presenter: a batch that works on several files at once holds each file's messages back
// until that file's turn, so they appear in list order.
class ScopedMessageRedirect {
public:
    explicit ScopedMessageRedirect(MessagePresenter* to);
    ~ScopedMessageRedirect();
    ScopedMessageRedirect(const ScopedMessageRedirect&) = delete;
    ScopedMessageRedirect& operator=(const ScopedMessageRedirect&) = delete;

private:
    MessagePresenter* previous;
};

// A text marked for the catalogue under "UserMessages" and given as written is shown in the
// user's language; any other text (already translated, or composed) is shown as it is.
void ShowUserMessage(const std::string& text);
// The same with details; empty details show the message alone.
void ShowUserMessage(const std::string& text, const std::string& details);

// The message template, marked for the catalogue under "UserMessages", in the user's language
// with its "%1" (or, in an older template, its "%s") replaced by the argument.
std::string FormatUserMessage(const char* format, const std::string& argument);
