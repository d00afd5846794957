// quillmar-batch's options as its table declares them: every option is listed in --help and
// taken by the parser, the help's bounds, defaults and words are the settings' own, and the
// words of --format name the formats the program writes.
#include "app/batch/BatchOptions.h"

#include "image/FormatTable.h"
#include "processing/ResultNames.h"
#include "settings/InputValidation.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return lower;
}

OptionCompletion Completion(const std::string& name) {
    for (const OptionCompletion& option : BatchOptionCompletions()) {
        if (option.names[0] == name) {
            return option;
        }
    }
    throw std::runtime_error("no option " + name);
}

// Each word of --format chooses the format of that name: the settings' words, the format
// table and the formats results are written in agree, word for word.
TEST(BatchOptionsTable, EachFormatWordChoosesTheFormatOfThatName) {
    std::set<std::string> writable;
    for (const ImageFormat& format : FormatTable::Formats()) {
        if (format.Writable()) {
            writable.insert(Lower(format.description));
        }
    }
    const std::vector<std::string> words = Completion("--format").words;
    EXPECT_EQ(std::set<std::string>(words.begin(), words.end()), writable);
    for (const std::string& word : words) {
        BatchOptions options;
        std::string error;
        ASSERT_EQ(ParseBatchOptions({"--format", word, "f"}, &options, &error), ParseOutcome::Run)
            << word << ": " << error;
        const ImageFormat* chosen = ChosenSaveFormat(options.settings);
        ASSERT_NE(chosen, nullptr) << word;
        EXPECT_EQ(Lower(chosen->description), word);
    }
}

// No option is taken without being listed, and none listed is unknown to the parser.
TEST(BatchOptionsTable, EveryOptionIsListedInTheHelpAndTaken) {
    const std::string help = BatchHelpText();
    std::set<std::string> names;
    for (const OptionCompletion& option : BatchOptionCompletions()) {
        for (const std::string& name : option.names) {
            EXPECT_TRUE(names.insert(name).second) << "two options named " << name;
            const bool listed = help.find("    " + name) != std::string::npos ||
                                help.find(", " + name) != std::string::npos;
            EXPECT_TRUE(listed) << name;
            std::vector<std::string> arguments{name};
            if (option.value != CompletedValue::None) {
                arguments.push_back(option.words.empty() ? "1" : option.words[0]);
            }
            arguments.push_back("f");
            BatchOptions options;
            std::string error;
            ParseBatchOptions(arguments, &options, &error);
            EXPECT_EQ(error.rfind("unknown option", 0), std::string::npos) << name;
            if (option.value == CompletedValue::None) {
                EXPECT_EQ(error.find("takes no value"), std::string::npos) << name;
            }
        }
    }
}

// The help's bounds and defaults are the settings' constants, and no place is left unfilled.
TEST(BatchOptionsTable, TheHelpTakesItsBoundsAndDefaultsFromTheSettings) {
    using namespace InputValidation;
    const std::string help = BatchHelpText();
    for (const char* place :
         {"{least}", "{most}", "{percent}", "{default}", "{default:", "{words}", "{read-only}"}) {
        EXPECT_EQ(help.find(place), std::string::npos) << place;
    }
    const std::string pixels = std::to_string(kPixelBound);
    const std::string expected[] = {
        "by pixels (0.." + pixels + ") or percent (0.." + std::to_string(kMarginPercentBound) + ")",
        "by pixels (" + std::to_string(kLeastSize) + ".." + pixels + ") or percent (" +
            std::to_string(kLeastSize) + ".." + std::to_string(kSizePercentBound) + ")",
        "(default " + std::to_string(ProcessingSettings::kDefaultJpegQuality) + ")",
        "(default " + std::to_string(ProcessingSettings::kDefaultWebpQuality) + ")",
        "(default\n                             " +
            std::to_string(ProcessingSettings::kDefaultAvifQuality) + ")",
        "--existing auto | fail | number | replace\n",
    };
    for (const std::string& text : expected) {
        EXPECT_NE(help.find(text), std::string::npos) << text;
    }
}

