// The export name pattern's rules: what the form and the command line accept and refuse.
#include "settings/NamePattern.h"

#include <gtest/gtest.h>

namespace {

// refusalPart is a piece the message must contain, not the whole message.
struct CheckCase {
    std::string pattern;
    const char* refusalPart; // nullptr: accepted
};

class PatternCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(PatternCheck, AcceptsOrRefusesWithAMessage) {
    const CheckCase& c = GetParam();
    const std::string message = NamePattern::Check(c.pattern);
    if (c.refusalPart == nullptr) {
        EXPECT_EQ(message, "") << c.pattern;
    } else {
        EXPECT_NE(message.find(c.refusalPart), std::string::npos) << c.pattern << ": " << message;
    }
}

// "/" is refused anywhere. The NUL case is built with a length of 3 so the NUL survives. "." and
// ".." are refused, as are an unknown token, braces without their partner, {} and a width on any
// token but n. For n, widths 0 and 12 are refused and 3 is accepted. "...x" passes.
INSTANTIATE_TEST_SUITE_P(
    Patterns, PatternCheck,
    ::testing::Values(CheckCase{"{name}", nullptr}, CheckCase{"{n:3}_{date}_{ext}", nullptr},
                      CheckCase{"web {width}x{height}", nullptr}, CheckCase{"...x", nullptr},
                      CheckCase{"", "Please input a name pattern"}, CheckCase{"a/b", "\"/\""},
                      CheckCase{"{name}/", "\"/\""}, CheckCase{std::string("a\0b", 3), "NUL"},
                      CheckCase{".", "\".\""}, CheckCase{"..", "\"..\""},
                      CheckCase{"{nme}", "{nme}"}, CheckCase{"{name", "without its \"}\""},
                      CheckCase{"name}", "without its \"{\""}, CheckCase{"{n:0}", "width"},
                      CheckCase{"{n:12}", "width"}, CheckCase{"{width:3}", "width"},
                      CheckCase{"{}", "{}"}));

// Uses matches only a braced token, with or without a width, never the bare word.
TEST(PatternUses, FindsOnlyRealTokens) {
    EXPECT_TRUE(NamePattern::Uses("{n:3}-{width}", "width"));
    EXPECT_TRUE(NamePattern::Uses("{n:3}-{width}", "n"));
    EXPECT_FALSE(NamePattern::Uses("width-{name}", "width"));
    EXPECT_FALSE(NamePattern::Uses("{name}", "date"));
}

} // namespace
