/*
 * Checks the geometry of rect transforms, screen canvases and the camera against numbers worked
 * out by hand. A table sets anchors, pivot, position and size on a child and compares the
 * placement derived from them; the other tests change one property at a time, follow corners
 * through scale and rotation, and convert between pixels and world units. No frames are run, so
 * the values are read straight after the setters or an explicit Refresh.
 */
#include <gtest/gtest.h>

#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Types.h"

namespace qb {
namespace {

// Compares with a tolerance, since the results come from float arithmetic.
void ExpectVec(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

// A child of a 400x200 parent whose pivot is its centre (parent rect -200..200, -100..100).
struct LayoutCase {
    // Also becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // What the test sets.
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // What it expects to read back; the rect is relative to the pivot, the offsets to the anchors.
    Vec2 localPosition, rectMin, rectSize, offsetMin, offsetMax;
};

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, DerivesPlacementFromAnchorsPivotAndSize) {
    const LayoutCase& c = GetParam();
    Engine engine;
    GameObject& parent = engine.scene().CreateObject("Parent", nullptr, true);
    parent.rectTransform()->SetSizeDelta({400, 200});
    GameObject& child = engine.scene().CreateObject("Child", &parent, true);
    RectTransform& rt = *child.rectTransform();
    rt.SetAnchorMin(c.anchorMin);
    rt.SetAnchorMax(c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetAnchoredPosition(c.anchoredPosition);
    rt.SetSizeDelta(c.sizeDelta);
    ExpectVec(rt.localPosition().xy(), c.localPosition, "local position");
    ExpectVec(rt.rect().Min(), c.rectMin, "rect min");
    ExpectVec(rt.rect().Size(), c.rectSize, "rect size");
    ExpectVec(rt.offsetMin(), c.offsetMin, "offsetMin");
    ExpectVec(rt.offsetMax(), c.offsetMax, "offsetMax");
}

// Size is the anchor span times the parent's size, plus sizeDelta. For stretchTopBand that is 400
// + 0 by 0 + 40. The anchor point, taken at the pivot's share of the span, is (0, 100), and the
// position (0, -5) moves it to (0, 95). The rect starts at minus pivot times size, (-200, -40).
// The offsets are the position less sizeDelta times pivot, (0, -45), and that plus sizeDelta, (0,
// -5).
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutTable,
    ::testing::Values(
        LayoutCase{
            "centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {0, 0}, {-50, -25}, {100, 50}, {-50, -25}, {50, 25}},
        LayoutCase{
            "lowerLeftCorner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {-190, -80}, {0, 0}, {100, 50}, {10, 20}, {110, 70}},
        LayoutCase{"rightMiddlePivot",
                   {.5f, .5f},
                   {.5f, .5f},
                   {1, .5f},
                   {0, 0},
                   {230, 60},
                   {0, 0},
                   {-230, -30},
                   {230, 60},
                   {-230, -30},
                   {0, 30}},
        LayoutCase{
            "stretchAll", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10}, {0, 0}, {-190, -95}, {380, 190}, {10, 5}, {-10, -5}},
        LayoutCase{
            "stretchTopBand", {0, 1}, {1, 1}, {.5f, 1}, {0, -5}, {0, 40}, {0, 95}, {-200, -40}, {400, 40}, {0, -45}, {0, -5}},
        LayoutCase{"upperRightPivotTopRight",
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-10, -10},
                   {50, 50},
                   {190, 90},
                   {-50, -50},
                   {50, 50},
                   {-60, -60},
                   {-10, -10}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Layout, OffsetsMoveOneCornerAndSizeDeltaKeepsThePivot) {
    Engine engine;
    GameObject& parent = engine.scene().CreateObject("Parent", nullptr, true);
    parent.rectTransform()->SetSizeDelta({400, 200});
    RectTransform& rt = *engine.scene().CreateObject("Child", &parent, true).rectTransform();
    rt.SetPivot({0.25f, 0.5f});
    rt.SetSizeDelta({100, 40});
    rt.SetAnchoredPosition({30, 0});

    // The pivot takes a quarter of the width, so the corners start at (30 - 25, -20) and (30 + 75,
    // 20), and the upper-right one is (105, 20).
    const Vec2 max = rt.offsetMax();
    // Keeping the other corner means that both size and position change: the size becomes 125 by
    // 50 and the anchored position (11.25, -5).
    rt.SetOffsetMin({-20, -30});
    ExpectVec(rt.offsetMin(), {-20, -30}, "new lower-left");
    ExpectVec(rt.offsetMax(), max, "upper-right stays");

    const Vec3 pivotBefore = rt.localPosition();
    rt.SetSizeDelta({10, 10});
    ExpectVec(rt.localPosition().xy(), pivotBefore.xy(), "pivot stays");

    // The x and y have to be turned back into an anchored position, while z is kept as given.
    rt.SetLocalPosition({-100, 50, 3});
    ExpectVec(rt.localPosition().xy(), {-100, 50}, "local position round trip");
    EXPECT_EQ(rt.localPosition().z, 3);
}

TEST(Layout, WorldCornersFollowTheParentsPlacement) {
    Engine engine;
    GameObject& canvas = engine.scene().CreateObject("World", nullptr, true);
    // At this scale the item's 200 by 100 units become 2 by 1 in the world.
    canvas.transform().SetLocalScale({0.01f, 0.01f, 1});
    canvas.rectTransform()->SetSizeDelta({1000, 1000});
    RectTransform& item = *engine.scene().CreateObject("Item", &canvas, true).rectTransform();
    item.SetSizeDelta({200, 100});
    item.SetLocalRotation(90);
    Vec3 corners[4];
    item.GetWorldCorners(corners);
    // A quarter turn anticlockwise takes (x, y) to (-y, x), so the corner (-1, -0.5) lands on
    // (0.5, -1).
    ExpectVec(corners[0].xy(), {0.5f, -1}, "lower-left turns to the lower right");
    ExpectVec(corners[2].xy(), {-0.5f, 1}, "upper-right turns to the upper left");
}

TEST(Layout, ScreenCanvasCoversTheScreenInFrontOfTheCamera) {
    RegisterCoreTypes();
    struct Case {
        int w, h;
        float match, scale;
    };
    // The scales fit a reference of 1080 by 1920. On a 1080 by 2400 screen, match 0 follows the
    // width, 1080 / 1080 = 1, and match 1 the height, 2400 / 1920 = 1.25.
    for (const Case c :
         {Case{1080, 1920, 0.5f, 1}, Case{540, 960, 0.5f, 0.5f}, Case{1080, 2400, 0, 1}, Case{1080, 2400, 1, 1.25f}}) {
        Engine engine;
        engine.SetScreenSize(c.w, c.h);
        GameObject& cam = engine.scene().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetLocalPosition({0, 0, -10});
        auto& camera = cam.AddComponent<Camera>();
        GameObject& ui = engine.scene().CreateObject("Canvas", nullptr, true);
        auto& scaler = ui.AddComponent<CanvasScaler>();
        scaler.matchWidthOrHeight = c.match;
        auto& canvas = ui.AddComponent<Canvas>();
        // Called by hand because no frame runs here to lay the canvas out.
        canvas.Refresh();
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4) << c.w << "x" << c.h;
        // The layout size is the screen divided by the scale, so the last case gives 864 by 1920.
        ExpectVec(ui.rectTransform()->rect().Size(), Vec2{float(c.w), float(c.h)} / c.scale, "layout size");
        Vec3 corners[4];
        ui.rectTransform()->GetWorldCorners(corners);
        const Vec3 screenTopRight = camera.WorldToScreenPoint(corners[2]);
        // Sends the world corner back through the camera, so the canvas placement and the camera's
        // projection have to agree.
        ExpectVec(screenTopRight.xy(), {float(c.w), float(c.h)}, "the canvas reaches the screen corner");
        EXPECT_NEAR(corners[0].z, 0, 1e-4);
    }
}

TEST(Layout, CameraConvertsBetweenScreenPixelsAndWorldPoints) {
    Engine engine;
    engine.SetScreenSize(1000, 2000);
    GameObject& cam = engine.scene().CreateObject("Cam");
    cam.transform().SetLocalPosition({1, 2, -10});
    auto& camera = cam.AddComponent<Camera>();
    // This is half the visible height. The view is 10 units high, and 5 wide on a screen half as
    // wide as it is high.
    camera.orthographicSize = 5;
    // Pixel (0, 0) is the lower-left corner, 2.5 left of and 5 below the camera. The z is the
    // distance from the camera, so 10 in front of -10 gives 0.
    const Vec3 w = camera.ScreenToWorldPoint({0, 0, 10});
    EXPECT_NEAR(w.x, 1 - 2.5f, 1e-4);
    EXPECT_NEAR(w.y, 2 - 5.0f, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    const Vec3 s = camera.WorldToScreenPoint({1, 2, 0});
    ExpectVec(s.xy(), {500, 1000}, "the camera's centre is the screen's centre");
}

}  // namespace
}  // namespace qb
