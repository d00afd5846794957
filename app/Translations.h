#pragma once

#include <QStringList>

class QCoreApplication;

// The window speaks the desktop's language: the first language of the user's list
// (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG, as QLocale::system() reads them) that has a
// catalogue, unless English comes first. Qt's own catalogue comes along for the standard
// buttons and the text fields' context menu. The libraries without Qt translate through
// the same catalogue (text/TextCatalogue.h).
namespace Translations {

// Loads and installs the catalogues for `languages` (ui language names such as "de-DE",
// "fr", "en-GB"), the first that has one; returns the language installed, or an empty text
// for English. Called once, before the first window is made.
QString Install(QCoreApplication* app, const QStringList& languages);

// The languages the program has catalogues for, such as "de" and "fr".
QStringList Available();

} // namespace Translations
