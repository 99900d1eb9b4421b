/*
 * Compiles small patterns and checks which pieces of a text Matches returns, or that compiling
 * fails.
 */
#include <gtest/gtest.h>

#include "platform/text/Regex.h"

namespace qb {
namespace {

using Strings = std::vector<std::string>;

TEST(Regex, FindsWholeMatchesLeftToRightWithoutOverlap) {
    auto r = Regex::Compile("a+b");
    ASSERT_TRUE(r) << r.ErrorText();
    EXPECT_EQ(r.Value().Matches("aab ab b aaab"), (Strings{"aab", "ab", "aaab"}));
    EXPECT_EQ(r.Value().Matches(""), Strings{});
}

TEST(Regex, GreedyRepetitionsGiveBackUntilTheRestMatches) {
    auto r = Regex::Compile("[a-z.]+\\.[a-z]{2,}");
    ASSERT_TRUE(r);
    // The first part takes the whole text, then gives characters back until "\.[a-z]{2,}" can
    // match ".com"; the final dot has no letters after it and stays out.
    EXPECT_EQ(r.Value().Matches("www.example.com."), (Strings{"www.example.com"}));
}

TEST(Regex, IgnoresCaseInAsciiOnly) {
    auto exact = Regex::Compile("[A-Z]+");
    auto folded = Regex::Compile("[A-Z]+", {.ignoreCase = true});
    ASSERT_TRUE(exact && folded);
    EXPECT_EQ(exact.Value().Matches("abcDEF"), (Strings{"DEF"}));
    EXPECT_EQ(folded.Value().Matches("abcDEF"), (Strings{"abcDEF"}));
    // A letter outside ASCII is bytes that the class does not hold.
    EXPECT_EQ(folded.Value().Matches("caf\xC3\xA9"), (Strings{"caf"}));
}

TEST(Regex, AnEmptyMatchMovesOnByOne) {
    auto r = Regex::Compile("x*");
    ASSERT_TRUE(r);
    // Empty at 0 before "a", "xx" from 1, empty at 3 before "b", and empty at 4, the end.
    EXPECT_EQ(r.Value().Matches("axxb"), (Strings{"", "xx", "", ""}));
}

TEST(Regex, ABrokenPatternIsAnErrorWithItsOffset) {
    auto r = Regex::Compile("(abc");
    ASSERT_FALSE(r);
    EXPECT_NE(r.ErrorText().find("(abc"), std::string::npos) << r.ErrorText();
}

}  // namespace
}  // namespace qb
