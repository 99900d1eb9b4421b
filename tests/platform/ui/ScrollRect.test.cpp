/*
 * Drives a scroll view with simulated pointer and wheel input and checks where its content ends
 * up. The fixture builds a viewport, taller content and one button inside it; the tests then drag,
 * flick, tap, turn the wheel or set the position directly and read the content's anchored
 * position. Points are given relative to the screen centre with y upwards, and the anchored y runs
 * from 0 at the top of the content to 300 at its bottom.
 */
#include "platform/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/ui/UiScene.h"

namespace qb::test {
namespace {

// A viewport 100 x 100 at the screen centre (screen 50..150) with content 100 x 400 whose top starts
// at the viewport's top: the content can scroll up by 300 units.
class ScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        Image& view = scene.Panel("View", {0, 0}, {100, 100}, {0.2f, 0.2f, 0.2f, 1});
        view.gameObject().AddComponent<RectMask2D>();
        GameObject& content = scene.Element("Content", {0, 0}, {100, 400}, &view.gameObject());
        RectTransform* rt = content.rectTransform();
        // Anchored to the viewport's top edge with its pivot at its own top, the content has an
        // anchored y equal to the distance scrolled. Its width follows the viewport, so the size
        // delta is 0 across and 400 down.
        rt->SetAnchorMin({0, 1});
        rt->SetAnchorMax({1, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetSizeDelta({0, 400});
        rt->SetAnchoredPosition({0, 0});
        scroll = &view.gameObject().AddComponent<ScrollRect>();
        scroll->content = &content;
        scroll->horizontal = false;
        item = &scene.MakeButton("Item", {0, -25}, {80, 30});
        // The button is made elsewhere and moved in without keeping its screen place, so that (0,
        // -25) counts from the content's top once the anchors are set. Its centre is then at 50 -
        // 25 = 25 above the screen centre.
        item->gameObject().SetParent(&content, false);
        item->rectTransform()->SetAnchorMin({0.5f, 1});
        item->rectTransform()->SetAnchorMax({0.5f, 1});
        item->onClick.AddListener([this] { ++clicks; });
        scene.Frame();
    }
    float ContentY() const { return scroll->content->rectTransform()->anchoredPosition().y; }
    // Moves up in six steps of 12 units, from -40 to 32, and lets go where the last step ended.
    void Flick() {
        scene.Press({0, -40});
        for (int i = 1; i <= 6; ++i) scene.MoveTo({0, -40 + 12.0f * static_cast<float>(i)});
        scene.Release({0, 32});
    }
    UiScene scene;
    ScrollRect* scroll = nullptr;
    Button* item = nullptr;
    int clicks = 0;
};

TEST_F(ScrollTest, DragMovesTheContentWithThePointerOnceTheDragBegan) {
    scene.Press({0, -40});
    scene.MoveTo({0, -20});  // beyond the drag threshold: the drag begins here
    scene.MoveTo({0, 20});
    // Only the move after the drag began counts: from -20 to 20 is 40, not the 60 since the press.
    EXPECT_NEAR(ContentY(), 40, 0.5f);
    scene.Release({0, 20});
}

TEST_F(ScrollTest, ReleasedContentCoastsAndSlowsDown) {
    Flick();
    const float atRelease = ContentY();
    EXPECT_GT(scroll->velocity.y, 0);
    scene.Frame();
    const float speed1 = scroll->velocity.y;
    scene.Frame();
    EXPECT_GT(ContentY(), atRelease);
    EXPECT_LT(scroll->velocity.y, speed1);
}

TEST_F(ScrollTest, StopMovementEndsTheCoasting) {
    Flick();
    scroll->StopMovement();
    EXPECT_EQ(scroll->velocity, (Vec2{}));
    const float y = ContentY();
    scene.Frame();
    scene.Frame();
    EXPECT_FLOAT_EQ(ContentY(), y);
}

TEST_F(ScrollTest, SettingTheContentPositionJumpsThere) {
    Flick();
    // Without this the leftover speed of the flick would carry the content on from the position
    // set next.
    scroll->StopMovement();
    scroll->content->rectTransform()->SetAnchoredPosition({0, 120});
    scene.Frame();
    scene.Frame();
    EXPECT_FLOAT_EQ(ContentY(), 120);
    // The content's anchor point is the viewport's top edge, 50 units above the viewport's centre.
    const Vec3 local = scroll->content->transform().localPosition();
    // Local y counts from the viewport's centre, so 250 there is 250 - 50 = 200 from the anchor.
    // Both ways of placing the content must agree.
    scroll->content->transform().SetLocalPosition({local.x, 50 + 200, 0});
    scene.Frame();
    EXPECT_FLOAT_EQ(ContentY(), 200);
}

TEST_F(ScrollTest, ElasticContentSpringsBackInside) {
    scroll->content->rectTransform()->SetAnchoredPosition({0, -50});  // pulled down past the top
    for (int i = 0; i < 120; ++i) scene.Frame();
    EXPECT_NEAR(ContentY(), 0, 0.5f);
}

// The tap and the drag start on the same spot of the button, so only the movement in between
// decides whether it clicks.
TEST_F(ScrollTest, TapOnAnItemClicksButADragDoesNot) {
    scene.Tap({0, 25});
    EXPECT_EQ(clicks, 1);
    scene.Press({0, 25});
    scene.MoveTo({0, 10});
    scene.MoveTo({0, -10});
    scene.Release({0, -10});
    EXPECT_EQ(clicks, 1) << "the scroll view took the gesture";
}

struct WheelCase {
    const char* name;
    std::vector<Vec2> notches;  // one frame's scroll each
    float contentY;
};

// The parameter comes in through the interface class, because TestWithParam would bring in a
// second Test base beside the fixture's.
class WheelScroll : public ScrollTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelScroll, MovesTheContentANotchAtATimeAndNeverPastTheEdges) {
    for (const Vec2 n : GetParam().notches) scene.Scroll({0, 10}, n);
    EXPECT_NEAR(ContentY(), GetParam().contentY, 1e-3f);
    EXPECT_EQ(scroll->velocity, (Vec2{})) << "the wheel does not set the content coasting";
}

// One notch is worth 120 units. Two notches down reach 240, and five more stop at the limit of 300
// instead of 840; two quarter notches give 60. The names become test names, so they hold letters
// only.
INSTANTIATE_TEST_SUITE_P(Table, WheelScroll,
                         ::testing::Values(WheelCase{"TowardsThePlayerShowsWhatLiesBelow", {{0, -1}}, 120},
                                           WheelCase{"TwoNotches", {{0, -1}, {0, -1}}, 240},
                                           WheelCase{"StopsAtTheBottom", {{0, -2}, {0, -5}}, 300},
                                           WheelCase{"AwayGoesBackUp", {{0, -2}, {0, 1}}, 120},
                                           WheelCase{"StopsAtTheTop", {{0, 3}}, 0},
                                           WheelCase{"ATouchpadsFractions", {{0, -0.25f}, {0, -0.25f}}, 60},
                                           WheelCase{"SidewaysAloneMovesNothingHere", {{1, 0}}, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ScrollTest, TheWheelBesideTheViewMovesNothing) {
    scene.Scroll({0, 80}, {0, -1});  // above the viewport
    EXPECT_NEAR(ContentY(), 0, 1e-3f);
}

// The content is now 400 wide in a 100 wide view, anchored at its left edge, so scrolling to the
// right makes x negative, down to -300. Half a notch adds 60 to the first 120, and four notches
// back (480) stop at 0.
TEST_F(ScrollTest, ASidewaysViewTakesTheWheelAsWellAsASidewaysScroll) {
    RectTransform* rt = scroll->content->rectTransform();
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({0, 1});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({400, 100});
    rt->SetAnchoredPosition({0, 0});
    scroll->horizontal = true;
    scroll->vertical = false;
    scene.Frame();
    scene.Scroll({0, 0}, {0, -1});  // the wheel towards the player: on to the right
    EXPECT_NEAR(rt->anchoredPosition().x, -120, 1e-3f);
    scene.Scroll({0, 0}, {0.5f, 0});  // a touchpad's sideways scroll to the right
    EXPECT_NEAR(rt->anchoredPosition().x, -180, 1e-3f);
    scene.Scroll({0, 0}, {0, 4});
    EXPECT_NEAR(rt->anchoredPosition().x, 0, 1e-3f);
}

TEST_F(ScrollTest, ItemsOutsideTheViewportTakeNoHits) {
    item->rectTransform()->SetAnchoredPosition({0, -150});  // below the viewport
    scene.Frame();
    // This is the button's centre, 50 - 150 = -100, but the viewport ends at -50, so the mask has
    // to keep the tap from reaching it.
    scene.Tap({0, -100});
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace qb::test
