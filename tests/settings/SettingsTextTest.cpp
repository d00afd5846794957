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

// Every field compared through the text itself: a field missing from the list, or read
// into another field, changes the second text.
TEST(SettingsText, EveryFieldComesBack) {
    const ProcessingSettings written = Unusual();
    ProcessingSettings read;
    std::string problem;
    ASSERT_TRUE(SettingsText::Read(SettingsText::Write(written), &read, &problem)) << problem;
    EXPECT_EQ(SettingsText::Write(read), SettingsText::Write(written));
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
    EXPECT_EQ(SettingsText::Write(loaded), SettingsText::Write(Unusual()));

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

// A preset edited by hand with a bad line: the message names it, the rest is applied.
TEST_F(PresetFiles, AHandEditedPresetWithABadLine) {
    std::filesystem::create_directories(base / "quillmar/presets");
    std::ofstream(base / "quillmar/presets/hand.preset") << "resize.smooth = 1\nflip = yes\n";
    ProcessingSettings loaded;
    std::string problem;
    bool partly = false;
    EXPECT_FALSE(Presets::Load("hand", &loaded, &problem, &partly));
    EXPECT_EQ(problem, "preset \"hand\": flip: cannot take \"yes\"");
    EXPECT_EQ(loaded.resizeSmooth, 1);
    // The window applies such a preset and tells of the line; the message's wording (which
    // is translated) is not what tells the two failures apart.
    EXPECT_TRUE(partly);
    EXPECT_FALSE(Presets::Load("missing", &loaded, &problem, &partly));
    EXPECT_FALSE(partly);
    EXPECT_FALSE(Presets::Load("../escape", &loaded, &problem, &partly));
    EXPECT_FALSE(partly);
}

} // namespace
