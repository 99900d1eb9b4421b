// The device-aware constraints: each formula on the examples worked out by hand, one hook at a time.
#include <gtest/gtest.h>

#include "layout/ConstraintDevice.h"
#include "layout/ConstraintFitter.h"
#include "layout/ConstraintsAlignment.h"
#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "layout/Types.h"
#include "platform/core/Types.h"

namespace qb {
namespace {

// A 1000 x 2000 parent with its pivot in the middle: local positions run -500..500 and -1000..1000.
class ConstraintScene : public ::testing::Test {
protected:
    // Each test gets a fresh fixture, so its engine, scene and frame count start from nothing. The
    // types are registered before the first object is made, and the parent has no parent of its
    // own.
    ConstraintScene() {
        RegisterCoreTypes();
        RegisterLayoutTypes();
        parent = &engine.scene().CreateObject("Parent", nullptr, true);
        parent->rectTransform()->SetSizeDelta({1000, 2000});
    }
    // An element at local position `at` (pivot `pivot`) of size `size`.
    GameObject& Element(const std::string& name, Vec2 at, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
        // The true asks for an object with a RectTransform, which the next step dereferences. The
        // position is set after pivot and size, so nothing those two setters do can shift it.
        GameObject& o = engine.scene().CreateObject(name, parent, true);
        RectTransform& r = *o.rectTransform();
        r.SetPivot(pivot);
        r.SetSizeDelta(size);
        r.SetLocalPosition({at.x, at.y, 0});
        return o;
    }
    // There is no null check: the object must have been made with a rect, as Element makes it.
    static RectTransform& R(GameObject& o) { return *o.rectTransform(); }
    // One call is one engine frame of a sixtieth of a second. The ConstraintDevice tests count
    // these calls, because a device places its element on even frames.
    void Frame() { engine.Frame(1.0f / 60); }

