/*
 * Parses marked-up strings and compares the resulting runs with a compact written form, so that
 * one table row states both the input and the full outcome. Describe turns the parsed runs into
 * that form, and the three tables feed it well-formed tags, nested tags and malformed input.
 * Separate tests cover link numbering, text taken without markup, and random bytes.
 */
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

#include <random>

namespace qb {
namespace {

// Runs written compactly: text, then the style letters b i u, c=colour as #RRGGBBAA, s=size, l=link.
std::string Describe(const RichText& t) {
    std::string out;
    for (const RichRun& r : t.runs) {
        out += "[" + r.text;
        // Letters are added without a space and valued styles with a leading one, so a run with
        // only a colour starts with a space that has to be stripped below.
        std::string flags;
        if (r.style.bold) flags += "b";
        if (r.style.italic) flags += "i";
        if (r.style.underline) flags += "u";
        if (r.style.hasColor) {
            // Eight hex digits and the terminating zero need nine bytes.
            char hex[10];
            // Adding a half before the cast rounds to the nearest step, so a channel parsed from
            // 80 (128 / 255) prints as 80 again and not as 7F through a float error.
            const auto ch = [](float v) { return static_cast<unsigned>(v * 255.0f + 0.5f); };
            std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", ch(r.style.color.r), ch(r.style.color.g),
                          ch(r.style.color.b), ch(r.style.color.a));
            flags += " c=" + std::string(hex);
        }
        // Zero means no size was given; fixed sizes and percentages sit in separate fields. Both
        // print without their fraction, so the tables use whole numbers.
        if (r.style.size > 0) flags += " s=" + std::to_string(static_cast<int>(r.style.size));
        if (r.style.sizePercent > 0) flags += " s=" + std::to_string(static_cast<int>(r.style.sizePercent)) + "%";
        // The style stores an index into the links of the whole text, negative when the run is not
        // in a link.
        if (r.style.link >= 0) flags += " l=" + t.links[static_cast<std::size_t>(r.style.link)];
        if (!flags.empty()) out += "|" + (flags[0] == ' ' ? flags.substr(1) : flags);
        out += "]";
    }
    return out;
}

// An empty source gives no runs at all, so its expected description is empty too, not a pair of
// brackets.
struct Case {
    const char* source;
    const char* runs;
};

class RichTextParse : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextParse, GivesTheseRuns) { EXPECT_EQ(Describe(ParseRichText(GetParam().source)), GetParam().runs); }

// Colours without an alpha part come out opaque, as FF0000 becomes FF0000FF. Cases are named by
// index because test names may not contain the brackets and quotes of the sources.
INSTANTIATE_TEST_SUITE_P(Tags, RichTextParse,
                         ::testing::Values(Case{"plain", "[plain]"}, Case{"", ""},
                                           Case{"a <b>bold</b> c", "[a ][bold|b][ c]"},
                                           Case{"<i>x</i><u>y</u>", "[x|i][y|u]"}, Case{"<B>upper</B>", "[upper|b]"},
                                           Case{"<color=#FF0000>red</color>", "[red|c=FF0000FF]"},
                                           Case{"<color=#00FF0080>half</color>", "[half|c=00FF0080]"},
                                           Case{"<color=\"#0000FF\">q</color>", "[q|c=0000FFFF]"},
                                           Case{"<color=red>n</color>", "[n|c=FF0000FF]"},
                                           Case{"<#0000FFFF>link colour</color>", "[link colour|c=0000FFFF]"},
                                           Case{"<#112233>six</color>", "[six|c=112233FF]"},
                                           Case{"<size=48>big</size> small", "[big|s=48][ small]"},
                                           Case{"<size=50%>half</size>", "[half|s=50%]"},
                                           Case{"<link=\"https://a.b/c\">here</link>", "[here|l=https://a.b/c]"},
                                           Case{"<link=bare>x</link>", "[x|l=bare]"}),
                         [](const auto& param) { return "Case" + std::to_string(param.index); });

