#include "UserMessages.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<MessagePresenter*> presenter{nullptr};
thread_local std::vector<CapturedMessage>* captured = nullptr;
thread_local std::vector<std::string>* capturedTexts = nullptr;

// True when a capture took the message.
bool Capture(const std::string& text, const std::string& details) {
    if (captured != nullptr) {
        captured->push_back({text, details});
        return true;
    }
    if (capturedTexts != nullptr) {
        capturedTexts->push_back(text);
        return true;
    }
    return false;
}
thread_local MessagePresenter* redirected = nullptr;
} // namespace

ScopedMessageCapture::ScopedMessageCapture(std::vector<CapturedMessage>* into)
    : previous(captured), previousTexts(capturedTexts) {
    captured = into;
    capturedTexts = nullptr;
}

ScopedMessageCapture::ScopedMessageCapture(std::vector<std::string>* into)
    : previous(captured), previousTexts(capturedTexts) {
    captured = nullptr;
    capturedTexts = into;
}

ScopedMessageCapture::~ScopedMessageCapture() {
    captured = previous;
    capturedTexts = previousTexts;
}

ScopedMessageRedirect::ScopedMessageRedirect(MessagePresenter* to) : previous(redirected) {
    redirected = to;
}

ScopedMessageRedirect::~ScopedMessageRedirect() {
    redirected = previous;
}

void SetMessagePresenter(MessagePresenter* newPresenter) {
    presenter.store(newPresenter);
}

void ShowUserMessage(const std::string& written) {
    const std::string text = TrText("UserMessages", written.c_str());
    if (Capture(text, {})) {
        return;
    }
    if (redirected != nullptr) {
        redirected->ShowMessage(text);
        return;
    }
    if (MessagePresenter* p = presenter.load()) {
        p->ShowMessage(text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

void ShowUserMessage(const std::string& written, const std::string& details) {
    if (details.empty()) {
        ShowUserMessage(written);
        return;
    }
    const std::string text = TrText("UserMessages", written.c_str());
    if (Capture(text, details)) {
        return;
    }
    if (redirected != nullptr) {
        redirected->ShowDetailedMessage(text, details);
        return;
    }
    if (MessagePresenter* p = presenter.load()) {
        p->ShowDetailedMessage(text, details);
    } else {
        std::fprintf(stderr, "%s\n%s\n", text.c_str(), details.c_str());
    }
}

std::string FormatUserMessage(const char* format, const std::string& argument) {
    std::string text = TrText("UserMessages", format);
    if (text.find("%1") != std::string::npos) {
        return FillText(text, {argument});
    }
    const size_t at = text.find("%s");
    if (at != std::string::npos) {
        text.replace(at, 2, argument);
    }
    return text;
}
