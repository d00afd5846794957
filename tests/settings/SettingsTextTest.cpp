// The settings as text: every field comes back as it was written, bad lines are named and
// change nothing, and presets live in their own files under the configuration folder.
#include "settings/SettingsText.h"

#include "settings/Presets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

ProcessingSettings Unusual() {
    ProcessingSettings s;
    s.flipEnabled = s.flipVertical = 1;
    s.rotateEnabled = 1;
    s.rotateClockwise = 0;
    s.rotateAngle = 271.25f;
    s.cutTopEnabled = 1;
    s.cutTopByPixel = 0;
    s.cutTopValue = 12;
    s.resizeWidthEnabled = 1;
    s.resizeWidthByPixel = 1;
    s.resizeWidthValue = 1920;
    s.resizeHeightValue = 150;
    s.resizeSmooth = 1;
    s.resizeMode = 3;
    s.resizeShrinkOnly = 1;
    s.overwriteOriginal = 0;
    s.exportFolder = "/srv/web copies";
    s.exportNamePattern = "{date}_{n:3}";
    s.moveOriginalsToTrash = 1;
    s.saveFormat = ProcessingSettings::SaveFormat::Png;
    s.jpegQuality = 91;
    s.jpegFullColour = 1;
    s.pngCompression = ProcessingSettings::PngCompression::Smallest;
    s.tiffCompression = ProcessingSettings::TiffCompression::Deflate;
    s.losslessWhenPossible = 0;
    s.metadata = ProcessingSettings::Metadata::RemoveLocation;
    return s;
}

// The whole record compared, not its text: a field the text misses, or reads into another
// field, stays or becomes different (SettingsSchemaTest does the same for each field alone).
TEST(SettingsText, EveryFieldComesBack) {
    const ProcessingSettings written = Unusual();
    ProcessingSettings read;
    std::string problem;
    ASSERT_TRUE(SettingsText::Read(SettingsText::Write(written), &read, &problem)) << problem;
    EXPECT_TRUE(read == written) << SettingsText::Write(read);
    EXPECT_EQ(read.rotateAngle, 271.25f);
    EXPECT_EQ(read.exportFolder, "/srv/web copies");
    EXPECT_EQ(read.metadata, ProcessingSettings::Metadata::RemoveLocation);
    EXPECT_NE(SettingsText::Write(read), SettingsText::Write(ProcessingSettings{}));
}

TEST(SettingsText, BadLinesAreNamedAndChangeNothing) {
    const struct {
        const char* line;
        const char* problem;
    } cases[] = {
        {"resize.width.value = 20001", "resize.width.value: cannot take \"20001\""},
        {"resize.width.value = 12px", "resize.width.value: cannot take \"12px\""},
        {"flip = 2", "flip: cannot take \"2\""},
        {"rotate.angle = 361", "rotate.angle: cannot take \"361\""},
        {"save.format = heic", "save.format: cannot take \"heic\""},
        {"save.jpeg.quality = 0", "save.jpeg.quality: cannot take \"0\""},
        {"export.name = a/{name}", "export.name: cannot take \"a/{name}\""},
        {"colour = red", "unknown setting \"colour\""},
        {"just words", "unknown setting \"just words\""},
        // Percent by default: 5000 % is beyond the size's bound.
        {"resize.width.value = 5000",
         "resize.width.value: Please input a value between 0 and 2000."},
    };
    // A sizing mode counts pixels whatever the unit flag says: a long edge of 3000 stays.
    ProcessingSettings edge;
    std::string trouble;
    EXPECT_TRUE(SettingsText::Read("resize.mode = 1\nresize.width.value = 3000\n", &edge, &trouble))
        << trouble;
    EXPECT_EQ(edge.resizeWidthValue, 3000);
    for (const auto& c : cases) {
        ProcessingSettings settings;
        std::string problem;
        EXPECT_FALSE(SettingsText::Read(std::string("# a comment\n\nflip = 1\n") + c.line + "\n",
                                        &settings, &problem))
            << c.line;
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(settings.flipEnabled, 1) << "the good lines are still read";
        EXPECT_EQ(SettingsText::Write(settings), [] {
            ProcessingSettings expected;
            expected.flipEnabled = 1;
            return SettingsText::Write(expected);
        }()) << c.line;
    }
}

