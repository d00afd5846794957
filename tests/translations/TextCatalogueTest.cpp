// The translation hook of the libraries without Qt: templates filled in whole, texts as
// written without a translator, and the libraries' messages asked for by their context
// and their whole template.
#include "text/TextCatalogue.h"

#include "ShownTexts.h"
#include "image/FailureReason.h"
#include "processing/UserMessages.h"
#include "settings/InputValidation.h"
#include "settings/NamePattern.h"
#include "settings/Presets.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct FillCase {
    std::string pattern;
    std::vector<std::string> arguments;
    std::string expected;
};

std::string Fill(const FillCase& c) {
    switch (c.arguments.size()) {
    case 0:
        return FillText(c.pattern, {});
    case 1:
        return FillText(c.pattern, {c.arguments[0]});
    case 2:
        return FillText(c.pattern, {c.arguments[0], c.arguments[1]});
    default:
        return FillText(c.pattern, {c.arguments[0], c.arguments[1], c.arguments[2]});
    }
}

TEST(FillText, PutsEachArgumentInItsPlace) {
    const FillCase cases[] = {
        {"Load file error : %1", {"/p/a.png"}, "Load file error : /p/a.png"},
        // A translation may put the places in another order, or use one twice.
        {"%2 ← %1", {"a", "b"}, "b ← a"},
        {"%1 %1", {"x"}, "x x"},
        // An argument is never searched again: a file named "%2" stays "%2".
        {"Cannot move %1 to the Trash %2: %3.",
         {"%2", "/t", "full"},
         "Cannot move %2 to the Trash /t: full."},
        // Places without an argument, a lone "%", "%0" and "%s" stay as written.
        {"%1 and %2", {"one"}, "one and %2"},
        {"100 % of %1", {"x"}, "100 % of x"},
        {"%0 %s %", {"x"}, "%0 %s %"},
        {"", {"x"}, ""},
        {"%3%1", {"a", "b", "c"}, "ca"},
    };
    for (const FillCase& c : cases) {
        EXPECT_EQ(Fill(c), c.expected) << c.pattern;
    }
}

// A translator that shows what it was asked: "<context|source>".
std::string Bracketing(const char* context, const char* source) {
    return std::string("<") + context + "|" + source + ">";
}

class WithTranslator : public ::testing::Test {
protected:
    void SetUp() override { InstallTextTranslator(Bracketing); }
    void TearDown() override { InstallTextTranslator(nullptr); }
};

TEST(TrText, GivesTheTextAsWrittenWithoutATranslator) {
    InstallTextTranslator(nullptr);
    EXPECT_EQ(TrText("Trash", "it is not a folder"), "it is not a folder");
    EXPECT_EQ(FailureReason::Of(FileFailure::Empty).Text(), "The file is empty.");
    EXPECT_EQ(InputValidation::RangeMessage(1, 20000), "Please input a value between 1 and 20000.");
    EXPECT_EQ(InputValidation::BoundMessage(100), "Please input a value between 0 and 100.");
    EXPECT_EQ(FormatUserMessage("Load file error : %1", "/a b.png"), "Load file error : /a b.png");
    // A template of the older kind still takes its argument.
    EXPECT_EQ(FormatUserMessage("Export file error : %s", "x.png"), "Export file error : x.png");
}

TEST_F(WithTranslator, MessagesAreTranslatedAsWholeTemplates) {
    EXPECT_EQ(FailureReason::Of(FileFailure::DiskFull).Text(),
              "<FailureReason|No space left on the device.>");
    EXPECT_EQ(InputValidation::RangeMessage(1, 100),
              "<UserMessages|Please input a value between 1 and 100.>");
    EXPECT_EQ(InputValidation::MessageFor(InputValidation::Verdict::NotDigits, 100),
              "<UserMessages|Please input digits.>");
    EXPECT_EQ(
        FormatUserMessage(QUILLMAR_TEXT_NOOP("UserMessages", "Load file error : %1"), "/p/a.png"),
        "<UserMessages|Load file error : /p/a.png>");
    EXPECT_EQ(NamePattern::Check("{size}"),
              "<NamePattern|Unknown name field {size}. Use {name}, {ext}, {n}, {n:3}, {width}, "
              "{height} or {date}.>");
    std::string problem;
    EXPECT_FALSE(Presets::ValidName(".hidden", &problem));
    EXPECT_EQ(problem.rfind("<Presets|\".hidden\" cannot be a preset's name", 0), 0u) << problem;
    // The list of formats is joined with the language's own word.
    const std::string unknown = FailureReason::Of(FileFailure::UnknownFormat).Text();
    EXPECT_NE(unknown.find("<FailureReason| or >"), std::string::npos) << unknown;
}

TEST_F(WithTranslator, AFixedMessageShownAsWrittenReachesTheUserTranslated) {
    // The form hands the window its constants as they are written.
    std::vector<std::string> shown;
    {
        ShownTexts texts(&shown);
        ShowUserMessage(InputValidation::kQualityRange);
        ShowUserMessage(InputValidation::kPleaseInputDigits, "details");
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"<UserMessages|Please input a value between 1 and 100.>",
                                        "<UserMessages|Please input digits.>"}));
}

} // namespace
