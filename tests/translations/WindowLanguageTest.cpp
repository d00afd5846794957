// Starts the real window in one language (the argument, as LANGUAGE would name it) and
// walks every widget, menu, action and tooltip. Every text a user can see or hear must be
// a translation from that language's catalogue: a text that is still the English source of
// a catalogue entry, or that the catalogue does not hold at all, is listed and fails the
// run. File names, numbers, names written in capitals (JPEG, LZW, 4:2:0) and a name
// pattern's fields ({name}) are let through.
#include "app/CMainFrame.h"
#include "app/CQuillmarApp.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QXmlStreamReader>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// How a text compares: without accelerator marks and "...", as Qt shows a tooltip made
// from a menu text.
QString Normal(QString text) {
    text.replace("&&", QChar(0x1));
    text.remove('&');
    text.replace(QChar(0x1), "&");
    text.remove("...");
    text.remove(QChar(0x2026));
    return text.simplified();
}

struct Catalogue {
    QSet<QString> translations;          // normalised, without places
    QList<QRegularExpression> templates; // translations with %1 ... as patterns
    std::map<QString, QString> sources;  // normalised English source -> its context
};

Catalogue Read(const QString& path) {
    Catalogue catalogue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(2);
    }
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"source") {
            source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            const bool finished = xml.attributes().value("type").isEmpty();
            // A text counted with %n holds one form per plural of the language.
            QStringList forms;
            QString plain;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"numerusform") {
                    forms << xml.readElementText();
                } else if (xml.isCharacters()) {
                    plain += xml.text();
                } else if (xml.isEndElement() && xml.name() == u"translation") {
                    break;
                }
            }
            if (forms.isEmpty()) {
                forms << plain;
            }
            for (const QString& translation : forms) {
                if (!finished || translation.isEmpty()) {
                    continue;
                }
                const QString normal = Normal(translation);
                catalogue.translations.insert(normal);
                if (normal.contains(QRegularExpression("%[1-9n]"))) {
                    QString pattern = QRegularExpression::escape(normal);
                    // escape() has written each "%1" as "\\%1".
                    pattern.replace(QRegularExpression("\\\\%[1-9n]"), ".*");
                    catalogue.templates.append(
                        QRegularExpression(QRegularExpression::anchoredPattern(pattern)));
                }
            }
            catalogue.sources[Normal(source)] = context;
        }
    }
    return catalogue;
}

// Texts that are the same in every language: numbers, names in capitals, file names.
bool LanguageFree(const QString& text) {
    if (!text.contains(QRegularExpression("\\p{Ll}"))) {
        return true; // "100", "JPEG", "4:2:0", "1:1"
    }
    static const QRegularExpression fileName("^[^\\s]*[/.][^\\s]*$");
    // A name pattern's fields ("{name}") are written the same in every language.
    static const QRegularExpression fields("^(\\{[a-z]+(:[0-9])?\\}[^\\s\\p{L}]*)+$");
    // The names of formats and compression methods are names, as "JPEG" is.
    static const QSet<QString> names = {"Quillmar", "Deflate", "WebP"};
    return fileName.match(text).hasMatch() || fields.match(text).hasMatch() || names.contains(text);
}

struct Finding {
    QString text;
    QString where;
    bool english;
    QString context;
};

class Walk {
public:
    explicit Walk(Catalogue catalogue) : catalogue(std::move(catalogue)) {}

    void Check(const QString& raw, const QString& where) {
        const QString text = Normal(raw);
        if (text.isEmpty() || LanguageFree(text) || catalogue.translations.contains(text)) {
            return;
        }
        for (const QRegularExpression& pattern : catalogue.templates) {
            if (pattern.match(text).hasMatch()) {
                return;
            }
        }
        if (seen.contains(text)) {
            return;
        }
        seen.insert(text);
        const auto english = catalogue.sources.find(text);
        findings.push_back({raw, where, english != catalogue.sources.end(),
                            english != catalogue.sources.end() ? english->second : QString()});
    }

