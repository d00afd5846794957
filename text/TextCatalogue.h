#pragma once

#include <initializer_list>
#include <string>

// The libraries below the window know no Qt, yet their messages reach the window and are
// shown in the user's language. They mark each text with a context (the catalogue's
// grouping, which lupdate reads from these calls) and ask for it through TrText; the window
// program installs a translator that looks the text up in the loaded catalogue. Without one
// (quillmar-batch, the tests) every text is returned as written.
//
// A message composed of pieces is one template with numbered places ("Cannot move %1 to the
// Trash: %2.") so that a translation can put the pieces where its language wants them.

using TextTranslator = std::string (*)(const char* context, const char* source);

// Installed once before any worker starts; nullptr goes back to the texts as written.
void InstallTextTranslator(TextTranslator translator);

// The source text in the user's language, or as written when there is no translator or no
// translation. Safe on any thread.
std::string TrText(const char* context, const char* source);

// Marks a text for the catalogue where it is written (a table, a constant) and gives the
// source text itself; it is translated through TrText where it is shown.
#define QUILLMAR_TEXT_NOOP(context, source) source

// The template with %1, %2 ... %9 replaced by the arguments in order. A place without an
// argument, and any other "%", stays as it is; the arguments are never searched again.
std::string FillText(const std::string& pattern, std::initializer_list<std::string> arguments);
