// The ways into the file list besides the chooser: the command line, drops onto the list
// and the preview, and the list's keys; and the chooser's filter rows. Everything goes
// through the list's own rules.
#include "GuiFixture.h"
#include "app/StartArguments.h"
#include "filelist/FileDropTarget.h"
#include "filelist/ImageFileTypes.h"
#include "preview/PreviewController.h"
#include "processing/ImageLock.h"
#include "ui/CommandIds.h"

#include <QAction>
#include <QDir>
#include <QMimeData>
#include <QRegularExpression>
#include <QStatusBar>
#include <QUrl>
#include <QWheelEvent>
#include <filesystem>

namespace {

// Size of the picture the view shows, read under imageLock because the preview's worker may be
// replacing displayImage; (0, 0) once nothing is shown.
QSize Shown(CChildView& view) {
    std::lock_guard lock(imageLock);
    return QSize(view.displayImage.Width(), view.displayImage.Height());
}

// ---- the chooser's filter rows ----

struct FilterCase {
    // Index into ImageFileTypes::FilterStrings(); shown says whether a file of this name must pass
    // that row.
    int row;
    const char* name;
    bool shown;
};

// Lets GoogleTest print a failing case by row and name instead of raw bytes.
void PrintTo(const FilterCase& c, std::ostream* out) {
    *out << "row " << c.row << " " << c.name;
}

// The patterns of one filter string, matched the strict way: case-sensitively, as the
// desktop portal and GTK dialogs do.
bool RowShows(int row, const QString& name) {
    // The patterns are the text inside the last brackets at the end of the filter, split at
    // spaces; for row 0 "*.[jJ][pP][gG]" is tried against "PHOTO.JPG" as an anchored glob, and the
    // first match returns true.
    const QString filter = ImageFileTypes::FilterStrings().at(row);
    const QRegularExpressionMatch patterns = QRegularExpression(R"(\(([^()]*)\)$)").match(filter);
    // A filter with no bracketed list at its end fails here and then lets no file through.
    EXPECT_TRUE(patterns.hasMatch()) << filter.toStdString();
    for (const QString& pattern : patterns.captured(1).split(' ', Qt::SkipEmptyParts)) {
        const QRegularExpression glob(QRegularExpression::wildcardToRegularExpression(pattern));
        if (glob.match(name).hasMatch()) {
            return true;
        }
    }
    return false;
}

class ChooserFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ChooserFilter, RowMatchesAnyLetterCase) {
    const FilterCase& c = GetParam();
    EXPECT_EQ(RowShows(c.row, c.name), c.shown) << "row " << c.row << ": " << c.name;
    // Only row 0 is compared with IsImageFileName, since the other rows each cover one type.
    if (c.row == 0) {
        // Paths handed over on the command line or dropped follow the first row.
        EXPECT_EQ(ImageFileTypes::IsImageFileName(c.name), c.shown) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ChooserFilter,
    ::testing::Values(
        FilterCase{0, "photo.jpg", true}, FilterCase{0, "PHOTO.JPEG", true},
        FilterCase{0, "x.Jpe", true}, FilterCase{0, "a.PNG", true}, FilterCase{0, "b.bmp", true},
        FilterCase{0, "c.GiF", true}, FilterCase{0, "scan.tif", true},
        FilterCase{0, "scan.TIFF", true}, FilterCase{0, "notes.txt", false},
        FilterCase{0, "photo.jpg.txt", false}, FilterCase{0, "photo", false},
        FilterCase{0, "photo.webp", true}, FilterCase{0, "IMG_0001.HEIC", true},
        FilterCase{0, "a.Heif", true}, FilterCase{0, "b.AVIF", true},
        FilterCase{0, "photo.jpgx", false}, FilterCase{0, "clip.mp4", false},
        FilterCase{1, "a.jpg", true}, FilterCase{1, "a.JPG", true}, FilterCase{1, "a.jPeG", true},
        FilterCase{1, "a.JPE", true}, FilterCase{1, "a.png", false}, FilterCase{1, "a.tif", false},
        FilterCase{2, "a.BMP", true}, FilterCase{2, "a.jpg", false}, FilterCase{3, "a.Png", true},
        FilterCase{3, "a.gif", false}, FilterCase{4, "a.GIF", true}, FilterCase{4, "a.png", false},
        FilterCase{5, "a.tif", true}, FilterCase{5, "a.TIF", true}, FilterCase{5, "a.Tiff", true},
        FilterCase{5, "a.jpg", false}, FilterCase{6, "a.WebP", true}, FilterCase{7, "a.heic", true},
        FilterCase{7, "a.HEIC", true}, FilterCase{8, "a.HIF", true}, FilterCase{9, "a.avif", true},
        FilterCase{9, "a.heic", false}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes '_': row 0, "photo.jpg", shown gives 0_photo_jpg_shown.
        std::string name = std::to_string(info.param.row) + "_" + info.param.name;
        for (char& ch : name) {
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name + (info.param.shown ? "_shown" : "_hidden");
    });

TEST(ChooserFilterRows, LabelsInOrder) {
    QStringList labels;
    for (const auto& row : ImageFileTypes::Rows()) {
        labels << row.label;
    }
    // The labels keep the plain extensions, while FilterStrings carries the case-proof patterns,
    // and the file list must offer exactly those strings.
    EXPECT_EQ(labels,
              (QStringList{"Supported files", "JPG files(*.jpg;*.jpeg;*.jpe)", "BMP files(*.bmp)",
                           "PNG files(*.png)", "GIF files(*.gif)", "TIF files(*.tif;*.tiff)",
                           "WEBP files(*.webp)", "HEIC files(*.heic)", "HEIF files(*.heif;*.hif)",
                           "AVIF files(*.avif)"}));
    EXPECT_EQ(TwFileListView::FileFilters(), ImageFileTypes::FilterStrings());
    // Each letter becomes a bracket of its lower and upper case; the star and the dot stay as they
    // are.
    EXPECT_EQ(ImageFileTypes::AnyCasePattern("tiff"), "*.[tT][iI][fF][fF]");
    EXPECT_EQ(ImageFileTypes::FilterStrings().front(),
              "Supported files (*.[jJ][pP][gG] *.[jJ][pP][eE][gG] *.[jJ][pP][eE] *.[pP][nN][gG] "
              "*.[bB][mM][pP] *.[gG][iI][fF] *.[tT][iI][fF] *.[tT][iI][fF][fF] *.[wW][eE][bB][pP] "
              "*.[hH][eE][iI][cC] *.[hH][eE][iI][fF] *.[hH][iI][fF] *.[aA][vV][iI][fF])");
}

// ---- the command line ----

struct ArgumentCase {
    // The case's name, used to print it and to name the generated test.
    const char* name;
    QStringList arguments;
    StartArguments::Outcome outcome;
    QStringList paths;
    bool recursive;
};

void PrintTo(const ArgumentCase& c, std::ostream* out) {
    *out << c.name;
}

class StartArgumentsTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(StartArgumentsTest, Parses) {
    const ArgumentCase& c = GetParam();
    // Paths and recursive are compared only for Run; for Help, Version and Error they go
    // unchecked, and the error text must be present exactly when the outcome is Error.
    const StartArguments parsed = ParseStartArguments(c.arguments);
    EXPECT_EQ(parsed.outcome, c.outcome);
    if (c.outcome == StartArguments::Outcome::Run) {
        EXPECT_EQ(parsed.paths, c.paths);
        EXPECT_EQ(parsed.recursive, c.recursive);
    }
    EXPECT_EQ(parsed.error.isEmpty(), c.outcome != StartArguments::Outcome::Error);
}

using O = StartArguments::Outcome;
// "--" ends the options, so a later "-r" or "--help" is a path; "--help" wins even after a path; a
// file address is decoded to a local path, %20 becoming a space; an unknown option is an error
// even beside a path.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartArgumentsTest,
    ::testing::Values(
        ArgumentCase{"None", {}, O::Run, {}, false},
        ArgumentCase{"Files", {"a.jpg", "/p/b.png"}, O::Run, {"a.jpg", "/p/b.png"}, false},
        ArgumentCase{"Recursive", {"-r", "dir"}, O::Run, {"dir"}, true},
        ArgumentCase{"RecursiveLong", {"dir", "--recursive"}, O::Run, {"dir"}, true},
        ArgumentCase{"DashesEndOptions", {"--", "-r", "--help"}, O::Run, {"-r", "--help"}, false},
        ArgumentCase{"LoneDashIsAPath", {"-"}, O::Run, {"-"}, false},
        ArgumentCase{
            "FileAddress", {"file:///p/my%20photo.jpg"}, O::Run, {"/p/my photo.jpg"}, false},
        ArgumentCase{"Help", {"a.jpg", "--help"}, O::Help, {}, false},
        ArgumentCase{"ShortHelp", {"-h"}, O::Help, {}, false},
        ArgumentCase{"Version", {"--version"}, O::Version, {}, false},
        ArgumentCase{"Unknown", {"--bogus", "a.jpg"}, O::Error, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- files and folders handed over at once ----

class OpenPathsTest : public GuiTest {
protected:
    // Creates the parent folders named in name before Picture writes the file there.
    QString Make(const std::string& name, int width, int height) {
        std::filesystem::create_directories(std::filesystem::path(dir.File(name)).parent_path());
        return QString::fromStdString(Picture(name, width, height));
    }
    QString PathOf(const std::string& name) { return QString::fromStdString(dir.File(name)); }
    QStringList Listed() {
        QStringList paths;
        for (int i = 0; i < List().topLevelItemCount(); ++i) {
            // Column 3 of each row holds the full path, the one compared with the paths handed
            // over.
            paths << List().topLevelItem(i)->text(3);
        }
        return paths;
    }
    // A drag from a file manager: enter, then drop, as the toolkit delivers them.
    bool Drop(QWidget* target, const QList<QUrl>& urls, Qt::KeyboardModifiers modifiers = {},
              Qt::DropAction proposed = Qt::MoveAction) {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at(target->width() / 2, target->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data,
                              Qt::LeftButton, modifiers);
        // The proposed action stands for what a file manager suggests, a move unless a test says
        // otherwise; the target must turn it into a copy.
        enter.setDropAction(proposed);
        QApplication::sendEvent(target, &enter);
        // A refused enter ends the drag here, as no drop follows a refused enter.
        if (!enter.isAccepted()) {
            return false;
        }
        EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                        modifiers);
        drop.setDropAction(proposed);
        QApplication::sendEvent(target, &drop);
        // Never a move: the file manager would delete its files.
        EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
        QApplication::processEvents(); // the paths are handed on queued
        return drop.isAccepted();
    }
    // Each path becomes a local file URL, the form a file manager puts in a drag.
    static QList<QUrl> Urls(const QStringList& paths) {
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls << QUrl::fromLocalFile(path);
        }
        return urls;
    }
};

TEST_F(OpenPathsTest, FilesFolderDuplicateNonImageAndMissingPath) {
    const QString first = Make("first.png", 7, 5);
    const QString b = Make("album/b.JPG", 3, 3);
    const QString a = Make("album/a.png", 2, 2);
    Make("album/deeper/c.png", 2, 2);
    WriteFileBytes(dir.File("album/readme.txt"), "not a picture");
    WriteFileBytes(dir.File("notes.txt"), "not a picture");
    std::filesystem::create_directories(dir.File("empty"));

    // The second argument false reads folders one level deep, so album/deeper/c.png stays out.
    const PathExpansion result =
        List().OpenPaths({first, PathOf("album"), first, PathOf("notes.txt"), PathOf("gone.jpg"),
                          PathOf("empty"), b},
                         false);
    // The folder's image files directly inside it, sorted by name; each file once.
    EXPECT_EQ(Listed(), (QStringList{first, a, b}));
    // files lists what was added, in the order of the list; each other kind of path is reported in
    // its own list.
    EXPECT_EQ(result.files, (QStringList{first, a, b}));
    EXPECT_EQ(result.notImages, QStringList{PathOf("notes.txt")});
    EXPECT_EQ(result.missing, QStringList{PathOf("gone.jpg")});
    EXPECT_EQ(result.foldersWithoutImages, QStringList{PathOf("empty")});
    for (int i = 0; i < List().topLevelItemCount(); ++i) {
        EXPECT_EQ(List().topLevelItem(i)->text(2), "Ready");
    }
    // The first is shown.
    EXPECT_EQ(View().currentFile, first.toStdString());
    EXPECT_EQ(Shown(View()), QSize(7, 5));
    // The status bar sums up: the count added first, then each problem with the file's name.
    const QString report = frame->statusBar()->currentMessage();
    EXPECT_TRUE(report.startsWith("3 files added")) << report.toStdString();
    EXPECT_TRUE(report.contains("not found (gone.jpg)")) << report.toStdString();
    EXPECT_TRUE(report.contains("not an image file (notes.txt)")) << report.toStdString();

    // Handed over again: nothing is listed twice, and the first is shown again.
    frame->preview->RequestPreview(&View(), StageIndex::File, a.toStdString());
    List().OpenPaths({PathOf("album/"), first}, false);
    EXPECT_EQ(Listed(), (QStringList{first, a, b}));
    EXPECT_EQ(View().currentFile, a.toStdString());
    EXPECT_TRUE(frame->statusBar()->currentMessage().startsWith("0 files added, 3 listed already"));
}

TEST_F(OpenPathsTest, RecursiveFoldersSkipLinkedAndHiddenFolders) {
    const QString top = Make("tree/top.gif", 2, 2);
    const QString inner = Make("tree/b/inner.tif", 2, 2);
    const QString first = Make("tree/a/x.bmp", 2, 2);
    Make("tree/.hidden/no.png", 2, 2);
    std::filesystem::create_directory_symlink(dir.File("tree"), dir.File("tree/loop"));
    List().AddPaths({PathOf("tree")}, true);
    EXPECT_EQ(Listed(), (QStringList{top, first, inner}));
}

TEST_F(OpenPathsTest, RelativePathsMeetTheSameFileGivenInFull) {
    const QString full = Make("rel/p.png", 2, 2);
    List().AddFile(full);
    const QString before = QDir::currentPath();
    // The working folder is process-wide, so it is put back right after the call, before any check
    // can stop the test.
    ASSERT_TRUE(QDir::setCurrent(PathOf("rel")));
    // All three relative forms resolve to the file already listed by its full path, so
    // result.files holds it once and the list does not grow.
    const PathExpansion result = List().AddPaths({"p.png", "./p.png", "../rel/p.png"}, false);
    QDir::setCurrent(before);
    EXPECT_EQ(result.files, QStringList{full});
    EXPECT_EQ(Listed(), QStringList{full});
}

// sublink/.. is the folder above the link's target: the file queued is the one the system
// opens for the path, never lk/other/photo.png beside the link.
TEST_F(OpenPathsTest, DotDotAfterASymbolicLinkQueuesTheFileTheSystemOpens) {
    const QString real = Make("lk/real/photo.png", 3, 2);
    Make("lk/other/photo.png", 2, 2);
    std::filesystem::create_directories(dir.File("lk/real/deep"));
    std::filesystem::create_directory_symlink("../real/deep", dir.File("lk/other/sublink"));
    // Once resolved through the link, both paths name the same file, so only one entry results.
    const PathExpansion result =
        List().AddPaths({PathOf("lk/other/sublink/../photo.png"), real}, false);
    EXPECT_EQ(result.files, QStringList{real});
    EXPECT_EQ(Listed(), QStringList{real});
}

TEST_F(OpenPathsTest, DropOntoTheListQueuesWithoutOpening) {
    const QString a = Make("drop/a.png", 4, 4);
    const QString b = Make("drop/sub/b.png", 4, 4);
    List().AddFile(a);
    const std::string shownBefore = View().currentFile;
    // A plain drop reads the folder one level deep, so drop/sub/b.png waits for the Shift drop; a,
    // already listed, is not added again, and the missing file is reported by name.
    ASSERT_TRUE(Drop(List().viewport(), Urls({PathOf("drop"), a, PathOf("drop/none.png")})));
    EXPECT_EQ(Listed(), QStringList{a});
    EXPECT_EQ(View().currentFile, shownBefore);
    EXPECT_TRUE(frame->statusBar()->currentMessage().contains("not found (none.png)"));
    // Shift takes the subfolders too.
    ASSERT_TRUE(Drop(List().viewport(), Urls({PathOf("drop")}), Qt::ShiftModifier));
    EXPECT_EQ(Listed(), (QStringList{a, b}));
}

TEST_F(OpenPathsTest, DropOntoThePreviewQueuesAndShowsTheFirst) {
    const QString a = Make("a.png", 9, 4);
    const QString b = Make("b.png", 4, 4);
    // A drop on the preview lists the files in order and shows the first, here 9 by 4; the copy
    // proposed is kept.
    ASSERT_TRUE(Drop(View().viewport(), Urls({a, b}), {}, Qt::CopyAction));
    EXPECT_EQ(Listed(), (QStringList{a, b}));
    EXPECT_EQ(View().currentFile, a.toStdString());
    EXPECT_EQ(Shown(View()), QSize(9, 4));
}

TEST_F(OpenPathsTest, DragsWithoutLocalFilesAreRefused) {
    // A web address carries no local file, so the list refuses it at enter and nothing is listed.
    EXPECT_FALSE(Drop(List().viewport(), {QUrl("https://example.org/photo.jpg")}));
    QMimeData text;
    text.setText("/tmp/photo.jpg");
    // A path given as plain text is not taken as a file.
    EXPECT_TRUE(FileDropTarget::LocalPaths(&text).isEmpty());
    EXPECT_EQ(List().topLevelItemCount(), 0);
}

TEST_F(OpenPathsTest, DeleteRemovesTheSelectionAndReturnOpensTheFocusedItem) {
    const QString a = Make("a.png", 6, 3);
    const QString b = Make("b.png", 5, 5);
    const QString c = Make("c.png", 2, 8);
    for (const QString& path : {a, b, c}) {
        List().AddFile(path);
    }
    // Return opens the current item, row 2, which is c at 2 by 8.
    List().setCurrentItem(List().topLevelItem(2));
    QTest::keyClick(&List(), Qt::Key_Return);
    EXPECT_EQ(View().currentFile, c.toStdString());
    EXPECT_EQ(Shown(View()), QSize(2, 8));

    List().clearSelection();
    List().topLevelItem(0)->setSelected(true);
    List().topLevelItem(2)->setSelected(true);
    // Delete removes only the selected rows 0 and 2; c, the shown file, was among them, so the
    // view empties.
    QTest::keyClick(&List(), Qt::Key_Delete);
    EXPECT_EQ(Listed(), QStringList{b});
    EXPECT_EQ(Shown(View()), QSize(0, 0)); // the shown file was among them

    // Ctrl+Delete is not the list's key; Ctrl+Enter stays the frame's "Resize all files".
    List().topLevelItem(0)->setSelected(true);
    // With b selected, Ctrl+Delete leaves the list unchanged.
    QTest::keyClick(&List(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Listed(), QStringList{b});
}

TEST_F(OpenPathsTest, TooltipsShowTheWholePath) {
    const QString path = Make("a rather long folder name/and a long file name.png", 2, 2);
    List().AddFile(path);
    // Columns 0 and 3 both carry the whole path, spaces included.
    EXPECT_EQ(List().topLevelItem(0)->toolTip(0), path);
    EXPECT_EQ(List().topLevelItem(0)->toolTip(3), path);
}

TEST_F(OpenPathsTest, CtrlWheelZoomsOneStepPerNotch) {
    frame->preview->RequestPreview(&View(), StageIndex::File, Make("z.png", 40, 30).toStdString());
    // Actual size starts the zoom at 1.0, so each step below reads as a tenth.
    View().OnActualSize();
    auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(10, 10);
        QWheelEvent event(at, View().viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(View().viewport(), &event);
    };
    // 120 wheel units make one notch of 0.1: -120 gives 0.9, and -240 gives two notches to 0.7.
    wheel(-120, Qt::ControlModifier);
    EXPECT_NEAR(View().zoomFactor, 0.9, 1e-5);
    // The zoom-out action is checked as well, so the wheel's zoom reached the frame's actions and
    // not only the view.
    EXPECT_TRUE(frame->Action(CommandIds::kZoomOut)->isChecked()); // through the routing
    wheel(-240, Qt::ControlModifier);
    EXPECT_NEAR(View().zoomFactor, 0.7, 1e-5);
    // A touchpad's small pieces add up to one notch.
    wheel(60, Qt::ControlModifier);
    EXPECT_NEAR(View().zoomFactor, 0.7, 1e-5);
    wheel(60, Qt::ControlModifier);
    EXPECT_NEAR(View().zoomFactor, 0.8, 1e-5);
    // Without Ctrl the wheel does not zoom.
    wheel(120, Qt::NoModifier);
    EXPECT_NEAR(View().zoomFactor, 0.8, 1e-5);
}

} // namespace
