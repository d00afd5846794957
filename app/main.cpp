// Quillmar: prepares many photographs at once.
#include "CMainFrame.h"
#include "CQuillmarApp.h"
#include "QuillmarBuildInfo.h"
#include "StartArguments.h"
#include "filelist/TwFileListPane.h"
#include "filelist/TwFileListView.h"
#include "image/FormatTable.h"
#include "image/codecs/SafeFileWriter.h"

#include <QTimer>
#include <cstdio>

namespace {

QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

// Prints what the terminal asked for; false when the program should start.
bool AnswerInTerminal(const StartArguments& start, int* exitCode) {
    switch (start.outcome) {
    case StartArguments::Outcome::Help:
        std::fputs(StartHelpText().toLocal8Bit().constData(), stdout);
        *exitCode = 0;
        return true;
    case StartArguments::Outcome::Version:
        std::printf("quillmar %s\n", QUILLMAR_VERSION);
        *exitCode = 0;
        return true;
    case StartArguments::Outcome::Error:
        std::fprintf(stderr, "quillmar: %s\nTry 'quillmar --help' for more.\n",
                     start.error.toLocal8Bit().constData());
        *exitCode = 2;
        return true;
    case StartArguments::Outcome::Run:
        break;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    // --help and --version need no display: answered before the toolkit starts. The
    // toolkit's own options (-platform, -style ...) are left for it to take out.
    const StartArguments early = ParseStartArguments(Arguments(argc, argv));
    if (early.outcome != StartArguments::Outcome::Error && AnswerInTerminal(early, &exitCode)) {
        return exitCode;
    }
    // A signal that ends the program while a result is written leaves no temporary file.
    InstallTemporaryFileCleanup();
    CQuillmarApp app(argc, argv);
    const StartArguments start = ParseStartArguments(app.arguments().mid(1));
    if (AnswerInTerminal(start, &exitCode)) {
        return exitCode;
    }
    if (!app.InitInstance()) {
        return 1;
    }
    if (!start.paths.isEmpty()) {
        // Once the window is up: the first file is opened through the progress dialog.
        QTimer::singleShot(0, &app, [&app, &start] {
            const PathExpansion expansion =
                app.MainFrame()->fileListPane->view->OpenPaths(start.paths, start.recursive);
            const auto tell = [](const QStringList& paths, const QString& what) {
                for (const QString& path : paths) {
                    std::fprintf(stderr, "quillmar: %s: %s\n", path.toLocal8Bit().constData(),
                                 what.toLocal8Bit().constData());
                }
            };
            tell(expansion.missing, QCoreApplication::translate("main", "no such file or folder"));
            const std::string formats = FormatTable::Descriptions(
                QCoreApplication::translate("main", " or ").toStdString());
            tell(expansion.notImages, QCoreApplication::translate("main", "not an image file (%1)")
                                          .arg(QString::fromStdString(formats)));
            tell(expansion.foldersWithoutImages,
                 QCoreApplication::translate("main", "no image files in this folder"));
            tell(expansion.resultsFoldersSkipped,
                 QCoreApplication::translate("main", "the export folder, not read"));
            tell(expansion.unreadableFolders,
                 QCoreApplication::translate("main", "folder cannot be read"));
            tell(expansion.linksNotFollowed,
                 QCoreApplication::translate("main", "link to a folder, not followed"));
        });
    }
    const int result = app.exec();
    app.ExitInstance();
    return result;
}