class PresetFiles : public ::testing::Test {
protected:
    void SetUp() override {
        base = std::filesystem::temp_directory_path() /
               ("quillmar-presets-" + std::to_string(::getpid()));
        std::filesystem::remove_all(base);
        const char* old = std::getenv("XDG_CONFIG_HOME");
        saved = old != nullptr ? old : "";
        hadOld = old != nullptr;
        setenv("XDG_CONFIG_HOME", base.c_str(), 1);
    }
    void TearDown() override {
        if (hadOld) {
            setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        std::filesystem::remove_all(base);
    }
    std::filesystem::path base;
    std::string saved;
    bool hadOld = false;
};

TEST_F(PresetFiles, SavedListedLoadedRemoved) {
    std::string problem;
    EXPECT_TRUE(Presets::Names().empty());
    ASSERT_TRUE(Presets::Save("web 1920", Unusual(), &problem)) << problem;
    ASSERT_TRUE(Presets::Save("archive", ProcessingSettings{}, &problem)) << problem;
    EXPECT_EQ(Presets::Folder(), (base / "quillmar/presets").string());
    EXPECT_TRUE(std::filesystem::exists(base / "quillmar/presets/web 1920.preset"));
    EXPECT_EQ(Presets::Names(), (std::vector<std::string>{"archive", "web 1920"}));

    ProcessingSettings loaded;
    ASSERT_TRUE(Presets::Load("web 1920", &loaded, &problem)) << problem;
    EXPECT_EQ(SettingsText::Write(loaded, SettingsText::Scope::Preset),
              SettingsText::Write(Unusual(), SettingsText::Scope::Preset));

    ASSERT_TRUE(Presets::Remove("archive", &problem));
    EXPECT_EQ(Presets::Names(), (std::vector<std::string>{"web 1920"}));
    EXPECT_FALSE(Presets::Load("archive", &loaded, &problem));
    EXPECT_NE(problem.find("no preset named \"archive\""), std::string::npos) << problem;
}

TEST_F(PresetFiles, NamesThatAreNotFileNamesAreRefused) {
    for (const std::string& name : std::vector<std::string>{
             "", "../escape", "a/b", ".hidden", std::string(101, 'x'), std::string("tab\there")}) {
        std::string problem;
        EXPECT_FALSE(Presets::Save(name, ProcessingSettings{}, &problem)) << name;
        EXPECT_FALSE(problem.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(base / "quillmar"));
    EXPECT_FALSE(std::filesystem::exists(base / "escape.preset"));
}

// A preset edited by hand with a bad line: the message names it and its line, the rest is
// applied.
TEST_F(PresetFiles, AHandEditedPresetWithABadLine) {
    std::filesystem::create_directories(base / "quillmar/presets");
    std::ofstream(base / "quillmar/presets/hand.preset") << "resize.smooth = 1\nflip = yes\n";
    ProcessingSettings loaded;
    std::string problem;
    Presets::LoadNotes notes;
    EXPECT_FALSE(Presets::Load("hand", &loaded, &problem, &notes));
    EXPECT_EQ(problem, "preset \"hand\", line 2: flip: cannot take \"yes\"");
    EXPECT_EQ(loaded.resizeSmooth, 1);
    // The window applies such a preset and tells of the line; the message's wording (which
    // is translated) is not what tells the two failures apart.
    EXPECT_TRUE(notes.partly);
    EXPECT_FALSE(Presets::Load("missing", &loaded, &problem, &notes));
    EXPECT_FALSE(notes.partly);
    EXPECT_FALSE(Presets::Load("../escape", &loaded, &problem, &notes));
    EXPECT_FALSE(notes.partly);
}

// Where results go is the window's and the command line's to say each time, never a
// preset's: saved without it, and passed over (with one notice) when an older file has it.
TEST(SettingsText, APresetsTextHoldsNothingOfWhereResultsGo) {
    const std::string everything = SettingsText::Write(Unusual());
    const std::string preset = SettingsText::Write(Unusual(), SettingsText::Scope::Preset);
    for (const char* key :
         {"export.overwrite", "export.folder", "export.trash", "export.existing"}) {
        EXPECT_TRUE(SettingsText::IsPlacement(key)) << key;
        EXPECT_NE(everything.find(std::string(key) + " ="), std::string::npos) << key;
        EXPECT_EQ(preset.find(std::string(key) + " ="), std::string::npos) << key;
    }
    // What is done to the picture, how it is saved and how it is named stay.
    for (const char* key : {"resize.width.value", "save.format", "export.name", "save.metadata"}) {
        EXPECT_FALSE(SettingsText::IsPlacement(key)) << key;
        EXPECT_NE(preset.find(std::string(key) + " ="), std::string::npos) << key;
    }

    // Read as a preset, the whole text sets everything but where results go.
    ProcessingSettings read;
    read.existingFiles = ProcessingSettings::ExistingFiles::Number;
    const ProcessingSettings before = read;
    SettingsText::ReadNotes notes;
    std::string problem;
    ASSERT_TRUE(
        SettingsText::Read(everything, &read, &problem, SettingsText::Scope::Preset, &notes))
        << problem;
    EXPECT_TRUE(notes.skippedPlacement);
    EXPECT_EQ(read.overwriteOriginal, before.overwriteOriginal);
    EXPECT_EQ(read.exportFolder, before.exportFolder);
    EXPECT_EQ(read.moveOriginalsToTrash, before.moveOriginalsToTrash);
    EXPECT_EQ(read.existingFiles, ProcessingSettings::ExistingFiles::Number);
    EXPECT_EQ(read.resizeWidthValue, 1920);
    EXPECT_EQ(read.exportNamePattern, "{date}_{n:3}");
    // The same lines as the window's remembered form: all of them.
    ASSERT_TRUE(SettingsText::Read(everything, &read, &problem));
    EXPECT_EQ(SettingsText::Write(read), everything);
}

TEST(SettingsText, TakePlacementCopiesWhereResultsGoAndNothingElse) {
    ProcessingSettings from = Unusual();
    from.existingFiles = ProcessingSettings::ExistingFiles::Replace;
    ProcessingSettings to;
    SettingsText::TakePlacement(from, &to);
    EXPECT_EQ(to.overwriteOriginal, 0);
    EXPECT_EQ(to.exportFolder, "/srv/web copies");
    EXPECT_EQ(to.moveOriginalsToTrash, 1);
    EXPECT_EQ(to.existingFiles, ProcessingSettings::ExistingFiles::Replace);
    EXPECT_EQ(SettingsText::Write(to, SettingsText::Scope::Preset),
              SettingsText::Write(ProcessingSettings{}, SettingsText::Scope::Preset));
}

// A preset file written before presets left out where results go: it is read without it,
// the settings it does hold are applied, and the notice says so.
TEST_F(PresetFiles, AnOlderPresetIsReadWithoutWhereResultsGo) {
    std::filesystem::create_directories(base / "quillmar/presets");
    std::ofstream(base / "quillmar/presets/web.preset")
        << "flip = 1\nexport.overwrite = 1\nexport.folder = /elsewhere\nexport.trash = 0\n"
           "export.existing = replace\n";
    ProcessingSettings form;
    form.overwriteOriginal = 0;
    form.exportFolder = "/srv/out";
    form.moveOriginalsToTrash = 1;
    ProcessingSettings loaded = form;
    std::string problem;
    Presets::LoadNotes notes;
    ASSERT_TRUE(Presets::Load("web", &loaded, &problem, &notes)) << problem;
    EXPECT_EQ(notes.notice, "preset web: where results go is not taken from presets");
    EXPECT_EQ(loaded.flipEnabled, 1);
    EXPECT_EQ(loaded.overwriteOriginal, 0);
    EXPECT_EQ(loaded.exportFolder, "/srv/out");
    EXPECT_EQ(loaded.moveOriginalsToTrash, 1);
    EXPECT_EQ(loaded.existingFiles, ProcessingSettings::ExistingFiles::Auto);

    // Saved again, it holds none of it; read again, there is nothing to tell.
    ASSERT_TRUE(Presets::Save("web", Unusual(), &problem)) << problem;
    std::ifstream saved(base / "quillmar/presets/web.preset");
    const std::string text((std::istreambuf_iterator<char>(saved)),
                           std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("export.overwrite"), std::string::npos) << text;
    EXPECT_EQ(text.find("export.trash"), std::string::npos) << text;
    ASSERT_TRUE(Presets::Load("web", &loaded, &problem, &notes)) << problem;
    EXPECT_EQ(notes.notice, "");
}

// A value that would fail every file refuses the preset as a whole, named by its line,
// with the message the command line gives; the settings are left as they were.
TEST_F(PresetFiles, AValueThatWouldFailEveryFileRefusesThePreset) {
    std::filesystem::create_directories(base / "quillmar/presets");
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"# by hand\nflip = 1\nresize.width = 1\n\nresize.smooth = 1\n\nresize.width.value = 0\n",
         "preset \"web\", line 7: resize.width.value: Please input a value between 1 and 2000."},
        {"resize.height.value = 0\nresize.height.pixels = 1\nresize.height = 1\n",
         "preset \"web\", line 1: resize.height.value: Please input a value between 1 and 20000."},
        {"resize.mode = 1\nresize.width.value = 0\n",
         "preset \"web\", line 2: resize.width.value: Please input a value between 1 and 20000."},
        {"cut.left = 1\ncut.left.pixels = 0\ncut.right.pixels = 0\ncut.left.value = 60\n"
         "cut.right.value = 40\ncut.right = 1\n",
         "preset \"web\", line 5: cut.left.value, cut.right.value: the margins leave nothing of "
         "the picture"},
    };
    for (const auto& c : cases) {
        std::ofstream(base / "quillmar/presets/web.preset", std::ios::trunc) << c.text;
        ProcessingSettings settings;
        settings.rotateEnabled = 1;
        const std::string before = SettingsText::Write(settings);
        std::string problem;
        Presets::LoadNotes notes;
        EXPECT_FALSE(Presets::Load("web", &settings, &problem, &notes)) << c.text;
        EXPECT_EQ(problem, c.problem);
        EXPECT_FALSE(notes.partly) << c.text;
        EXPECT_EQ(SettingsText::Write(settings), before) << c.text;
    }
}

} // namespace
