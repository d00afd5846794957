#include "UserMessages.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<MessagePresenter*> presenter{nullptr};
}

void SetMessagePresenter(MessagePresenter* newPresenter) {
    presenter.store(newPresenter);
}

void ShowUserMessage(const std::string& text) {
    if (MessagePresenter* p = presenter.load()) {
        p->ShowMessage(text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

std::string FormatUserMessage(const char* format, const std::string& argument) {
    std::string text = format;
    const size_t at = text.find("%s");
    if (at != std::string::npos) {
        text.replace(at, 2, argument);
    }
    return text;
}
