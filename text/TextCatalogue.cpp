/*
 * Keeps one translator function for the whole process, swapped atomically, which TrText asks for
 * each text and which falls back to the source when none is installed. FillText then puts
 * arguments into a template's numbered places.
 */
#include "TextCatalogue.h"

#include <atomic>

namespace {
std::atomic<TextTranslator> installed{nullptr};
} // namespace

void InstallTextTranslator(TextTranslator translator) {
    installed.store(translator);
}

std::string TrText(const char* context, const char* source) {
    if (TextTranslator translator = installed.load()) {
        return translator(context, source);
    }
    return source;
}

std::string FillText(const std::string& pattern, std::initializer_list<std::string> arguments) {
    std::string text;
    text.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // For "%2" this gives 1, the second argument; "%3" with two arguments fails the bound
        // below and stays as written.
        const size_t place = static_cast<size_t>(next - '1');
        if (pattern[i] == '%' && next >= '1' && next <= '9' && place < arguments.size()) {
            text += *(arguments.begin() + place);
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}
