#pragma once

#include <string>

// A text as quillmar-batch prints it, so that no file name can forge a line or reach the
// terminal as a command: newline, carriage return and tab read "\n", "\r" and "\t", any
// other byte below 0x20 and DEL read "\xHH" (escape is "\x1b"), and the backslash itself
// reads "\\", so the shown text tells each name apart. Other bytes pass unchanged.
std::string EscapeForTerminal(const std::string& text);
