// The address pattern as the documents' links read it: case-insensitive, the class "." to ":" (full
// stop, slash, digits, colon: no hyphen), greedy with backtracking so that the literal dot is the last
// one followed by two class characters. Each expected answer is worked out by hand from that reading.
#include <gtest/gtest.h>

#include <random>

#include "layout/TextHyperlinks.h"
#include "platform/text/Regex.h"

namespace qb {
namespace {

struct PatternCase {
    const char* name;
    const char* text;
    std::vector<std::string> found;
};

class AddressPattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(AddressPattern, FindsTheAddressesAsTheDocumentsReadThem) {
    EXPECT_EQ(TextHyperlinks::FindAddresses(GetParam().text), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddressPattern,
    ::testing::Values(
        PatternCase{"NoAddress", "Plain words, no links at all.", {}},
        PatternCase{"SameAddressTwice", "a http://x.org b http://x.org", {"http://x.org", "http://x.org"}},
        PatternCase{"UpperCase", "HTTP://EXAMPLE.COM/A and WWW.EXAMPLE.ORG", {"HTTP://EXAMPLE.COM/A", "WWW.EXAMPLE.ORG"}},
        PatternCase{"MixedCase", "hTtPs://Ex.Com", {"hTtPs://Ex.Com"}},
        PatternCase{"TrailingFullStop", "Read www.example.com.", {"www.example.com."}},
        PatternCase{"WwwAndOneWord", "go to www.quillabee now", {}}, PatternCase{"WwwAlone", "www.", {}},
        PatternCase{"LastDotNeedsTwoAfterIt", "http://a.b and http://a.bc", {"http://a.bc"}},
        PatternCase{"BacktracksToAnEarlierDot", "www.a.b.c", {"www.a.b.c"}},
        PatternCase{"HyphenIsNotInTheHostClass", "http://my-site.com", {}},
        PatternCase{"PortAndPath", "http://localhost:8080/index.html", {"http://localhost:8080/index.html"}},
        PatternCase{"SlashBeforeTheLastDot", "http://a/b.cd", {"http://a/b.cd"}},
        PatternCase{"QueryAndFragment", "https://a.bc/p?q=1&r=2#top;x", {"https://a.bc/p?q=1&r=2#top;x"}},
        PatternCase{"TildeUnderscoreHyphenInThePath", "http://a.org/~me/x_y-z", {"http://a.org/~me/x_y-z"}},
        PatternCase{"CommaEnds", "http://a.com, then more", {"http://a.com"}},
        PatternCase{"ColonAndSlashesBeforeTheLastDot", "http://a.orghttp://b.org", {"http://a.orghttp://b.org"}},
        PatternCase{"InsideAWord", "xhttps://a.com", {"https://a.com"}},
        PatternCase{"OverLines", "http://a.org\nwww.b.net", {"http://a.org", "www.b.net"}},
        PatternCase{"LetterOutsideAscii", "http://caf\xC3\xA9.org", {}},
        PatternCase{"OurPolicy",
                    "at www.quillabee.example/privacy and https://quillabee.example/privacy/history for",
                    {"www.quillabee.example/privacy", "https://quillabee.example/privacy/history"}}),
    [](const auto& param) { return std::string(param.param.name); });

// The scan gives what the regex engine gives for the pattern itself, on texts made of the pieces an
// address is made of (starts in both cases, host and tail characters, separators).
TEST(AddressPattern, TheScanFindsWhatThePatternMatches) {
    Result<Regex> regex = Regex::Compile(TextHyperlinks::kAddressPattern, {.ignoreCase = true, .dotAll = true});
    ASSERT_TRUE(regex.HasValue()) << regex.ErrorText();
    static const std::vector<std::string> pieces = {"http://", "HTTPS://", "hTtp:/",   "www.",  "WwW.", "ww", "h",
                                                    "a",       "Z",        "7",        ".",     "..",   "/",  ":",
                                                    "-",       "_",        "?",        "~",     "#",    ";",  " ",
                                                    "\n",      ",",        "\xC3\xA9", "ab.cd", "x.y"};
    std::mt19937 random(19);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int count = static_cast<int>(random() % 14);
        for (int i = 0; i < count; ++i) text += pieces[random() % pieces.size()];
        ASSERT_EQ(TextHyperlinks::FindAddresses(text), regex.Value().Matches(text)) << "text: " << text;
    }
}

}  // namespace
}  // namespace qb
