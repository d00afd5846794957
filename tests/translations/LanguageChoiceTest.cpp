// Which catalogue the program takes for a list of the user's languages, and what the
// loaded catalogues then give: the program's texts, the libraries' messages and Qt's own.
#include "ShownTexts.h"
#include "app/Translations.h"
#include "image/FailureReason.h"
#include "processing/UserMessages.h"
#include "settings/InputValidation.h"
#include "text/TextCatalogue.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Takes every catalogue out again, so that each test starts in English.
void Uninstall() {
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    InstallTextTranslator(nullptr);
}

class LanguageChoice : public ::testing::Test {
protected:
    void TearDown() override { Uninstall(); }
};

TEST_F(LanguageChoice, TheFirstLanguageWithACatalogueWinsUnlessEnglishComesFirst) {
    struct Case {
        QStringList languages;
        QString chosen;
    };
    const Case cases[] = {
        {{"de"}, "de"},
        {{"de-AT"}, "de"},
        {{"fr-CA", "de"}, "fr"},
        {{"it-IT", "fr-FR"}, "fr"},
        {{"en-GB", "de"}, ""},
        {{"en"}, ""},
        {{"C"}, ""},
        {{"it"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Translations::Install(qApp, c.languages), c.chosen)
            << c.languages.join(':').toStdString();
        Uninstall();
    }
}

TEST_F(LanguageChoice, EveryLanguageOfTheBuildIsAvailable) {
    const QStringList available = Translations::Available();
    EXPECT_TRUE(available.contains("de"));
    EXPECT_TRUE(available.contains("fr"));
}

struct Expected {
    const char* language;
    const char* cancel;    // Qt's own catalogue
    const char* undo;      // the text fields' context menu, from Qt's catalogue too
    const char* fileMenu;  // the program's
    const char* emptyFile; // a library's message
    const char* loadError; // a template with its place filled in
    const char* digits;    // a fixed message the form hands over as written
};

class InLanguage : public LanguageChoice, public ::testing::WithParamInterface<Expected> {};

TEST_P(InLanguage, ProgramLibraryAndQtTextsAreTranslated) {
    const Expected& e = GetParam();
    ASSERT_EQ(Translations::Install(qApp, {e.language}), e.language);
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(e.cancel));
    QLineEdit field;
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    ASSERT_FALSE(menu->actions().isEmpty());
    // "&Undo\tCtrl+Z": the entry, then its key.
    EXPECT_EQ(menu->actions().first()->text().section('\t', 0, 0), QString::fromUtf8(e.undo));
    EXPECT_EQ(QCoreApplication::translate("CommandTable", "&File"), QString::fromUtf8(e.fileMenu));
    EXPECT_EQ(FailureReason::Of(FileFailure::Empty).Text(), e.emptyFile);
    EXPECT_EQ(
        FormatUserMessage(QUILLMAR_TEXT_NOOP("UserMessages", "Load file error : %1"), "/p/a.png"),
        e.loadError);
    std::vector<std::string> shown;
    {
        ShownTexts texts(&shown);
        ShowUserMessage(InputValidation::kPleaseInputDigits);
    }
    EXPECT_EQ(shown, std::vector<std::string>{e.digits});
}

INSTANTIATE_TEST_SUITE_P(
    Catalogues, InLanguage,
    ::testing::Values(Expected{"de", "Abbrechen", "&Rückgängig", "&Datei", "Die Datei ist leer.",
                               "Fehler beim Laden der Datei: /p/a.png",
                               "Bitte geben Sie nur Ziffern ein."},
                      Expected{"fr", "Annuler", "&Annuler", "&Fichier", "Le fichier est vide.",
                               "Erreur de chargement du fichier : /p/a.png",
                               "Veuillez saisir uniquement des chiffres."}),
    [](const auto& info) { return std::string(info.param.language); });

} // namespace
