/*
 * Parses and expands export name patterns: Walk splits a pattern into literal runs and brace
 * tokens, checks each token as it reaches it, and hands both to callbacks. Check runs it with
 * callbacks that do nothing, to get only the fault message; Uses looks for one token name;
 * FileName joins literals and Fields values, then appends the extension. SplitName takes a file
 * name apart at its last dot.
 */
#include "NamePattern.h"

#include "text/TextCatalogue.h"

#include <cstdio>

namespace NamePattern {

namespace {

// Calls `literal(text)` and `token(name, width)` in order; false with `message` at the first
// fault.
template <typename Literal, typename Token>
bool Walk(const std::string& pattern, Literal literal, Token token, std::string* message) {
    // Literal text is passed even when empty: "{name}{n}" passes "" before and between the tokens,
    // which adds nothing to an output.
    size_t at = 0;
    while (at < pattern.size()) {
        const size_t open = pattern.find_first_of("{}", at);
        if (open == std::string::npos) {
            literal(pattern.substr(at));
            break;
        }
        literal(pattern.substr(at, open - at));
        if (pattern[open] == '}') {
            *message = TrText("NamePattern", "The name pattern has a \"}\" without its \"{\".");
            return false;
        }
        // The first "}" after the "{" closes it, so a second "{" inside, as in "{a{b}", becomes
        // part of the field name and is refused as unknown.
        const size_t close = pattern.find('}', open);
        if (close == std::string::npos) {
            *message = TrText("NamePattern", "The name pattern has a \"{\" without its \"}\".");
            return false;
        }
        std::string inside = pattern.substr(open + 1, close - open - 1);
        int width = 0;
        if (const size_t colon = inside.find(':'); colon != std::string::npos) {
            const std::string digits = inside.substr(colon + 1);
            inside.resize(colon);
            // Only "n" takes a width, and only one digit from 1 to 9: "{n:3}" gives width 3, while
            // "{n:0}", "{n:10}" and "{name:3}" are refused.
            if (inside != "n" || digits.empty() || digits.size() > 1 || digits[0] < '1' ||
                digits[0] > '9') {
                *message = FillText(TrText("NamePattern", "Unknown name field {%1}: only {n} "
                                                          "takes a width, from 1 to 9 ({n:3})."),
                                    {pattern.substr(open + 1, close - open - 1)});
                return false;
            }
            width = digits[0] - '0';
        }
        if (inside != "name" && inside != "ext" && inside != "n" && inside != "width" &&
            inside != "height" && inside != "date") {
            *message = FillText(TrText("NamePattern", "Unknown name field {%1}. Use {name}, "
                                                      "{ext}, {n}, {n:3}, {width}, {height} or "
                                                      "{date}."),
                                {inside});
            return false;
        }
        token(inside, width);
        at = close + 1;
    }
    return true;
}

} // namespace

std::string Check(const std::string& pattern) {
    if (pattern.empty()) {
        return TrText("NamePattern", "Please input a name pattern, such as {name}.");
    }
    // Checked before the walk, so these messages win over any token fault in the same pattern.
    if (pattern.find('/') != std::string::npos || pattern.find('\0') != std::string::npos) {
        return TrText("NamePattern", "A file name cannot contain \"/\" or NUL.");
    }
    if (pattern == "." || pattern == "..") {
        return TrText("NamePattern", "A file name cannot be \".\" or \"..\".");
    }
    std::string message;
    // The callbacks ignore what they get; the message stays empty when the walk reaches the end.
    Walk(
        pattern, [](const std::string&) {}, [](const std::string&, int) {}, &message);
    return message;
}

bool Uses(const std::string& pattern, const std::string& token) {
    bool used = false;
    std::string ignored;
    // A fault stops the walk, but tokens before it still count: "{width}{bad}" uses "width".
    Walk(
        pattern, [](const std::string&) {},
        [&](const std::string& name, int) { used = used || name == token; }, &ignored);
    return used;
}

std::string FileName(const std::string& pattern, const Fields& fields) {
    std::string out;
    std::string ignored;
    Walk(
        pattern, [&](const std::string& text) { out += text; },
        [&](const std::string& name, int width) {
            if (name == "name") {
                out += fields.name;
            } else if (name == "ext") {
                out += fields.ext;
            } else if (name == "n") {
                char text[32];
                // Width 0 from a plain {n} adds no padding; with {n:3}, position 5 gives "005",
                // while 1234 keeps all four digits.
                std::snprintf(text, sizeof text, "%0*d", width, fields.position);
                out += text;
            } else if (name == "width") {
                out += std::to_string(fields.width);
            } else if (name == "height") {
                out += std::to_string(fields.height);
            } else if (name == "date") {
                out += fields.date;
            }
        },
        &ignored);
    // Appended whatever the pattern holds: pattern "{name}", name "IMG_0005" and ext "jpg" give
    // "IMG_0005.jpg".
    if (!fields.ext.empty()) {
        out += "." + fields.ext;
    }
    return out;
}

void SplitName(const std::string& fileName, std::string* name, std::string* ext) {
    const size_t dot = fileName.rfind('.');
    // A leading dot belongs to the name, so ".hidden" stays whole, while "archive.tar.gz" splits
    // into "archive.tar" and "gz".
    if (dot == std::string::npos || dot == 0) {
        *name = fileName;
        ext->clear();
        return;
    }
    *name = fileName.substr(0, dot);
    *ext = fileName.substr(dot + 1);
}

} // namespace NamePattern