    void Widget(QWidget* widget) {
        // Qt's own parts (a dock's title buttons, a spin box's line) speak Qt's catalogue;
        // what they hold (a scroll area's viewport holds a form) is looked at.
        if (widget->objectName().startsWith("qt_")) {
            Children(widget);
            return;
        }
        const QString where =
            QString("%1 \"%2\"").arg(widget->metaObject()->className(), widget->objectName());
        Check(widget->toolTip(), where + " tooltip");
        Check(widget->statusTip(), where + " status tip");
        Check(widget->whatsThis(), where + " what's this");
        Check(widget->accessibleName(), where + " accessible name");
        Check(widget->accessibleDescription(), where + " accessible description");
        if (widget->isWindow() || qobject_cast<QDockWidget*>(widget) != nullptr) {
            Check(widget->windowTitle(), where + " title");
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            auto* tool = qobject_cast<QToolButton*>(button);
            if (tool == nullptr || tool->toolButtonStyle() != Qt::ToolButtonIconOnly) {
                Check(button->text(), where + " text");
            }
        }
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            Check(label->text(), where + " text");
        }
        if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            Check(group->title(), where + " title");
        }
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i) {
                Check(combo->itemText(i), where + " item");
            }
        }
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            Check(edit->placeholderText(), where + " placeholder");
        }
        if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
            Check(spin->prefix(), where + " prefix");
            Check(spin->suffix(), where + " suffix");
        }
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) {
            Check(spin->specialValueText(), where + " special value");
        }
        if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                Check(tabs->tabText(i), where + " tab");
                Check(tabs->tabToolTip(i), where + " tab tooltip");
            }
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model()) {
            for (int column = 0; column < view->model()->columnCount(); ++column) {
                Check(view->model()->headerData(column, Qt::Horizontal).toString(),
                      where + " column");
                Check(view->model()->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString(),
                      where + " column tooltip");
            }
        }
        for (QAction* action : widget->actions()) {
            Action(action, where);
        }
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            Check(menu->title(), where + " menu title");
        }
        Children(widget);
    }

    void Children(QWidget* widget) {
        for (QObject* child : widget->children()) {
            if (auto* inner = qobject_cast<QWidget*>(child)) {
                Widget(inner);
            }
        }
    }

    void Action(QAction* action, const QString& owner) {
        if (action->isSeparator() || actionsSeen.contains(action)) {
            return;
        }
        actionsSeen.insert(action);
        const QString where = owner + " > action \"" + Normal(action->text()) + "\"";
        Check(action->text(), where + " text");
        Check(action->toolTip(), where + " tooltip");
        Check(action->statusTip(), where + " status tip");
        Check(action->whatsThis(), where + " what's this");
        if (QMenu* menu = action->menu()) {
            Check(menu->title(), where + " menu title");
            for (QAction* entry : menu->actions()) {
                Action(entry, where);
            }
        }
    }

    std::vector<Finding> findings;

private:
    Catalogue catalogue;
    QSet<QString> seen;
    QSet<QAction*> actionsSeen;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_language_test <language>\n");
        return 2;
    }
    const QString language = QString::fromLocal8Bit(argv[1]);
    // The desktop's language, as a session would set it; the rest of the locale stays.
    setenv("LANGUAGE", argv[1], 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QStandardPaths::setTestModeEnabled(true);
    int qtArgc = 1;
    CQuillmarApp app(qtArgc, argv);
    if (!app.InitInstance()) {
        return 2;
    }
    QTest::qWait(50);

    Walk walk(Read(QString(QUILLMAR_SOURCE_DIR "/translations/quillmar_%1.ts").arg(language)));
    for (QWidget* window : QApplication::topLevelWidgets()) {
        walk.Widget(window);
    }
    app.ExitInstance();

    if (walk.findings.empty()) {
        std::printf("Every text of the window is in %s.\n", qPrintable(language));
        return 0;
    }
    std::printf("Texts of the window not translated into %s (%zu):\n", qPrintable(language),
                walk.findings.size());
    for (const Finding& finding : walk.findings) {
        std::printf("  %-9s \"%s\"   [%s%s]\n", finding.english ? "ENGLISH" : "MISSING",
                    qPrintable(finding.text), qPrintable(finding.where),
                    finding.english ? qPrintable(", context " + finding.context) : "");
    }
    std::printf("ENGLISH: the catalogue has the text, without a finished translation.\n"
                "MISSING: the text is not in the catalogue: wrap it in tr() and run the "
                "update_translations target.\n");
    return 1;
}