// The words people type: a format by its name or extension in any case, a unit after a
// space inside one quoted argument, a negative angle. Each gives the settings the form's
// own choice would.
TEST(BatchOptionsWords, WhatPeopleTypeIsTakenAsTheyMeanIt) {
    using S = ProcessingSettings;
    using F = S::SaveFormat;
    const struct {
        std::vector<std::string> arguments;
        std::function<void(S*)> meant;
    } cases[] = {
        {{"--format", "jpg"}, [](S* s) { s->saveFormat = F::Jpeg; }},
        {{"--format", "JPEG"}, [](S* s) { s->saveFormat = F::Jpeg; }},
        {{"--format", "Jpe"}, [](S* s) { s->saveFormat = F::Jpeg; }},
        {{"--format=tif"}, [](S* s) { s->saveFormat = F::Tiff; }},
        {{"--format", "TIFF"}, [](S* s) { s->saveFormat = F::Tiff; }},
        {{"--format", "WebP"}, [](S* s) { s->saveFormat = F::Webp; }},
        {{"--format", "AVIF"}, [](S* s) { s->saveFormat = F::Avif; }},
        {{"--existing", "Replace", "--output-folder", "o"},
         [](S* s) {
             s->existingFiles = S::ExistingFiles::Replace;
             s->overwriteOriginal = 0;
             s->exportFolder = "o";
         }},
        {{"--width", "50 %"},
         [](S* s) {
             s->resizeWidthEnabled = 1;
             s->resizeWidthByPixel = 0;
             s->resizeWidthValue = 50;
         }},
        {{"--height", "1080  px"},
         [](S* s) {
             s->resizeHeightEnabled = 1;
             s->resizeHeightByPixel = 1;
             s->resizeHeightValue = 1080;
         }},
        {{"--cut-left=10 %"},
         [](S* s) {
             s->cutLeftEnabled = 1;
             s->cutLeftByPixel = 0;
             s->cutLeftValue = 10;
         }},
        {{"--rotate", "-90"},
         [](S* s) {
             s->rotateEnabled = 1;
             s->rotateClockwise = 0;
             s->rotateAngle = 90;
         }},
        {{"--rotate=-12.5"},
         [](S* s) {
             s->rotateEnabled = 1;
             s->rotateClockwise = 0;
             s->rotateAngle = 12.5f;
         }},
        {{"--rotate", "90"},
         [](S* s) {
             s->rotateEnabled = 1;
             s->rotateAngle = 90;
         }},
        // The last angle given is the one: its sign too.
        {{"--rotate", "-90", "--rotate", "45"},
         [](S* s) {
             s->rotateEnabled = 1;
             s->rotateAngle = 45;
         }},
        {{"--rotate", "45", "--rotate", "-90"},
         [](S* s) {
             s->rotateEnabled = 1;
             s->rotateClockwise = 0;
             s->rotateAngle = 90;
         }},
        {{"--rotate", "90", "--counter-clockwise"},
         [](S* s) {
             s->rotateEnabled = 1;
             s->rotateClockwise = 0;
             s->rotateAngle = 90;
         }},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back("f.jpg");
        BatchOptions options;
        std::string error;
        const std::string what = arguments[0] + " " + (arguments.size() > 2 ? arguments[1] : "");
        ASSERT_EQ(ParseBatchOptions(arguments, &options, &error), ParseOutcome::Run)
            << what << ": " << error;
        ProcessingSettings meant;
        c.meant(&meant);
        EXPECT_TRUE(options.settings == meant) << what;
    }
}

// What is still refused, and why: a negative angle with --counter-clockwise could mean
// either way, a format no one can write, a sign where only the angle takes one.
TEST(BatchOptionsWords, AmbiguousOrUnknownWordsAreRefusedSayingWhy) {
    const std::string twoWays =
        "a negative angle already turns counter-clockwise; give one of the two";
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--rotate", "-90", "--counter-clockwise"},
         "--rotate -90, --counter-clockwise: " + twoWays},
        {{"--counter-clockwise", "--rotate=-90"}, "--rotate -90, --counter-clockwise: " + twoWays},
        {{"--rotate", "-"}, "--rotate: Please input digits."},
        {{"--rotate", "--90"}, "--rotate: Please input digits."},
        {{"--rotate", "-360.5"}, "--rotate: Please input a value between 0 and 360."},
        {{"--width", "-50 %"}, "--width: Please input digits."},
        {{"--width", "50 % "}, "--width: Please input digits."},
        {{"--format", "heic"}, "--format: give one of jpeg, png, tiff, bmp, gif, webp, avif"},
        {{"--format", "jpx"}, "--format: give one of jpeg, png, tiff, bmp, gif, webp, avif"},
        {{"--format", ""}, "--format: give one of jpeg, png, tiff, bmp, gif, webp, avif"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back("f.jpg");
        BatchOptions options;
        std::string error;
        EXPECT_EQ(ParseBatchOptions(arguments, &options, &error), ParseOutcome::Error) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
