// Texts larger than a raster may be: drawn clipped, logged once, never written past their buffer.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiScene.h"
#include "tests/support/TempFolder.h"

namespace qb::test {
namespace {

// Renders oversized texts in the 200 x 200 offscreen scene and judges them from two sides: pixels
// captured from the frame, and lines counted in a log file in a temporary folder. The fixture
// sends the log to that file for each test and puts it back on stderr afterwards. The tests put a
// Text on an element, step frames so that it is laid out and drawn, then look at ink, links,
// heights or log lines. The last test draws nothing and checks the limit the scene loader sets on
// a font size.
class TextBoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLogToStderr(false);
        ASSERT_TRUE(SetLogFile(temp.File("text.log")));
    }
    // Runs before the fixture's members are destroyed, so the log is taken off the file while its
    // folder is still there.
    void TearDown() override {
        SetLogFile("");
        SetLogToStderr(true);
    }
    // Counts lines, not occurrences: a line holding the needle twice adds 1. A file that cannot be
    // opened gives 0.
    int LogLinesContaining(const std::string& needle) const {
        std::ifstream in(temp.File("text.log"));
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line.find(needle) != std::string::npos ? 1 : 0;
        return n;
    }
    // Captures the block and stops at the first pixel with red above 128. Looking at red alone is
    // enough because the tests that call this draw their text in white; faint glyph edges below
    // half brightness do not count.
    bool AnyInk(Rect block) const {
        const Bitmap b = scene.renderer->CaptureFrame(block);
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                if (b.PixelAt(x, y).r > 128) return true;
        return false;
    }
    // Declared before the scene and so destroyed after it.
    TempFolder temp;
    UiScene scene;
};

TEST_F(TextBoundsTest, AHugeTextIsDrawnClippedAndLoggedOnce) {
    const struct {
        const char* name;
        std::string text;
        float fontSize;
        bool wrap;
    } cases[] = {
        {"a caption line of 60,000 characters", std::string(60000, 'W'), 20, false},
        {"a font size of 100000", "Wide words here", 100000, true},
    };
    // Runs across both cases, as they write to the same log file: the first case expects 1
    // clipping line in all, the second 2.
    int logged = 0;
    for (const auto& c : cases) {
        Text& t = scene.Element(c.name, {0, 0}, {200, 200}).AddComponent<Text>();
        t.text = c.text;
        t.fontSize = c.fontSize;
        t.wordWrap = c.wrap;
        t.color = {1, 1, 1, 1};
        // Three frames, although one would draw the text: a message written per frame would make
        // the count 3 instead of 1.
        for (int i = 0; i < 3; ++i) scene.Frame();
        EXPECT_EQ(LogLinesContaining("clipped to"), ++logged) << c.name;
        EXPECT_EQ(LogLinesContaining(c.name), 1) << c.name;
        // Switched off so that this text takes no part in the frames of the next case.
        t.gameObject().SetActive(false);
    }
}

