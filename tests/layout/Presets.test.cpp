// The anchor and pivot presets: every value as a table, and the values past the ends changing nothing.
#include <gtest/gtest.h>

#include "layout/Exstensions.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace qb {
namespace {

using Anchors = Exstensions::Anchors;
using Pivot = Exstensions::Pivot;

// The preset is kept as a plain number so that the table fixes the numeric values themselves;
// renumbering the enum would fail here.
struct AnchorCase {
    std::int32_t value;
    Vec2 min, max;
};

class AnchorPresets : public ::testing::TestWithParam<AnchorCase> {};

// A preset may move the anchors but must keep the pivot, anchored position and size as stored
// numbers. The parent has a real size and the child an off-centre pivot, so a preset that
// recalculated position or size to hold the child in place would change the numbers checked.
TEST_P(AnchorPresets, SetTheAnchorPairAndNothingElse) {
    Engine engine;
    GameObject& parent = engine.scene().CreateObject("Parent", nullptr, true);
    parent.rectTransform()->SetSizeDelta({400, 200});
    RectTransform& r = *engine.scene().CreateObject("Child", &parent, true).rectTransform();
    r.SetPivot({0.25f, 0.75f});
    r.SetAnchoredPosition({12, -7});
    r.SetSizeDelta({30, 40});
    Exstensions::SetAnchors(r, static_cast<Anchors>(GetParam().value));
    EXPECT_EQ(r.anchorMin(), GetParam().min);
    EXPECT_EQ(r.anchorMax(), GetParam().max);
    EXPECT_EQ(r.pivot(), (Vec2{0.25f, 0.75f}));
    EXPECT_EQ(r.anchoredPosition(), (Vec2{12, -7}));
    EXPECT_EQ(r.sizeDelta(), (Vec2{30, 40}));
    // The same preset again leaves the element exactly as it is.
    Exstensions::SetAnchors(r, static_cast<Anchors>(GetParam().value));
    // The second call is checked as strictly as the first: a preset sets absolute values, so
    // nothing may add up or drift when layout code applies it repeatedly.
    EXPECT_EQ(r.anchorMin(), GetParam().min);
    EXPECT_EQ(r.anchorMax(), GetParam().max);
    EXPECT_EQ(r.anchoredPosition(), (Vec2{12, -7}));
}

// Values 0 to 8 put both anchors on one point, row by row from the top left, with y = 1 at the
// top: 5 is row 1, column 2, which gives {1, 0.5}. Values 9 to 11 stretch across the width at the
// top, middle and bottom, 12 to 14 stretch over the height at the left, centre and right, and 15
// stretches both ways. The number becomes part of the test name, which allows no minus sign, so
// negative values are tested separately.
INSTANTIATE_TEST_SUITE_P(AllSixteen, AnchorPresets,
                         ::testing::Values(AnchorCase{0, {0, 1}, {0, 1}}, AnchorCase{1, {0.5f, 1}, {0.5f, 1}},
                                           AnchorCase{2, {1, 1}, {1, 1}}, AnchorCase{3, {0, 0.5f}, {0, 0.5f}},
                                           AnchorCase{4, {0.5f, 0.5f}, {0.5f, 0.5f}}, AnchorCase{5, {1, 0.5f}, {1, 0.5f}},
                                           AnchorCase{6, {0, 0}, {0, 0}}, AnchorCase{7, {0.5f, 0}, {0.5f, 0}},
                                           AnchorCase{8, {1, 0}, {1, 0}}, AnchorCase{9, {0, 1}, {1, 1}},
                                           AnchorCase{10, {0, 0.5f}, {1, 0.5f}}, AnchorCase{11, {0, 0}, {1, 0}},
                                           AnchorCase{12, {0, 0}, {0, 1}}, AnchorCase{13, {0.5f, 0}, {0.5f, 1}},
                                           AnchorCase{14, {1, 0}, {1, 1}}, AnchorCase{15, {0, 0}, {1, 1}}),
                         [](const auto& param) { return "Anchors" + std::to_string(param.param.value); });

struct PivotCase {
    std::int32_t value;
    Vec2 pivot;
};

class PivotPresets : public ::testing::TestWithParam<PivotCase> {};

// The anchors are set to four different values that no preset uses, so a pivot preset that also
// wrote an anchor would show. The anchored position has to stay as well, which means that changing
// the pivot may move the element on screen.
TEST_P(PivotPresets, SetThePivotAndNothingElse) {
    Engine engine;
    RectTransform& r = *engine.scene().CreateObject("Element", nullptr, true).rectTransform();
    r.SetAnchorMin({0.1f, 0.2f});
    r.SetAnchorMax({0.3f, 0.4f});
    r.SetAnchoredPosition({5, 6});
    r.SetSizeDelta({70, 80});
    Exstensions::SetPivot(r, static_cast<Pivot>(GetParam().value));
    EXPECT_EQ(r.pivot(), GetParam().pivot);
    EXPECT_EQ(r.anchorMin(), (Vec2{0.1f, 0.2f}));
    EXPECT_EQ(r.anchorMax(), (Vec2{0.3f, 0.4f}));
    EXPECT_EQ(r.anchoredPosition(), (Vec2{5, 6}));
    EXPECT_EQ(r.sizeDelta(), (Vec2{70, 80}));
}

// The nine pivots follow the same order as the first nine anchor presets, left to right and then
// downwards: 7 is row 2, column 1, so {0.5, 0}, the middle of the bottom edge.
INSTANTIATE_TEST_SUITE_P(AllNine, PivotPresets,
                         ::testing::Values(PivotCase{0, {0, 1}}, PivotCase{1, {0.5f, 1}}, PivotCase{2, {1, 1}},
                                           PivotCase{3, {0, 0.5f}}, PivotCase{4, {0.5f, 0.5f}}, PivotCase{5, {1, 0.5f}},
                                           PivotCase{6, {0, 0}}, PivotCase{7, {0.5f, 0}}, PivotCase{8, {1, 0}}),
                         [](const auto& param) { return "Pivot" + std::to_string(param.param.value); });

// The starting values are none of 0, 0.5 and 1, the only numbers in the preset tables, so a single
// stray write would be seen.
TEST(Presets, ValuesPastTheTablesLeaveTheElementUnchanged) {
    Engine engine;
    RectTransform& r = *engine.scene().CreateObject("Element", nullptr, true).rectTransform();
    r.SetAnchorMin({0.1f, 0.2f});
    r.SetAnchorMax({0.3f, 0.4f});
    r.SetPivot({0.6f, 0.7f});
    // 16 is the first value past the sixteen anchor presets and 9 the first past the nine pivots,
    // which catches a limit that is off by one. -1 checks the lower end, and 1000 lies far
    // outside.
    for (std::int32_t value : {16, -1, 1000}) Exstensions::SetAnchors(r, static_cast<Anchors>(value));
    for (std::int32_t value : {9, -1, 1000}) Exstensions::SetPivot(r, static_cast<Pivot>(value));
    EXPECT_EQ(r.anchorMin(), (Vec2{0.1f, 0.2f}));
    EXPECT_EQ(r.anchorMax(), (Vec2{0.3f, 0.4f}));
    EXPECT_EQ(r.pivot(), (Vec2{0.6f, 0.7f}));
}

}  // namespace
}  // namespace qb
