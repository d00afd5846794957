#include "Translations.h"

#include "text/TextCatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Translations {

namespace {

constexpr const char* kFolder = ":/quillmar/translations";

// Messages are composed on worker threads too; QCoreApplication::translate may be called
// from any thread.
std::string TranslateLibraryText(const char* context, const char* source) {
    return QCoreApplication::translate(context, source).toStdString();
}

// The catalogue's name for a ui language: "de-AT" is looked for as "de_AT", then "de".
QStringList Candidates(const QString& language) {
    QString name = language;
    name.replace('-', '_');
    QStringList names{name};
    if (const qsizetype cut = name.indexOf('_'); cut > 0) {
        names << name.left(cut);
    }
    return names;
}

} // namespace

QStringList Available() {
    QStringList languages;
    for (const QString& file : QDir(kFolder).entryList({"quillmar_*.qm"}, QDir::Files)) {
        languages << file.mid(int(sizeof "quillmar_") - 1).chopped(3);
    }
    return languages;
}

QString Install(QCoreApplication* app, const QStringList& languages) {
    const QStringList available = Available();
    for (const QString& language : languages) {
        const QLocale locale(language);
        // The source texts are English: an English language ahead of another one wins.
        if (locale.language() == QLocale::English || language == "C" || language.startsWith("en")) {
            return {};
        }
        for (const QString& name : Candidates(language)) {
            if (!available.contains(name)) {
                continue;
            }
            auto* own = new QTranslator(app);
            if (!own->load(QString("%1/quillmar_%2.qm").arg(kFolder, name))) {
                delete own;
                continue;
            }
            // Qt's catalogue first, so that the program's own texts take precedence
            // (the last installed is asked first).
            auto* qt = new QTranslator(app);
            if (qt->load("qtbase_" + name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
                QCoreApplication::installTranslator(qt);
            } else {
                delete qt;
            }
            QCoreApplication::installTranslator(own);
            InstallTextTranslator(TranslateLibraryText);
            return name;
        }
    }
    return {};
}

} // namespace Translations
