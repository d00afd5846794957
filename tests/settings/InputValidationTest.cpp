#include "settings/InputValidation.h"

#include <gtest/gtest.h>

namespace {

using InputValidation::Verdict;

struct ValueCase {
    const char* text;
    int bound;
    Verdict verdict;
    int value;
};

class ValueText : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueText, AcceptsOnlyDigitsWithinTheBound) {
    const ValueCase c = GetParam();
    int value = -1;
    EXPECT_EQ(InputValidation::CheckValueText(c.text, c.bound, &value), c.verdict) << c.text;
    if (c.verdict == Verdict::Accepted) {
        EXPECT_EQ(value, c.value) << c.text;
    } else {
        EXPECT_EQ(value, -1) << c.text;
    }
}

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
const std::string kHugeAngleWithFraction = kHugeAngle + ".5";
const std::string kHugeAngleAfterZeros = "000" + kHugeAngle;
const std::string kTinyAngle = "0." + std::string(400, '0') + "1";
const std::string kTinyAngleAfterZeros = "00" + kTinyAngle;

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

TEST(Messages, AreTheFormsTexts) {
    EXPECT_EQ(InputValidation::BoundMessage(100), "Please input a value between 0 and 100.");
    EXPECT_EQ(InputValidation::MessageFor(Verdict::NotDigits, 5), "Please input digits.");
    EXPECT_STREQ(InputValidation::kAngleRange, "Please input a value between 0 and 360.");
}

} // namespace
