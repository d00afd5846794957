/*
 * Copies the text byte by byte into its escaped form, reserving the input's size because most
 * bytes pass unchanged.
 */
#include "TerminalText.h"

std::string EscapeForTerminal(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // Unsigned, so bytes of 0x80 and above, as in UTF-8 names, are never taken for control
        // bytes; 0x1b gives kHex[1] and kHex[11], "\x1b".
        const unsigned char byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\\':
            shown += "\\\\";
            break;
        case '\n':
            shown += "\\n";
            break;
        case '\r':
            shown += "\\r";
            break;
        case '\t':
            shown += "\\t";
            break;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                shown += "\\x";
                shown += kHex[byte >> 4];
                shown += kHex[byte & 0xf];
            } else {
                shown += c;
            }
        }
    }
    return shown;
}
