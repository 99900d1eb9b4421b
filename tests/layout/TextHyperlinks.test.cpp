// Link rewriting and opening: each address wrapped once wherever it occurs, the styles in their
// order, and a tap opening the link under it and nothing else.
#include <gtest/gtest.h>

#include "layout/TextHyperlinks.h"
#include "platform/os/Browser.h"
#include "tests/platform/ui/UiScene.h"
#include "layout/Types.h"

namespace qb {
namespace {

// Builds the expected markup with the default blue. The address occurs twice in it, once as the
// link's value and once as the visible text, so a rewrite that searched its own output again would
// wrap it a second time.
std::string Wrapped(const std::string& address, const std::string& open = "<u>", const std::string& close = "</u>") {
    return "<#0000FFFF>" + open + "<link=\"" + address + "\">" + address + "</link>" + close + "</color>";
}

struct RewriteCase {
    const char* name;
    std::string text;
    std::string want;
};

class LinkRewriting : public ::testing::TestWithParam<RewriteCase> {};

// GetLink() finds the Text on the same object and replaces its string in place. No frame is run,
// so the result does not depend on any update.
TEST_P(LinkRewriting, WrapsEachAddressOnce) {
    RegisterLayoutTypes();
    Engine engine;
    GameObject& element = engine.scene().CreateObject("Doc", nullptr, true);
    auto& text = element.AddComponent<Text>();
    text.text = GetParam().text;
    auto& links = element.AddComponent<TextHyperlinks>();
    links.GetLink();
    EXPECT_EQ(text.text, GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkRewriting,
    ::testing::Values(
        RewriteCase{"NoAddress", "Nothing to link here.", "Nothing to link here."},
        RewriteCase{"SameAddressTwice", "A http://x.org B http://x.org C",
                    "A " + Wrapped("http://x.org") + " B " + Wrapped("http://x.org") + " C"},
        RewriteCase{"SameAddressThrice", "http://x.org|http://x.org|http://x.org",
                    Wrapped("http://x.org") + "|" + Wrapped("http://x.org") + "|" + Wrapped("http://x.org")},
        RewriteCase{"UpperCase", "Visit HTTPS://EXAMPLE.COM now", "Visit " + Wrapped("HTTPS://EXAMPLE.COM") + " now"},
        RewriteCase{"TrailingFullStop", "Read www.example.com.", "Read " + Wrapped("www.example.com.")},
        RewriteCase{"WwwAndOneWord", "see www.quillabee today", "see www.quillabee today"},
        RewriteCase{"TwoDifferent", "http://a.org www.b.net", Wrapped("http://a.org") + " " + Wrapped("www.b.net")},
        // A short address that starts a longer one leaves the longer link whole, in either order.
        RewriteCase{"ShortAfterLong", "https://a.example/more then https://a.example",
                    Wrapped("https://a.example/more") + " then " + Wrapped("https://a.example")},
        RewriteCase{"ShortBeforeLong", "https://a.example or https://a.example/more",
                    Wrapped("https://a.example") + " or " + Wrapped("https://a.example/more")},
        RewriteCase{"InsideALongerOne", "www.b.net and http://x.org/www.b.net",
                    Wrapped("www.b.net") + " and " + Wrapped("http://x.org/www.b.net")}),
    [](const auto& param) { return std::string(param.param.name); });

// A document's links made a slice at a time come out as made at once, whatever the slice.
TEST(LinkSlices, GiveTheSameTextAsOneRewrite) {
    RegisterLayoutTypes();
    Engine engine;
    GameObject& element = engine.scene().CreateObject("Doc", nullptr, true);
    auto& text = element.AddComponent<Text>();
    auto& links = element.AddComponent<TextHyperlinks>();
    std::string document;
    for (int i = 0; i < 40; ++i)
        document += "see https://a.example/" + std::to_string(i) + " or www.b.net, http://a" + (i % 3 ? "" : ".bc") + " ";
    // One unbroken run of 812 characters with an address starting in its middle, far longer than
    // the three smaller slices. The state of a half-read address therefore has to survive from one
    // step to the next.
    document += std::string(300, 'x') + "http://long." + std::string(500, 'y');
    text.text = document;
    links.GetLink();
    const std::string whole = text.text;
    // Without this check the comparison below would also pass if neither way linked anything.
    ASSERT_NE(whole, document);
    for (const std::size_t slice : {std::size_t{1}, std::size_t{5}, std::size_t{64}, std::size_t{1000}}) {
        // Starts from the untouched document, because text.text already holds the finished links
        // by now.
        TextHyperlinks::LinkedText linked(links, document);
        // Counting starts at 1 because the call that returns true ends the loop without being
        // counted. Take() is used only after that call.
        int steps = 1;
        while (!linked.Step(slice)) ++steps;
        EXPECT_EQ(linked.Take(), whole) << "slices of " << slice;
        if (slice == 1) {
            // Shows that the slice size really limits the work of a step: a Step() that did
            // everything at once would give the right text but finish in one call.
            EXPECT_GT(steps, 100);
        }
    }
}

// The closing tags repeat the opening order and are not mirrored, so closing them in reverse would
// fail here. SetLink() only builds a string, which is why the component needs no object or scene.
TEST(LinkMarkup, AllThreeStylesOpenAndCloseInTheSameOrder) {
    TextHyperlinks links;
    links.isCursive = true;
    links.isBold = true;
    links.isUnderline = true;
    EXPECT_EQ(links.SetLink("www.a.org"), Wrapped("www.a.org", "<i><b><u>", "</i></b></u>"));
    links.isCursive = links.isBold = links.isUnderline = false;
    EXPECT_EQ(links.SetLink("www.a.org"), Wrapped("www.a.org", "", ""));
}

// The channels are written as red, green, blue and alpha with two upper-case hex digits each, so
// 128 becomes 80 and 64 becomes 40.
TEST(LinkMarkup, ColourChannelsRoundHalvesToEvenAndStayInRange) {
    EXPECT_EQ(TextHyperlinks::HexRgba({0, 0, 1, 1}), "0000FFFF");
    // 0.5 x 255 = 127.5 goes to 128; 0.25 x 255 = 63.75 to 64; 1.5 and -0.2 are kept within 0..255.
    EXPECT_EQ(TextHyperlinks::HexRgba({0.5f, 0.25f, 1.5f, -0.2f}), "8040FF00");
}

// A browser that only remembers what it was asked to open.
class RecordingBrowser : public Browser {
public:
    // The view is copied into a string of its own, since the characters it points to need not
    // outlive the call. Returning true reports the address as opened.
    bool OpenUrl(std::string_view address) override {
        opened.emplace_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

class LinkTaps : public ::testing::Test {
protected:
    LinkTaps() {
        RegisterLayoutTypes();
        scene.engine.Provide<Browser>(&browser);
        GameObject& element = scene.Element("Doc", {0, 0}, {200, 200});
        text = &element.AddComponent<Text>();
        text->richText = true;
        text->fontSize = 16;
        text->color = {0, 0, 0, 1};
        links = &element.AddComponent<TextHyperlinks>();
        scene.Frame();
    }
    // Screen offsets (from the centre) over the link with this index, and one beside every link.
    bool FindSpots(int wanted, Vec2& onLink, Vec2& beside) {
        // Scans the 200 x 200 element in steps of 3 from -95 and keeps the first match of each
        // kind. Index -1 means no link, and a hit on some other link counts as neither. The two
        // results may be used only when the function returns true.
        bool foundLink = false, foundBeside = false;
        for (int y = -95; y <= 95; y += 3) {
            for (int x = -95; x <= 95; x += 3) {
                // The hit test takes a screen point, so the offset goes through At(). Tap() is
                // given the plain offset later.
                const LinkHit hit = text->FindIntersectingLink(test::UiScene::At({float(x), float(y)}));
                if (hit.index == wanted && !foundLink) {
                    onLink = {float(x), float(y)};
                    foundLink = true;
                } else if (hit.index == -1 && !foundBeside) {
                    beside = {float(x), float(y)};
                    foundBeside = true;
                }
            }
        }
        return foundLink && foundBeside;
    }

    test::UiScene scene;
    RecordingBrowser browser;
    Text* text = nullptr;
    TextHyperlinks* links = nullptr;
};

// The tap beside the link comes first, while the list is still empty. The last check compares the
// whole list, so it also proves that the tap on the link opened exactly one address.
TEST_F(LinkTaps, ATapOnALinkOpensItsAddressAndATapBesideItNothing) {
    text->text = "Our page\nhttps://quillabee.example/help\nhas more.";
    links->GetLink();
    // A frame runs after the text has changed and before any point is tested against it.
    scene.Frame();
    Vec2 onLink, beside;
    ASSERT_TRUE(FindSpots(0, onLink, beside));
    scene.Tap(beside);
    EXPECT_TRUE(browser.opened.empty());
    scene.Tap(onLink);
    EXPECT_EQ(browser.opened, std::vector<std::string>{"https://quillabee.example/help"});
}

// The markup is written by hand and GetLink() is not called. FindSpots() has to find link 0, which
// shows that such a link can be hit, so it is the tap handling that must refuse to open it.
TEST_F(LinkTaps, ALinkWithAnEmptyValueIsNotOpened) {
    text->text = "<link=\"\">nowhere at all</link>";
    scene.Frame();
    Vec2 onLink, beside;
    ASSERT_TRUE(FindSpots(0, onLink, beside));
    scene.Tap(onLink);
    EXPECT_TRUE(browser.opened.empty());
}

}  // namespace
}  // namespace qb
