/*
 * Tests the form's input checks. Integer text must be digits only and within a bound. Angle text
 * is read like atof and must fall within 0..360. The tests also cover the message texts, and
 * WouldFailEveryFile, which names the fields whose values would make every file fail. Each
 * parameterised case makes one call and compares the verdict with the table, and the parsed value
 * as well when the text is accepted.
 */
#include "settings/InputValidation.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using InputValidation::Verdict;

// value is checked only when verdict is Accepted.
struct ValueCase {
    const char* text;
    int bound;
    Verdict verdict;
    int value;
};

class ValueText : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueText, AcceptsOnlyDigitsWithinTheBound) {
    const ValueCase c = GetParam();
    // -1 is the sentinel: a refused text must leave the output unwritten, while an accepted empty
    // text writes 0.
    int value = -1;
    EXPECT_EQ(InputValidation::CheckValueText(c.text, c.bound, &value), c.verdict) << c.text;
    if (c.verdict == Verdict::Accepted) {
        EXPECT_EQ(value, c.value) << c.text;
    } else {
        EXPECT_EQ(value, -1) << c.text;
    }
}

// Empty text reads as 0 and leading zeros are allowed, so "007" gives 7. The bound itself is
// accepted, so "100" passes and "101" is out of range. Digit runs past any int, and 4294967296
// (2^32), are OutOfRange rather than wrapped. A sign, point, exponent, leading space or trailing
// letter gives NotDigits, even after twenty digits that would already overflow.
INSTANTIATE_TEST_SUITE_P(
    Texts, ValueText,
    ::testing::Values(
        ValueCase{"", 100, Verdict::Accepted, 0}, ValueCase{"007", 100, Verdict::Accepted, 7},
        ValueCase{"100", 100, Verdict::Accepted, 100},
        ValueCase{"101", 100, Verdict::OutOfRange, 0},
        ValueCase{"20000", 20000, Verdict::Accepted, 20000},
        ValueCase{"20001", 20000, Verdict::OutOfRange, 0},
        ValueCase{"2000", 2000, Verdict::Accepted, 2000},
        ValueCase{"2001", 2000, Verdict::OutOfRange, 0},
        ValueCase{"99999999999999999999", 20000, Verdict::OutOfRange, 0},
        ValueCase{"4294967296", 20000, Verdict::OutOfRange, 0},
        ValueCase{"-5", 100, Verdict::NotDigits, 0}, ValueCase{"+5", 100, Verdict::NotDigits, 0},
        ValueCase{"5.0", 100, Verdict::NotDigits, 0},
        ValueCase{"1e3", 20000, Verdict::NotDigits, 0}, ValueCase{" 5", 100, Verdict::NotDigits, 0},
        ValueCase{"99999999999999999999x", 100, Verdict::NotDigits, 0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A 1 followed by 400 zeros, and a point followed by 400 zeros and a 1.
// The table holds pointers, so the texts live here.
const std::string kHugeAngle = "1" + std::string(400, '0');
// Text whose value exceeds a double: a fraction after it, or zeros before it, must not hide that.
const std::string kHugeAngleWithFraction = kHugeAngle + ".5";
const std::string kHugeAngleAfterZeros = "000" + kHugeAngle;
// Text whose value is below the smallest double.
const std::string kTinyAngle = "0." + std::string(400, '0') + "1";
const std::string kTinyAngleAfterZeros = "00" + kTinyAngle;

// angle is checked only when verdict is Accepted.
struct AngleCase {
    const char* text;
    Verdict verdict;
    float angle;
};

class AngleText : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleText, ReadsTheLeadingNumberLikeAtof) {
    const AngleCase c = GetParam();
    float angle = -1;
    EXPECT_EQ(InputValidation::CheckAngleText(c.text, &angle), c.verdict) << c.text;
    if (c.verdict == Verdict::Accepted) {
        EXPECT_EQ(angle, c.angle) << c.text;
    }
}

// Only the leading number counts: "1.2.3" gives 1.2, and both "." and "" give 0. A degree sign, a
// minus sign or an exponent gives NotDigits. "360.5" is out of range, while "360.0000001" is
// expected to be accepted as exactly 360.0f.
INSTANTIATE_TEST_SUITE_P(
    Texts, AngleText,
    ::testing::Values(
        AngleCase{"360", Verdict::Accepted, 360.0f}, AngleCase{"90.5", Verdict::Accepted, 90.5f},
        AngleCase{"360.5", Verdict::OutOfRange, 0}, AngleCase{"1.2.3", Verdict::Accepted, 1.2f},
        AngleCase{".", Verdict::Accepted, 0.0f}, AngleCase{"", Verdict::Accepted, 0.0f},
        AngleCase{".5", Verdict::Accepted, 0.5f}, AngleCase{"45.", Verdict::Accepted, 45.0f},
        AngleCase{"0.1", Verdict::Accepted, 0.1f}, AngleCase{"90°", Verdict::NotDigits, 0},
        AngleCase{"-1", Verdict::NotDigits, 0}, AngleCase{"1e2", Verdict::NotDigits, 0},
        AngleCase{"360.0000001", Verdict::Accepted, 360.0f},
        AngleCase{"99999999999999999999999", Verdict::OutOfRange, 0},
        // Beyond a double: refused, never read as 0.
        AngleCase{kHugeAngle.c_str(), Verdict::OutOfRange, 0},
        AngleCase{kHugeAngleWithFraction.c_str(), Verdict::OutOfRange, 0},
        AngleCase{kHugeAngleAfterZeros.c_str(), Verdict::OutOfRange, 0},
        // Below the smallest double but within 0..360: it is 0 in effect.
        AngleCase{kTinyAngle.c_str(), Verdict::Accepted, 0.0f},
        AngleCase{kTinyAngleAfterZeros.c_str(), Verdict::Accepted, 0.0f}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// BoundMessage puts the bound into the text. MessageFor with NotDigits gives the digits message
// whatever the bound passed.
TEST(Messages, AreTheFormsTexts) {
    EXPECT_EQ(InputValidation::BoundMessage(100), "Please input a value between 0 and 100.");
    EXPECT_EQ(InputValidation::MessageFor(Verdict::NotDigits, 5), "Please input digits.");
    EXPECT_STREQ(InputValidation::kAngleRange, "Please input a value between 0 and 360.");
}

// Settings that would fail every file, whatever the file: which field, and the message.
TEST(WouldFailEveryFile, NamesTheFieldAtFault) {
    using S = ProcessingSettings;
    // Empty fields with an empty message mean no refusal.
    const struct {
        const char* what;
        std::function<void(S*)> set;
        std::vector<std::string> fields;
        const char* message;
    } cases[] = {
        {"the defaults", [](S*) {}, {}, ""},
        {"a width of 0 %, switched off", [](S* s) { s->resizeWidthValue = 0; }, {}, ""},
        {"a width of 0 %",
         [](S* s) {
             // A width of 0 with the width switch on is refused with the percent bound of 1 to
             // 2000.
             s->resizeWidthEnabled = 1;
             s->resizeWidthValue = 0;
         },
         {"resize.width.value"},
         "Please input a value between 1 and 2000."},
        {"a height of 0 pixels",
         [](S* s) {
             // By pixel, a height of 0 is refused with the bound of 1 to 20000.
             s->resizeHeightEnabled = 1;
             s->resizeHeightByPixel = 1;
             s->resizeHeightValue = 0;
         },
         {"resize.height.value"},
         "Please input a value between 1 and 20000."},
        {"a width of 1 %",
         [](S* s) {
             s->resizeWidthEnabled = 1;
             s->resizeWidthValue = 1;
         },
         {},
         ""},
        // A sizing mode needs no switch and counts pixels.
        {"a long edge of 0",
         [](S* s) {
             // Mode 1 reads the width value in pixels with no switch set.
             s->resizeMode = 1;
             s->resizeWidthValue = 0;
         },
         {"resize.width.value"},
         "Please input a value between 1 and 20000."},
        {"a short edge with a height of 0 beside it",
         [](S* s) {
             // In mode 2 a height of 0 is not refused.
             s->resizeMode = 2;
             s->resizeHeightValue = 0;
         },
         {},
         ""},
        {"a box 0 high",
         [](S* s) {
             // In mode 3 the height is required and refused at 0.
             s->resizeMode = 3;
             s->resizeHeightValue = 0;
         },
         {"resize.height.value"},
         "Please input a value between 1 and 20000."},
        {"margins of 60 % and 40 %",
         [](S* s) {
             s->cutTopEnabled = s->cutBottomEnabled = 1;
             s->cutTopByPixel = s->cutBottomByPixel = 0;
             // 60 % and 40 % add up to 100 % and leave nothing, so both margin fields are named.
             s->cutTopValue = 60;
             s->cutBottomValue = 40;
         },
         {"cut.top.value", "cut.bottom.value"},
         "the margins leave nothing of the picture"},
        {"margins of 60 % and 39 %",
         [](S* s) {
             s->cutLeftEnabled = s->cutRightEnabled = 1;
             s->cutLeftByPixel = s->cutRightByPixel = 0;
             // 60 % and 39 % leave 1 %, which is accepted.
             s->cutLeftValue = 60;
             s->cutRightValue = 39;
         },
         {},
         ""},
        {"a margin of 100 %, the other side off",
         [](S* s) {
             // Only the left margin is switched on, yet the right field is named beside it in the
             // refusal.
             s->cutLeftEnabled = 1;
             s->cutLeftByPixel = 0;
             s->cutLeftValue = 100;
             s->cutRightValue = 50;
         },
         {"cut.left.value", "cut.right.value"},
         "the margins leave nothing of the picture"},
    };
    // Each case starts from a fresh default record, so no change carries over to the next case.
    for (const auto& c : cases) {
        ProcessingSettings settings;
        c.set(&settings);
        const InputValidation::Refusal refusal = InputValidation::WouldFailEveryFile(settings);
        EXPECT_EQ(refusal.fields, c.fields) << c.what;
        EXPECT_EQ(refusal.message, c.message) << c.what;
    }
}

} // namespace
