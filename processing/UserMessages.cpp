/*
 * Sends every user message through one installed presenter, or to standard error when none is set.
 * The ShowUserMessage forms first look the written text up in the catalogue under "UserMessages";
 * ShowFailure passes the failure's message as it is, with its reason as the details.
 */
#include "UserMessages.h"

#include <atomic>
#include <cstdio>

namespace {
// Atomic because a worker may read it while another thread installs a presenter; null means
// standard error.
std::atomic<MessagePresenter*> presenter{nullptr};

// Shows a text in the user's language as it stands.
void Present(const std::string& text, const std::string& details) {
    MessagePresenter* p = presenter.load();
    if (details.empty()) {
        if (p != nullptr) {
            p->ShowMessage(text);
        } else {
            std::fprintf(stderr, "%s\n", text.c_str());
        }
        return;
    }
    if (p != nullptr) {
        p->ShowDetailedMessage(text, details);
    } else {
        std::fprintf(stderr, "%s\n%s\n", text.c_str(), details.c_str());
    }
}
} // namespace

void SetMessagePresenter(MessagePresenter* newPresenter) {
    presenter.store(newPresenter);
}

void ShowUserMessage(const std::string& written) {
    Present(TrText("UserMessages", written.c_str()), {});
}

void ShowUserMessage(const std::string& written, const std::string& details) {
    Present(TrText("UserMessages", written.c_str()), details);
}

void ShowFailure(const RunResult& failure) {
    Present(failure.message, failure.reason.Text());
}

std::string FormatUserMessage(const char* format, const std::string& argument) {
    std::string text = TrText("UserMessages", format);
    // A template with "%1" is filled by FillText; otherwise only the first "%s" is replaced, so
    // "Error : %s" with "x.jpg" gives "Error : x.jpg", and a template with neither marker is
    // returned unchanged.
    if (text.find("%1") != std::string::npos) {
        return FillText(text, {argument});
    }
    const size_t at = text.find("%s");
    if (at != std::string::npos) {
        text.replace(at, 2, argument);
    }
    return text;
}
