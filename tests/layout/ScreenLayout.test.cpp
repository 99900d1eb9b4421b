// The home screen and the result view on the five screen shapes we check by eye: bars on their edges,
// the start button and its caption between the chain and the bottom bar, nothing cut off or
// overlapping. Everything is compared in world units, where the canvas and the play field meet.
#include "layout/ColumnSpacing.h"
#include "platform/core/RectTransform.h"
#include "tests/support/GameScenario.h"

namespace qb::test {
namespace {

struct Box {
    float left, bottom, right, top;  // world units
};

struct ShapeCase {
    const char* name;
    int width, height;
};

class ScreenLayout : public GameScenario, public ::testing::WithParamInterface<ShapeCase> {
protected:
    void SetUp() override {
        Boot("SampleScene", [](Options& options, Folders&) {
            options.screenWidth = GetParam().width;
            options.screenHeight = GetParam().height;
        });
        Frames(12);  // every layout component has run at least once
    }
    Box BoxOf(const std::string& path) {
        Vec3 c[4];
        Object(path).rectTransform()->GetWorldCorners(c);
        return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
    }
    // The screen in world units: the camera shows 10 units of height around the origin.
    Box Screen() {
        const float halfHeight = 5;
        const float halfWidth = halfHeight * static_cast<float>(GetParam().width) / static_cast<float>(GetParam().height);
        return {-halfWidth, -halfHeight, halfWidth, halfHeight};
    }
    static void ExpectInside(const Box& inner, const Box& outer, const std::string& what) {
        const float e = 1e-3f;
        EXPECT_GE(inner.left, outer.left - e) << what;
        EXPECT_LE(inner.right, outer.right + e) << what;
        EXPECT_GE(inner.bottom, outer.bottom - e) << what;
        EXPECT_LE(inner.top, outer.top + e) << what;
    }
};

TEST_P(ScreenLayout, TheHomeScreenKeepsItsControlsApartAndOnScreen) {
    const Box screen = Screen();
    const Box bar = BoxOf("Canvas/Menu/BottomPanel");
    EXPECT_NEAR(bar.left, screen.left, 1e-3);
    EXPECT_NEAR(bar.right, screen.right, 1e-3);
    EXPECT_GT(bar.bottom, screen.bottom) << "lifted off the bottom edge";
    for (const char* button : {"SoundButton", "SettingsButton", "LeaderboardButton"})
        ExpectInside(BoxOf(std::string("Canvas/Menu/BottomPanel/") + button), screen, button);
    ExpectInside(BoxOf("Canvas/Menu/BottomPanel/LeaderboardButton/Caption"), screen, "the Leaderboard caption");

    float chainBottom = 1e9f;
    for (int i = 0; i < 3; ++i) chainBottom = std::min(chainBottom, BoxOf("Field/Chain/#" + std::to_string(i)).bottom);
    const Box start = BoxOf("Canvas/Menu/StartButton");
    const Box caption = BoxOf("Canvas/Menu/PressPlay");
    const Box strip = BoxOf("Canvas/Menu/SkinsStrip");
    EXPECT_LT(strip.top, chainBottom) << "the strip of characters hangs below the chain";
    EXPECT_GT(strip.bottom, start.top) << "and above the start button";
    EXPECT_GT(strip.bottom, BoxOf("Canvas/Menu/SkinsButton").top) << "and above the picker's button";
    ExpectInside(strip, screen, "strip of characters");
    EXPECT_LT(start.top, chainBottom) << "the start button stays clear of the chain";
    EXPECT_LT(caption.top, start.bottom) << "the caption lies below the start button";
    EXPECT_GT(caption.bottom, bar.top) << "and above the bottom bar";
    ExpectInside(start, screen, "start button");
    ExpectInside(BoxOf("Canvas/Menu/Logo"), screen, "logo");

    // The collection jar stands in the bar between the sound and the settings buttons.
    Frames(120);  // its move to the home place has ended
    const Box jar = BoxOf("Canvas/Stom");
    ExpectInside(jar, screen, "collection jar");
    EXPECT_GT(jar.left, BoxOf("Canvas/Menu/BottomPanel/SoundButton").right) << "the jar clears the sound button";
    EXPECT_LT(jar.right, BoxOf("Canvas/Menu/BottomPanel/SettingsButton").left) << "and the settings button";
}

TEST_P(ScreenLayout, TheHomeColumnFillsATallScreensBandAboveTheCharacterKeepingItsShapes) {
    HoldPrize(3);  // the running prize's badge shows beside the column
    Frames(12);
    const float scale = ComponentAt<ColumnSpacing>("Canvas/Menu").scale;
    const float height = static_cast<float>(GetParam().height), width = static_cast<float>(GetParam().width);
    // Taller than 9:16 (the canvas taller than 1920 layout units): the column grows, at most 1.25 times.
    const bool tall = height / width > 1920.0f / 1080 + 0.01f;
    if (tall) {
        EXPECT_GT(scale, 1.1f);
        EXPECT_LE(scale, 1.25f);
    } else {
        EXPECT_FLOAT_EQ(scale, 1) << "the 9:16 phone and wider screens stand as laid out";
    }
    const Box logo = BoxOf("Canvas/Menu/Logo");
    EXPECT_NEAR((logo.right - logo.left) / (logo.top - logo.bottom), 700.0f / 262, 1e-3) << "the logo keeps its shape";
    const Box best = BoxOf("Canvas/Menu/BestScore");
    const Box wings = BoxOf("Field/StandartSkins/Player0/Wings");
    EXPECT_GT(best.bottom, wings.top) << "the best score stays above the character";
    // What is left of the band, in world units: about what a 9:16 phone leaves (0.38), not the whole
    // unit a tall phone left empty when the column stood as laid out.
    const float band = best.bottom - wings.top;
    EXPECT_GT(band, 0.2f);
    EXPECT_LT(band, 0.6f) << "the band is used, not left empty";
    const Box title = BoxOf("Canvas/Menu/Title");
    const auto middle = [](const Box& b) { return (b.top + b.bottom) / 2; };
    EXPECT_LT(middle(title), logo.bottom) << "the title under the logo";
    EXPECT_GT(middle(title), BoxOf("Canvas/Menu/BestLabel").top) << "and over the best score";
    const Box badge = BoxOf("Canvas/Menu/PrizeBadge");
    ExpectInside(badge, Screen(), "the prize badge");
    EXPECT_GT(badge.left, wings.right) << "the prize badge stands clear of the character";
    EXPECT_GT(badge.bottom, wings.top);
}

TEST_P(ScreenLayout, TheResultViewsBarsLieOnTheEdgesClearOfTheCard) {
    manager().PressStart();
    FlyOutOfTheTop();
    Run("seconds 0.5\npress Canvas/ContinuePanel/BtnDecline\nframes 4\n");  // past the panel's guard
    const Box screen = Screen();
    const Box top = BoxOf("Canvas/BorderFinallyShot");
    const Box ribbon = BoxOf("Canvas/FinallyShot");
    const Box card = BoxOf("Canvas/ResultPanel/Card");
    EXPECT_NEAR(top.top, screen.top, 1e-3);
    EXPECT_NEAR(ribbon.bottom, screen.bottom, 1e-3);
    EXPECT_LT(card.top, top.bottom);
    EXPECT_GT(card.bottom, ribbon.top);
    ExpectInside(BoxOf("Canvas/BorderFinallyShot/ShareButton"), screen, "share button");
    ExpectInside(BoxOf("Canvas/FinallyShot/SsTxtScore"), screen, "score caption");
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenLayout,
                         ::testing::Values(ShapeCase{"Phone720x1280", 720, 1280}, ShapeCase{"Phone1080x1920", 1080, 1920},
                                           ShapeCase{"Tall1080x2340", 1080, 2340}, ShapeCase{"Tall1440x3200", 1440, 3200},
                                           ShapeCase{"Tablet1536x2048", 1536, 2048}),
                         [](const auto& param) { return std::string(param.param.name); });

struct ColumnCase {
    float columnBottom, room;
    float scale;
};

class ColumnScale : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ColumnScale, GrowsIntoTheRoomUnderTheTopEdgeBetweenOneAndItsCap) {
    EXPECT_FLOAT_EQ(ColumnSpacing::ScaleFor(GetParam().columnBottom, GetParam().room, 90, 1.25f), GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Rooms, ColumnScale,
                         ::testing::Values(ColumnCase{680, 753.6f, 1}, ColumnCase{680, 770, 1},
                                           ColumnCase{680, 855, 1.125f}, ColumnCase{680, 1000, 1.25f},
                                           ColumnCase{680, 0, 1}, ColumnCase{0, 900, 1}));

}  // namespace
}  // namespace qb::test
