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

class TextBoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLogToStderr(false);
        ASSERT_TRUE(SetLogFile(temp.File("text.log")));
    }
    void TearDown() override {
        SetLogFile("");
        SetLogToStderr(true);
    }
    int LogLinesContaining(const std::string& needle) const {
        std::ifstream in(temp.File("text.log"));
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line.find(needle) != std::string::npos ? 1 : 0;
        return n;
    }
    bool AnyInk(Rect block) const {
        const Bitmap b = scene.renderer->CaptureFrame(block);
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                if (b.PixelAt(x, y).r > 128) return true;
        return false;
    }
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
        {"100,000 lines", std::string(100000, '\n') + "end", 20, true},
    };
    int logged = 0;
    for (const auto& c : cases) {
        Text& t = scene.Element(c.name, {0, 0}, {200, 200}).AddComponent<Text>();
        t.text = c.text;
        t.fontSize = c.fontSize;
        t.wordWrap = c.wrap;
        t.color = {1, 1, 1, 1};
        for (int i = 0; i < 3; ++i) scene.Frame();
        EXPECT_EQ(LogLinesContaining("clipped to"), ++logged) << c.name;
        EXPECT_EQ(LogLinesContaining(c.name), 1) << c.name;
        t.gameObject().SetActive(false);
    }
}

TEST_F(TextBoundsTest, TheStartOfAnOverlongLineIsStillThere) {
    Text& t = scene.Element("Caption", {0, 0}, {200, 40}).AddComponent<Text>();
    t.text = std::string(60000, 'W');
    t.wordWrap = false;
    t.color = {1, 1, 1, 1};
    scene.Frame();
    EXPECT_TRUE(AnyInk({0, 80, 40, 40})) << "the line begins at the left edge of its rectangle";
}

TEST_F(TextBoundsTest, ACentredOverlongLineShowsItsMiddle) {
    Text& t = scene.Element("Caption", {0, 0}, {200, 40}).AddComponent<Text>();
    t.text = std::string(60000, 'W');
    t.wordWrap = false;
    t.alignment = TextAnchor::MiddleCenter;
    t.color = {1, 1, 1, 1};
    scene.Frame();
    EXPECT_TRUE(AnyInk({80, 80, 40, 40})) << "the part of the line over its rectangle is drawn";
}

TEST_F(TextBoundsTest, SceneDataBoundsTheFontSize) {
    const auto data = nlohmann::json::parse(R"({"objects": [{"name": "Label", "rect": {},
        "components": [{"type": "Text", "text": "x", "fontSize": 100000}]}]})");
    const SceneLoadResult r = BuildScene(scene.engine, "big.json", data);
    EXPECT_NE(r.error.find("big.json: Label: Text.fontSize: expected a value from 0 to 1000, got 100000"), std::string::npos)
        << r.error;
}

}  // namespace
}  // namespace qb::test