    // Owns the scene, and with it the objects that parent and the references returned by Element
    // refer to.
    Engine engine;
    GameObject* parent = nullptr;
};

// ---- ConstraintDevice ----------------------------------------------------------------------------------

TEST_F(ConstraintScene, ABottomBarSitsOnTheEdgeAtItsStartHeightLiftedByItsShift) {
    GameObject& bar = Element("Bar", {0, 0}, {300, 220});
    auto& device = bar.AddComponent<ConstraintDevice>();
    device.align = ConstraintDevice::Align::Bottom;
    device.forThisProject = 90;
    Frame();                          // frame 1: the set-up takes the height
    R(bar).SetSizeDelta({300, 500});  // changed elsewhere: undone at the next placement
    Frame();                          // frame 2: placed
    // The anchors span the parent's bottom edge from corner to corner. Pivot y 0 makes the local y
    // the bar's lower edge, so the parent's edge at -1000 plus the shift of 90 gives -910.
    EXPECT_EQ(R(bar).anchorMin(), (Vec2{0, 0}));
    EXPECT_EQ(R(bar).anchorMax(), (Vec2{1, 0}));
    EXPECT_EQ(R(bar).pivot(), (Vec2{0.5f, 0}));
    // Zero offsets against anchors at 0 and 1 let the bar fill the parent: its width becomes 1000
    // instead of the 300 it was made with.
    EXPECT_FLOAT_EQ(R(bar).offsetMin().x, 0);
    EXPECT_FLOAT_EQ(R(bar).offsetMax().x, 0);
    EXPECT_FLOAT_EQ(R(bar).sizeDelta().y, 220);
    EXPECT_FLOAT_EQ(R(bar).localPosition().y, -1000 + 90);
    EXPECT_FLOAT_EQ(R(bar).rect().width, 1000);
    // Frames 3 and 4: the second is even, so the bar is placed once more. A shift added to the
    // current position would give -820 here instead of -910.
    Frame();
    Frame();  // the shift does not add up
    EXPECT_FLOAT_EQ(R(bar).localPosition().y, -1000 + 90);
}

// The align field is left at its default, which this test shows to be the top edge. With stretch
// off, the width and the sideways anchors have to survive the placement.
TEST_F(ConstraintScene, ATopBarThatDoesNotStretchKeepsItsWidthAndSidewaysPlace) {
    GameObject& bar = Element("Bar", {0, 0}, {300, 180});
    // This anchor point is local (0, 1000) in the parent, so the anchored position (40, -300) puts
    // the bar at local (40, 700). The placement must change the 700 and leave the 40.
    R(bar).SetAnchorMin({0.5f, 1});
    R(bar).SetAnchorMax({0.5f, 1});
    R(bar).SetPivot({0.5f, 1});
    R(bar).SetAnchoredPosition({40, -300});
    auto& device = bar.AddComponent<ConstraintDevice>();
    device.stretch = false;
    // The shift is added upwards on the top edge too, so a negative value lowers the bar: 1000 -
    // 90 = 910.
    device.forThisProject = -90;
    Frame();
    Frame();
    EXPECT_EQ(R(bar).anchorMin(), (Vec2{0.5f, 1}));
    EXPECT_FLOAT_EQ(R(bar).sizeDelta().x, 300);
    EXPECT_FLOAT_EQ(R(bar).sizeDelta().y, 180);
    EXPECT_FLOAT_EQ(R(bar).localPosition().x, 40);
    EXPECT_FLOAT_EQ(R(bar).localPosition().y, 1000 - 90);  // its top edge, 90 below the parent's
}

TEST_F(ConstraintScene, ADeviceWorksOnEvenFramesOnlyAndNotWhileDisabled) {
    GameObject& bar = Element("Bar", {0, 123}, {300, 220});
    auto& device = bar.AddComponent<ConstraintDevice>();
    device.align = ConstraintDevice::Align::Bottom;
    Frame();  // frame 1, odd
    EXPECT_FLOAT_EQ(R(bar).localPosition().y, 123);
    // Frame 2 is the one even frame among the first three, so switching the device off for it
    // skips the first chance to place the bar.
    device.SetEnabled(false);
    Frame();  // frame 2, but disabled
    EXPECT_FLOAT_EQ(R(bar).localPosition().y, 123);
    // Enabling again does not catch up on the skipped placement: frame 3 is odd and leaves the bar
    // at 123, and frame 4 moves it.
    device.SetEnabled(true);
    Frame();  // frame 3
    EXPECT_FLOAT_EQ(R(bar).localPosition().y, 123);
    Frame();  // frame 4
    // No shift was set, so the bar's lower edge lies exactly on the parent's.
    EXPECT_FLOAT_EQ(R(bar).localPosition().y, -1000);
}

// ---- ConstraintFitter ----------------------------------------------------------------------------------

TEST_F(ConstraintScene, FitterBelowATopHookOnly) {
    // Top hook pivot 0.5, height 100, local y 300, offsetTop 10, own height 40: y = 300 - 50 - 10 - 40.
    GameObject& top = Element("Top", {0, 300}, {200, 100});
    GameObject& element = Element("Element", {17, 0}, {80, 40});
    auto& fitter = element.AddComponent<ConstraintFitter>();
    fitter.top = &top;
    fitter.offsetTop = 10;
    // Fit is called directly, so the fitter tests need no frames and do not depend on odd or even
    // ones.
    fitter.Fit();
    // The whole own height is taken off, not half. The element's top edge is at 220 and the hook's
    // lower edge at 250, so the gap is 30: the offset of 10 plus half the height of 40.
    EXPECT_FLOAT_EQ(R(element).localPosition().y, 200);
    EXPECT_FLOAT_EQ(R(element).localPosition().x, 17);  // no side hook: x stays
}

// A hook's pivot and the divisors expected for it. The hook's size divided by the divisor is the
// distance counted from its position: 100 / 2 = 50 for a middle pivot. Of the cases below, pivot
// 0.25 is the one that tells the top and bottom rules apart.
struct DivisorCase {
    float pivot;
    float top, bottom;
};

// Stands apart from ConstraintScene because the divisors are static functions of a number and need
// no engine or scene.
class FitterDivisors : public ::testing::TestWithParam<DivisorCase> {};

TEST_P(FitterDivisors, ComeFromTheHooksPivots) {
    EXPECT_FLOAT_EQ(ConstraintFitter::TopDivisor(GetParam().pivot), GetParam().top);
    EXPECT_FLOAT_EQ(ConstraintFitter::BottomDivisor(GetParam().pivot), GetParam().bottom);
}

// A top hook with pivot 0 divides by 1, like the bottom rule (it would otherwise divide by zero).
INSTANTIATE_TEST_SUITE_P(Pivots, FitterDivisors,
                         ::testing::Values(DivisorCase{0.5f, 2, 2}, DivisorCase{0, 1, 1}, DivisorCase{1, 1, 1},
                                           DivisorCase{0.25f, 1, 0.25f}));

TEST_F(ConstraintScene, FitterWithATopHookOfPivotZeroGetsAFinitePlaceAndHeight) {
    GameObject& top = Element("Top", {0, 600}, {200, 100}, {0.5f, 0});
    GameObject& bottom = Element("Bottom", {0, -600}, {200, 100}, {0.5f, 0});
    GameObject& element = Element("Element", {0, 0}, {80, 40});
    auto& fitter = element.AddComponent<ConstraintFitter>();
    fitter.top = &top;
    fitter.bottom = &bottom;
    fitter.resizeY = true;
    fitter.Fit();
    // y = ((600 - 100/1) + (-600 + 100/1)) / 2; height = 600 - (-600) - 100 - 100.
    EXPECT_FLOAT_EQ(R(element).localPosition().y, 0);
    // The height fills the space between the two counted edges, 500 and -500, which is why the
    // centre comes out at 0.
    EXPECT_FLOAT_EQ(R(element).sizeDelta().y, 1000);
}

TEST_F(ConstraintScene, FitterBetweenLeftAndRightIncludesTheLeftHooksWidth) {
    GameObject& left = Element("Left", {-400, 0}, {100, 50});
    GameObject& right = Element("Right", {400, 0}, {100, 50});
    GameObject& element = Element("Element", {0, 0}, {80, 40});
    auto& fitter = element.AddComponent<ConstraintFitter>();
    fitter.left = &left;
    fitter.right = &right;
    // The offset enters one side of an average, so it moves the centre by half: (-330 + 350) / 2 =
    // 10. It has no part in the width.
    fitter.offsetLeft = 20;
    fitter.resizeX = true;
    fitter.resizeXValue = 10;
    fitter.Fit();
    // x = ((20 - 400 + 50) + (400 - 50)) / 2; width = (400 - 50) - (-400 - 50) - 10.
    EXPECT_FLOAT_EQ(R(element).localPosition().x, 10);
    // The left term is the hook's far edge, -400 - 50 = -450, so the width runs across the left
    // hook: 350 + 450 - 10 = 790.
    EXPECT_FLOAT_EQ(R(element).sizeDelta().x, 790);
    // Both anchors stay on one point, so sizeDelta is the size itself.
    EXPECT_EQ(R(element).anchorMin(), (Vec2{0.5f, 0.5f}));
}

// Each axis has one hook of the two that a size needs. The result is 0, not the 80 x 40 the
// element had before.
TEST_F(ConstraintScene, FitterResizingWithAMissingHookMakesTheSizeZero) {
    GameObject& left = Element("Left", {-400, 0}, {100, 50});
    GameObject& top = Element("Top", {0, 400}, {100, 50});
    GameObject& element = Element("Element", {0, 0}, {80, 40});
    auto& fitter = element.AddComponent<ConstraintFitter>();
    fitter.left = &left;
    fitter.top = &top;
    fitter.resizeX = true;
    fitter.resizeY = true;
    fitter.Fit();
    EXPECT_FLOAT_EQ(R(element).sizeDelta().x, 0);
    EXPECT_FLOAT_EQ(R(element).sizeDelta().y, 0);
}

TEST_F(ConstraintScene, FitterSizedFromTheScreenStretchesAcrossTheMiddleWithoutHooks) {
    GameObject& cam = engine.scene().CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    // The expected width is in camera units: 5 * 1080 / 1920 = 2.8125, less the resizeXValue of 1,
    // gives 1.8125.
    cam.AddComponent<Camera>().orthographicSize = 5;
    engine.SetScreenSize(1080, 1920);
    GameObject& element = Element("Element", {0, 0}, {80, 40});
    auto& fitter = element.AddComponent<ConstraintFitter>();
    fitter.resizeXScreen = true;
    fitter.resizeXValue = 1;
    fitter.Fit();
    EXPECT_EQ(R(element).anchorMin(), (Vec2{0, 0.5f}));
    EXPECT_EQ(R(element).anchorMax(), (Vec2{1, 0.5f}));
    EXPECT_FLOAT_EQ(R(element).sizeDelta().x, 5.0f * 1080 / 1920 - 1);
}

TEST_F(ConstraintScene, FitterLeavesAnElementOfZeroScaleAlone) {
    GameObject& top = Element("Top", {0, 300}, {200, 100});
    GameObject& element = Element("Element", {5, 6}, {80, 40});
    // At scale 1 this set-up would move the element to y = 300 - 50 - 40 = 210 and, lacking a
    // bottom hook, make its height 0. Unchanged values therefore prove that Fit did nothing.
    element.transform().SetLocalScale({0, 0, 0});
    auto& fitter = element.AddComponent<ConstraintFitter>();
    fitter.top = &top;
    fitter.resizeY = true;
    fitter.Fit();
    EXPECT_EQ(R(element).localPosition().xy(), (Vec2{5, 6}));
    EXPECT_EQ(R(element).sizeDelta(), (Vec2{80, 40}));
}

// ---- ConstraintsAlignment ------------------------------------------------------------------------------

TEST_F(ConstraintScene, AlignmentBetweenTopAndBottomWithMarginAndSize) {
    GameObject& top = Element("Top", {0, 500}, {200, 100}, {0.5f, 1});
    GameObject& bottom = Element("Bottom", {0, -500}, {200, 100}, {0.5f, 0});
    GameObject& element = Element("Element", {33, 0}, {80, 40});
    auto& a = element.AddComponent<ConstraintsAlignment>();
    a.hook.top = &top;
    a.hook.bottom = &bottom;
    // Each offset moves the centre in full, unlike in the fitter, and counts twice in the height:
    // -10 + 30 shifts by 20, while 20 + 60 comes off the size. The margin's 5 is added to y and
    // leaves the height alone.
    a.offset.top = 10;
    a.offset.bottom = 30;
    a.margin = {0, 5};
    a.resizeCoordY = true;
    a.resizeValueY = 100;
    a.Initialize();
    // y = ((500 - 50) + (-500) + 50) / 2 - 10 + 30 + 5; h = 500 + 500 - 100*0 - 100*1 - 100 - 20 - 60.
    EXPECT_FLOAT_EQ(R(element).localPosition().y, 25);
    EXPECT_FLOAT_EQ(R(element).sizeDelta().y, 720);
    EXPECT_FLOAT_EQ(R(element).localPosition().x, 33);  // x computed as 0 keeps the current x
    // The width stays because resizing is turned on for y alone.
    EXPECT_FLOAT_EQ(R(element).sizeDelta().x, 80);
}

TEST_F(ConstraintScene, AlignmentBelowATopHookOnlyHasNoHeightWhenResizing) {
    GameObject& top = Element("Top", {0, 500}, {200, 100}, {0.5f, 0.5f});
    GameObject& element = Element("Element", {0, 0}, {80, 40});
    auto& a = element.AddComponent<ConstraintsAlignment>();
    a.hook.top = &top;
    a.offset.top = 20;
    a.resizeCoordY = true;
    a.Initialize();
    // Half the own height is taken off here, where ConstraintFitter takes the whole. The result,
    // 410, puts the top edge at 430, exactly the offset of 20 below the hook's lower edge at 450.
    EXPECT_FLOAT_EQ(R(element).localPosition().y, 500 - 50 - 20 - 20);
    EXPECT_FLOAT_EQ(R(element).sizeDelta().y, 0);
}

TEST_F(ConstraintScene, AlignmentAboveABottomHookSubtractsHalfItsOwnHeight) {
    GameObject& bottom = Element("Bottom", {0, -500}, {200, 100}, {0.5f, 0});
    GameObject& right = Element("Right", {400, 0}, {100, 100}, {1, 0.5f});
    GameObject& element = Element("Element", {0, 0}, {80, 40});
    auto& a = element.AddComponent<ConstraintsAlignment>();
    a.hook.bottom = &bottom;
    a.hook.right = &right;
    a.Initialize();
    // The hook's upper edge is at -400. Subtracting half the height gives -420, so it is the
    // element's top edge that meets it; adding would give -380.
    EXPECT_FLOAT_EQ(R(element).localPosition().y, -500 + 100 - 20);
    EXPECT_FLOAT_EQ(R(element).localPosition().x, 400 - 0 - 40);
}

// The hooks mirror each other around 0, so the computed x is 0, which counts as no result. The
// start at -77 shows the difference between keeping x and writing 0.
TEST_F(ConstraintScene, AlignmentWhoseComputedXIsZeroKeepsItsX) {
    GameObject& left = Element("Left", {-100, 0}, {100, 10});
    GameObject& right = Element("Right", {100, 0}, {100, 10});
    GameObject& element = Element("Element", {-77, 0}, {80, 40});
    auto& a = element.AddComponent<ConstraintsAlignment>();
    a.hook.left = &left;
    a.hook.right = &right;
    a.Initialize();
    EXPECT_FLOAT_EQ(R(element).localPosition().x, -77);
}

TEST_F(ConstraintScene, AlignmentFollowsAHookSwappedAtRunTime) {
    GameObject& first = Element("First", {0, 500}, {100, 100});
    GameObject& second = Element("Second", {0, 100}, {100, 100});
    GameObject& element = Element("Element", {0, 0}, {80, 40});
    auto& a = element.AddComponent<ConstraintsAlignment>();
    a.hook.top = &first;
    a.Initialize();
    EXPECT_FLOAT_EQ(R(element).localPosition().y, 500 - 50 - 20);
    // The hook is read again on each Initialize, and the result does not build on the last one: y
    // goes from 430 to 30.
    a.hook.top = &second;
    a.Initialize();
    EXPECT_FLOAT_EQ(R(element).localPosition().y, 100 - 50 - 20);
}

}  // namespace
}  // namespace qb
