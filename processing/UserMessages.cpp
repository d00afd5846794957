#include "UserMessages.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<MessagePresenter*> presenter{nullptr};
thread_local std::vector<std::string>* captured = nullptr;
thread_local MessagePresenter* redirected = nullptr;
} // namespace

ScopedMessageCapture::ScopedMessageCapture(std::vector<std::string>* into) : previous(captured) {
    captured = into;
}

ScopedMessageCapture::~ScopedMessageCapture() {
    captured = previous;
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
    if (captured != nullptr) {
        captured->push_back(text);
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
    if (details.empty() || captured != nullptr) {
        ShowUserMessage(written);
        return;
    }
    const std::string text = TrText("UserMessages", written.c_str());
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
