#pragma once

#include "processing/UserMessages.h"

#include <string>
#include <vector>

// While one lives, every message shown through the installed presenter is kept as its text.
class ShownTexts : public MessagePresenter {
public:
    explicit ShownTexts(std::vector<std::string>* into) : into(into) { SetMessagePresenter(this); }
    ~ShownTexts() override { SetMessagePresenter(nullptr); }
    ShownTexts(const ShownTexts&) = delete;
    ShownTexts& operator=(const ShownTexts&) = delete;
    void ShowMessage(const std::string& text) override { into->push_back(text); }

private:
    std::vector<std::string>* into;
};