std::string Repeated(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// A long text (a document of many thousand lines) is set out a slice a frame and drawn to its end in
// bands, not clipped to a raster's size at its top; its links are found anywhere along it.
TEST_F(TextBoundsTest, ALongTextIsSetOutOverFramesAndDrawnToItsEnd) {
    const struct {
        const char* name;
        std::string text;
        bool rich;
        const char* lastLink;  // the link on its last line, if any
    } cases[] = {
        {"100,000 lines", std::string(100000, '\n') + "end", false, nullptr},
        {"words and links", Repeated("Words and <link=\"a\">a link</link> here. ", 5000) + "\n<link=\"end\">end</link>",
         true, "end"},
    };
    for (const auto& c : cases) {
        Text& t = scene.Element(c.name, {0, 0}, {200, 200}).AddComponent<Text>();
        t.text = c.text;
        t.richText = c.rich;
        t.fontSize = 20;
        t.color = {1, 1, 1, 1};
        scene.Frame();
        EXPECT_FALSE(t.LaidOut()) << c.name << ": not all in one frame";
        // The limit of 5000 frames ends the loop if the layout never finishes; the assertion after
        // it then reports the case by name.
        for (int i = 0; i < 5000 && !t.LaidOut(); ++i) scene.Frame();
        ASSERT_TRUE(t.LaidOut()) << c.name;
        // The rectangle as tall as the text, its bottom 20 pixels above the screen's.
        const float height = t.PreferredHeight();
        // 16 << 20 is 16,777,216 pixels, so at a width of 200 the text must be taller than about
        // 83,886 pixels for the case to prove anything.
        EXPECT_GT(height * 200, 16 << 20) << c.name << ": taller than one raster may be";
        t.rectTransform()->SetSizeDelta({200, height});
        // An element's centre is at 100 plus its anchored position, here height / 2 + 20. Half the
        // height below that is pixel 20, whatever the height.
        t.rectTransform()->SetAnchoredPosition({0, height / 2 - 80});
        scene.Frame();
        // The block covers pixels 20 to 50 upwards, the lowest 30 of the rectangle, where only the
        // end of the text can leave ink.
        EXPECT_TRUE(AnyInk({0, 20, 60, 30})) << c.name << ": its last line is drawn";
        if (c.lastLink != nullptr) {
            // The point is 12 pixels above the rectangle's bottom edge, so it falls on the last
            // line.
            EXPECT_EQ(t.FindIntersectingLink({10, 32}).value, c.lastLink) << c.name;
        }
        EXPECT_EQ(LogLinesContaining(c.name), 0) << c.name << ": nothing clipped";
        t.gameObject().SetActive(false);
    }
}

// Until a long text is all set out, its note stands under what is, and counts in its height.
TEST_F(TextBoundsTest, ALongTextShowsItsNoteUntilItIsAllSetOut) {
    Text& plain = scene.Element("Plain", {0, 0}, {200, 200}).AddComponent<Text>();
    Text& noted = scene.Element("Noted", {0, 0}, {200, 200}).AddComponent<Text>();
    // Both texts get the same words and size, which leaves the note as the only cause of a
    // difference in height.
    for (Text* t : {&plain, &noted}) {
        t->text = Repeated("Words of a long text. ", 4000);
        t->fontSize = 20;
    }
    noted.unfinishedNote = "More to come: {percent}%";
    scene.Frame();
    // Fatal, because a finished layout no longer has its note and the comparison of heights below
    // would mean nothing.
    ASSERT_FALSE(noted.LaidOut());
    EXPECT_GT(noted.PreferredHeight(), plain.PreferredHeight() + 10);
    // Waits for both texts: a height taken while either is still being set out covers only a part
    // of it.
    for (int i = 0; i < 5000 && !(noted.LaidOut() && plain.LaidOut()); ++i) scene.Frame();
    EXPECT_EQ(noted.PreferredHeight(), plain.PreferredHeight()) << "the note goes once all is set out";
}

TEST_F(TextBoundsTest, TheStartOfAnOverlongLineIsStillThere) {
    Text& t = scene.Element("Caption", {0, 0}, {200, 40}).AddComponent<Text>();
    t.text = std::string(60000, 'W');
    t.wordWrap = false;
    t.color = {1, 1, 1, 1};
    scene.Frame();
    // The rectangle spans x 0 to 200 and y 80 to 120; the block is its leftmost 40 pixels.
    EXPECT_TRUE(AnyInk({0, 80, 40, 40})) << "the line begins at the left edge of its rectangle";
}

TEST_F(TextBoundsTest, ACentredOverlongLineShowsItsMiddle) {
    Text& t = scene.Element("Caption", {0, 0}, {200, 40}).AddComponent<Text>();
    t.text = std::string(60000, 'W');
    t.wordWrap = false;
    t.alignment = TextAnchor::MiddleCenter;
    t.color = {1, 1, 1, 1};
    scene.Frame();
    // x 80 to 120 is the middle of the rectangle. The centred line runs far past both edges, so
    // its visible part lies thousands of characters from its start.
    EXPECT_TRUE(AnyInk({80, 80, 40, 40})) << "the part of the line over its rectangle is drawn";
}

// The limit belongs to loading: the first test sets the same 100000 straight on the component and
// gets a clipped drawing, while here the loader reports an error that names file, object,
// component and field.
TEST_F(TextBoundsTest, SceneDataBoundsTheFontSize) {
    const auto data = nlohmann::json::parse(R"({"objects": [{"name": "Label", "rect": {},
        "components": [{"type": "Text", "text": "x", "fontSize": 100000}]}]})");
    const SceneLoadResult r = BuildScene(scene.engine, "big.json", data);
    EXPECT_NE(r.ErrorText().find("big.json: Label: Text.fontSize: expected a value from 0 to 1000, got 100000"),
              std::string::npos)
        << r.ErrorText();
}

}  // namespace
}  // namespace qb::test