// An inner colour or size gives way to the outer one when it closes. Bold nests by depth: in the
// last case the first closing tag leaves y bold, and since x and y then share a style they form a
// single run.
INSTANTIATE_TEST_SUITE_P(Nesting, RichTextParse,
                         ::testing::Values(Case{"<b>a<i>b</i>c</b>", "[a|b][b|bi][c|b]"},
                                           Case{"<color=#FF0000>r<color=#00FF00>g</color>r</color>",
                                                "[r|c=FF0000FF][g|c=00FF00FF][r|c=FF0000FF]"},
                                           Case{"<size=10>a<size=20>b</size>a</size>", "[a|s=10][b|s=20][a|s=10]"},
                                           // Closing tags in the same order as the opening ones still close each style.
                                           Case{"<#0000FFFF><i><b><u><link=\"w\">w</link></i></b></u></color>.",
                                                "[w|biu c=0000FFFF l=w][.]"},
                                           Case{"<b><b>x</b>y</b>z", "[xy|b][z]"}),
                         [](const auto& param) { return "Case" + std::to_string(param.index); });

// An opening tag that is unknown or has a bad value is kept as text, while a known closing tag
// with nothing to close disappears. So the short colour keeps its opening tag but loses its
// closing one, and the unknown tag keeps both. A style left open lasts to the end.
INSTANTIATE_TEST_SUITE_P(BrokenInputStaysText, RichTextParse,
                         ::testing::Values(Case{"a < b", "[a < b]"}, Case{"<", "[<]"}, Case{"x<b", "[x<b]"},
                                           Case{"<unknown>t</unknown>", "[<unknown>t</unknown>]"},
                                           Case{"<color=#12>t</color>", "[<color=#12>t]"},
                                           Case{"<color=#GG0000>t", "[<color=#GG0000>t]"},
                                           Case{"<size=abc>t", "[<size=abc>t]"}, Case{"<size=-3>t", "[<size=-3>t]"},
                                           Case{"<link=\"open>t", "[<link=\"open>t]"},
                                           Case{"</b>stray closers</i></color></size></link>", "[stray closers]"},
                                           Case{"<<b>>", "[<][>|b]"}, Case{"<>", "[<>]"},
                                           Case{"<b>never closed", "[never closed|b]"}),
                         [](const auto& param) { return "Case" + std::to_string(param.index); });

// The space between the links is a run of its own, so the second link's text is the run at index
// 2.
TEST(RichText, LinksAreNumberedInOrder) {
    const RichText t = ParseRichText("<link=\"a\">1</link> <link=\"b\">2</link>");
    ASSERT_EQ(t.links.size(), 2u);
    EXPECT_EQ(t.links[0], "a");
    EXPECT_EQ(t.links[1], "b");
    EXPECT_EQ(t.runs[2].style.link, 1);
}

TEST(RichText, PlainTextIgnoresMarkup) { EXPECT_EQ(Describe(PlainText("<b>x</b>")), "[<b>x</b>]"); }

// The fixed seed makes a failing round repeatable. The two bytes of the accented letter are drawn
// independently, so broken UTF-8 turns up as well. Parsing may drop bytes that belong to tags, but
// it may not add any or leave an empty run.
TEST(RichText, AnyBytesParseAndKeepEveryCharacterOutsideTags) {
    std::mt19937 random(1234);
    const std::string alphabet = "<>/=#\"'bcilorsuz0123456789ABCDEF% \n\xc3\xa9";
    for (int round = 0; round < 2000; ++round) {
        std::string s;
        const int length = static_cast<int>(random() % 64);
        for (int i = 0; i < length; ++i) s += alphabet[random() % alphabet.size()];
        const RichText t = ParseRichText(s);
        std::size_t total = 0;
        for (const RichRun& r : t.runs) {
            EXPECT_FALSE(r.text.empty());
            total += r.text.size();
        }
        EXPECT_LE(total, s.size());
    }
}

}  // namespace
}  // namespace qb
