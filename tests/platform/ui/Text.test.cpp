#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cmath>

#include "platform/gfx/src/TextureCache.h"
#include "platform/ui/Layout.h"
#include "tests/platform/ui/UiScene.h"

namespace qb::test {
namespace {

class TextTest : public ::testing::Test {
protected:
    Text& MakeText(const std::string& content, Vec2 position, Vec2 size, float fontSize = 20) {
        Text& t = scene.Element("Label", position, size).AddComponent<Text>();
        t.text = content;
        t.fontSize = fontSize;
        return t;
    }
    // Whether some pixel of the screen block has roughly this colour.
    bool AnyPixel(Rect block, Color32 colour) const {
        const Bitmap b = scene.renderer->CaptureFrame(block);
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                if (Near(b.PixelAt(x, y), colour, 40)) return true;
        return false;
    }
    UiScene scene;
};

TEST_F(TextTest, IsDrawnInItsColourInsideItsRectangle) {
    Text& t = MakeText("Hello", {-50, 50}, {100, 40}, 30);  // screen x 0..100, y 130..170
    t.color = {1, 0, 0, 1};
    scene.Frame();
    EXPECT_TRUE(AnyPixel({0, 130, 100, 40}, {255, 0, 0, 255}));
    EXPECT_FALSE(AnyPixel({0, 0, 200, 120}, {255, 0, 0, 255})) << "nothing below the rectangle";
}

TEST_F(TextTest, RichColourTagOverridesTheTextColour) {
    Text& t = MakeText("<color=#00FF00>green</color>", {0, 0}, {200, 60}, 40);
    t.richText = true;
    t.color = {1, 0, 0, 1};
    scene.Frame();
    EXPECT_TRUE(AnyPixel({0, 70, 200, 60}, {0, 255, 0, 255}));
    EXPECT_FALSE(AnyPixel({0, 70, 200, 60}, {255, 0, 0, 255}));
}

TEST_F(TextTest, AnOutlinedTextIsOnePieceWithItsHaloAroundTheGlyphs) {
    Text& t = MakeText("Hi", {-50, 50}, {100, 40}, 30);  // screen x 0..100, y 130..170
    t.color = {1, 0, 0, 1};
    scene.Frame();
    const int plainQuads = scene.renderer->stats().quads;
    t.outlineWidth = 4;
    t.outlineColor = {0, 1, 0, 1};
    scene.Frame();
    EXPECT_EQ(scene.renderer->stats().quads, plainQuads) << "the halo is drawn in the text's own quad";
    EXPECT_TRUE(AnyPixel({0, 130, 100, 40}, {255, 0, 0, 255})) << "the glyphs keep their colour";
    EXPECT_TRUE(AnyPixel({0, 130, 100, 40}, {0, 255, 0, 255})) << "the halo surrounds them";
}

// At small sizes every word's width rounds on its own; a line is drawn as one string, so it is laid out
// (and its raster made) as wide as that string, or its last mark is cut off ("food!" lost its "!").
TEST_F(TextTest, ALineIsAsWideAsItsWholeStringSoItsLastMarkIsDrawn) {
    for (const char* words : {"Tap to fly, dodge the food!", "Hold on and stay in the sky:"}) {
        for (int size = 9; size <= 24; ++size) {
            Text& t = MakeText(words, {0, 0}, {200, 40}, static_cast<float>(size));
            t.wordWrap = false;
            const float laidOut = t.PreferredWidth() * t.PixelsPerLayoutUnit();
            TTF_Font* font =
                scene.ui->fonts().Get(t.font, false,
                                      static_cast<int>(std::lround(static_cast<float>(size) * t.PixelsPerLayoutUnit())));
            ASSERT_NE(font, nullptr);
            TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
            int whole = 0, height = 0;
            TTF_SizeUTF8(font, words, &whole, &height);
            EXPECT_EQ(laidOut, static_cast<float>(whole)) << words << " at " << size << " pixels";
            t.gameObject().SetActive(false);
        }
    }
}

TEST_F(TextTest, UnchangedTextIsNotLaidOutOrUploadedAgain) {
    Text& t = MakeText("Same", {0, 0}, {100, 40});
    scene.Frame();
    const auto layouts = t.layoutCount();
    const auto uploads = scene.renderer->stats().generatedUploads;
    for (int i = 0; i < 5; ++i) scene.Frame();
    EXPECT_EQ(t.layoutCount(), layouts);
    EXPECT_EQ(scene.renderer->stats().generatedUploads, uploads);
    t.text = "Changed";
    scene.Frame();
    EXPECT_EQ(t.layoutCount(), layouts + 1);
    EXPECT_EQ(scene.renderer->stats().generatedUploads, uploads + 1);
}

// The renderer holds a drawn text's pixels; the text keeps no copy, and makes its raster again for a
// renderer that has none (here a second one on the same target), pixel for pixel as before.
TEST_F(TextTest, ADrawnTextKeepsNoRasterOfItsOwnAndMakesItAgainWhenAsked) {
    Text& t = MakeText("Kept once", {-60, 0}, {120, 60}, 24);
    t.outlineWidth = 2;
    scene.Frame();
    EXPECT_EQ(t.RasterBytes(), 0u);
    const Bitmap first = scene.renderer->CaptureFrame();
    ASSERT_FALSE(first.empty());

    Renderer again(*scene.target, scene.resources);
    again.DrawFrame(scene.engine);
    EXPECT_EQ(again.stats().generatedUploads, 1) << "the text's strip was made again";
    EXPECT_EQ(t.RasterBytes(), 0u);
    const Bitmap second = again.CaptureFrame();
    EXPECT_EQ(second.rgba, first.rgba);
}

// A closed panel's texts are made ahead, one a call, only those that will show with it; the frame that
// opens the panel lays none out again and draws the pixels a text made at its draw has.
TEST_F(TextTest, TextsPreparedUnderAClosedPanelShowWithoutBeingMadeAgain) {
    GameObject& panel = scene.Element("Panel", {0, 0}, {300, 300});
    const auto child = [&](const char* name, const char* content, Vec2 position) -> Text& {
        Text& t = scene.Element(name, position, {200, 40}, &panel).AddComponent<Text>();
        t.text = content;
        t.fontSize = 24;
        t.outlineWidth = 2;
        return t;
    };
    Text& one = child("One", "First line", {0, 60});
    Text& two = child("Two", "Second line", {0, 0});
    Text& off = child("Off", "Not shown", {0, -60});
    off.gameObject().SetActive(false);
    panel.SetActive(false);
    scene.Frame();

    ASSERT_TRUE(Text::PrepareNextUnder(panel));
    EXPECT_EQ(one.layoutCount(), 1);
    EXPECT_GT(one.RasterBytes(), 0u);
    EXPECT_EQ(two.layoutCount(), 0) << "one text a call";
    ASSERT_TRUE(Text::PrepareNextUnder(panel));
    EXPECT_EQ(two.layoutCount(), 1);
    EXPECT_FALSE(Text::PrepareNextUnder(panel)) << "all that will show are ready";
    EXPECT_EQ(off.layoutCount(), 0) << "a switched-off object's text is not made";

    panel.SetActive(true);
    scene.Frame();
    EXPECT_EQ(one.layoutCount(), 1);
    EXPECT_EQ(two.layoutCount(), 1);
    EXPECT_EQ(one.RasterBytes(), 0u) << "the renderer holds it now";
    const Bitmap shown = scene.renderer->CaptureFrame();

    Renderer again(*scene.target, scene.resources);  // makes both rasters at its draw
    again.DrawFrame(scene.engine);
    EXPECT_EQ(again.CaptureFrame().rgba, shown.rgba);
}

// A window's frame held back for its pictures (a panel opening) that has no time left lays out and
// rasterises one text a frame, not all of them at once; it shows once every text is there.
TEST(HeldTextTest, AHeldFrameWithNoTimeLeftMakesOneTextAFrame) {
    UiScene scene(OffscreenFrames::AsWindow);
    scene.renderer->SetLongestHold(std::chrono::hours(1));  // however slowly the test runs
    scene.renderer->SetGenerateWhileHeld(std::chrono::microseconds(0));
    scene.Frame();
    std::vector<Text*> texts;
    for (const char* content : {"One", "Two", "Three"}) {
        Text& t = scene.Element(content, {0, static_cast<float>(40 * texts.size()) - 40}, {120, 40}).AddComponent<Text>();
        t.text = content;
        t.fontSize = 20;
        texts.push_back(&t);
    }
    const auto laidOut = [&] {
        std::int64_t n = 0;
        for (const Text* t : texts) n += t->layoutCount();
        return n;
    };
    scene.renderer->WaitForRastersThisFrame();
    for (int made = 1; made <= 3; ++made) {
        scene.Frame();
        EXPECT_EQ(laidOut(), made);
        EXPECT_EQ(scene.renderer->held(), made < 3) << made << " of the three made";
    }
    for (const Text* t : texts) EXPECT_EQ(t->layoutCount(), 1);
}

TEST_F(TextTest, PreferredHeightGrowsWithWrappedLines) {
    Text& t = MakeText("one", {0, 0}, {120, 10});
    const float oneLine = t.PreferredHeight();
    EXPECT_GT(oneLine, 15);
    t.text = "one two three four five six seven eight";
    EXPECT_GT(t.PreferredHeight(), 2.5f * oneLine);
    t.wordWrap = false;
    EXPECT_FLOAT_EQ(t.PreferredHeight(), oneLine);
    t.text = "one\ntwo";
    EXPECT_NEAR(t.PreferredHeight(), 2 * oneLine, 1);
}

TEST_F(TextTest, ContentSizeFitterFollowsThePreferredHeight) {
    Text& t = MakeText("one two three four five six seven eight", {0, 0}, {120, 10});
    auto& fitter = t.gameObject().AddComponent<ContentSizeFitter>();
    fitter.verticalFit = FitMode::PreferredSize;
    scene.Frame();
    EXPECT_FLOAT_EQ(t.rectTransform()->size().y, t.PreferredHeight());
    EXPECT_GT(t.rectTransform()->size().y, 50);
}

std::string Lines(const std::string& line, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += line + "\n";
    return out;
}

// A text taller than a few screens (a document) draws only the bands of it in view, pixel for pixel as
// a short text of the same lines draws them whole, and its pictures go soon after it stops showing.
TEST_F(TextTest, ATallTextMakesOnlyTheBandsInViewAndLetsThemGoOnceHidden) {
    const struct {
        const char* name;
        TextAnchor alignment;
        float shownFromTop;  // the screen shows rows [this, +200) of the rectangle
        int bandsInView;
    } cases[] = {
        {"from its top, across two bands", TextAnchor::UpperLeft, 400, 2},
        {"centred lines, one band", TextAnchor::UpperCenter, 40, 1},
        {"hanging from its bottom, above its rectangle", TextAnchor::LowerLeft, 0, 1},
    };
    const std::string line = "Every line of a tall text";
    const std::size_t generatedBefore = scene.renderer->textureCacheForTests().generatedCount();
    for (const auto& c : cases) {
        // 100 lines in a rectangle 2600 high, or for the bottom-aligned one 200: it overflows upwards.
        const bool fromBottom = c.alignment == TextAnchor::LowerLeft;
        const float height = fromBottom ? 200 : 2600;
        Text& tall = MakeText(Lines(line, 100), {0, 100 + c.shownFromTop - height / 2}, {200, height});
        tall.alignment = c.alignment;
        tall.color = {1, 1, 1, 1};
        const auto uploads = scene.renderer->stats().generatedUploads;
        scene.Frame();
        EXPECT_EQ(scene.renderer->stats().generatedUploads - uploads, c.bandsInView) << c.name;
        EXPECT_EQ(tall.RasterBytes(), 0u) << c.name;
        const Bitmap banded = scene.renderer->CaptureFrame();
        tall.gameObject().SetActive(false);

        // The same first (or last) lines as a short text, drawn whole from the same place.
        const float shortHeight = fromBottom ? 200 : 800;
        Text& whole = MakeText(Lines(line, 30), {0, 100 + c.shownFromTop - shortHeight / 2}, {200, shortHeight});
        whole.alignment = c.alignment;
        whole.color = {1, 1, 1, 1};
        scene.Frame();
        EXPECT_EQ(scene.renderer->CaptureFrame().rgba, banded.rgba) << c.name;
        whole.gameObject().SetActive(false);
    }
    for (int i = 0; i < 40; ++i) scene.Frame();
    EXPECT_LE(scene.renderer->textureCacheForTests().generatedCount(), generatedBefore + 3)
        << "only the short texts' pictures are kept";
}

class LinkTest : public TextTest {
protected:
    void SetUp() override {
        text = &MakeText("<link=\"first\">AAAA</link> BBBB <link=\"second\">CCCC</link>", {0, 0}, {200, 40});
        text->richText = true;
        text->wordWrap = false;
        width = text->PreferredWidth();
        ASSERT_GT(width, 60);
        scene.Frame();
    }
    // Screen point at `fraction` of the text's width along its single line (text starts at x 0).
    Vec2 Along(float fraction) const { return {width * fraction, 100 + 20 - 10}; }
    Text* text = nullptr;
    float width = 0;
};

TEST_F(LinkTest, ReportsTheLinkUnderAPoint) {
    const LinkHit a = text->FindIntersectingLink(Along(0.05f));
    EXPECT_EQ(a.index, 0);
    EXPECT_EQ(a.value, "first");
    const LinkHit b = text->FindIntersectingLink(Along(0.95f));
    EXPECT_EQ(b.index, 1);
    EXPECT_EQ(b.value, "second");
}

TEST_F(LinkTest, BesideEveryLinkIsMinusOne) {
    EXPECT_EQ(text->FindIntersectingLink(Along(0.5f)).index, -1);
    EXPECT_EQ(text->FindIntersectingLink({width * 0.05f, 60}).index, -1) << "below the line";
    EXPECT_EQ(text->FindIntersectingLink({width + 20, 110}).index, -1) << "right of the text";
}

TEST_F(LinkTest, FollowsTheElementWhenItMoves) {
    text->rectTransform()->SetAnchoredPosition({0, -50});
    EXPECT_EQ(text->FindIntersectingLink(Along(0.05f)).index, -1);
    EXPECT_EQ(text->FindIntersectingLink({width * 0.05f, 60}).index, 0);
}

}  // namespace
}  // namespace qb::test
