/*
 * Builds small rows of UI objects, runs a frame, and compares the resulting rectangles with sums
 * worked out by hand. The table checks where children of fixed size land under five alignments;
 * the two single tests check the sizes a group hands out and the width it asks for itself.
 * Settings go in before the frame and rectangles are read after it.
 */
#include "platform/ui/Layout.h"

#include <gtest/gtest.h>

#include "tests/platform/ui/UiScene.h"

namespace qb::test {
namespace {

struct RowCase {
    TextAnchor alignment;
    float expectedFirstLeft;  // layout units from the group's left edge
    float expectedTop;        // from the group's top edge, downwards
};

// A group 200 x 100 with three children 40 x 20, spacing 10 and padding 5 on every side.
class RowLayout : public ::testing::TestWithParam<RowCase> {
protected:
    UiScene scene;
};

TEST_P(RowLayout, PlacesChildrenInARow) {
    GameObject& row = scene.Element("Row", {0, 0}, {200, 100});
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.padding = {5, 5, 5, 5};
    group.spacing = 10;
    group.childAlignment = GetParam().alignment;
    // With expansion off the children stay packed together, and the 190 - 90 = 100 units left over
    // lie beside them: centred, the first one starts at 5 + 100 / 2 = 55.
    group.childForceExpandWidth = false;
    group.childForceExpandHeight = false;
    std::vector<GameObject*> kids;
    for (int i = 0; i < 3; ++i) kids.push_back(&scene.Element("Child", {0, 0}, {40, 20}, &row));
    kids[1]->SetActive(false);  // hidden children take no room
    scene.Frame();
    const Rect parent = row.rectTransform()->rect();
    // A child's position is that of its pivot in the parent's space and its rect is relative to
    // that pivot, so their sum gives its edges. Y grows upwards, hence the top is measured as
    // parent top minus child top.
    const auto leftTop = [&](GameObject* o) {
        const RectTransform* rt = o->rectTransform();
        const Vec3 p = rt->localPosition();
        const Rect r = rt->rect();
        return Vec2{p.x + r.x - parent.x, (parent.y + parent.height) - (p.y + r.y + r.height)};
    };
    EXPECT_NEAR(leftTop(kids[0]).x, GetParam().expectedFirstLeft, 0.01f);
    // The third child follows the first by one width and one gap, 40 + 10; a counted middle child
    // would make it 100.
    EXPECT_NEAR(leftTop(kids[2]).x, GetParam().expectedFirstLeft + 50, 0.01f);
    EXPECT_NEAR(leftTop(kids[0]).y, GetParam().expectedTop, 0.01f);
    EXPECT_EQ(kids[0]->rectTransform()->size(), (Vec2{40, 20}));
}

// Children take 40 + 10 + 40 = 90 of the inner 190 x 90.
INSTANTIATE_TEST_SUITE_P(Table, RowLayout,
                         ::testing::Values(RowCase{TextAnchor::UpperLeft, 5, 5}, RowCase{TextAnchor::UpperCenter, 55, 5},
                                           RowCase{TextAnchor::MiddleCenter, 55, 40},
                                           RowCase{TextAnchor::LowerCenter, 55, 75},
                                           RowCase{TextAnchor::LowerRight, 105, 75}));

// B is pinned to 60 by its preferred width and zero flexibility, so A gets the remaining 200 - 60
// = 140, whatever its own 40 was.
TEST(LayoutGroup, ControlledChildSizesShareTheRoom) {
    UiScene scene;
    GameObject& row = scene.Element("Row", {0, 0}, {200, 100});
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.childControlWidth = true;
    group.childControlHeight = true;
    GameObject& a = scene.Element("A", {0, 0}, {40, 20}, &row);
    GameObject& b = scene.Element("B", {0, 0}, {40, 20}, &row);
    auto& fixed = b.AddComponent<LayoutElement>();
    fixed.preferredWidth = 60;
    fixed.flexibleWidth = 0;
    scene.Frame();
    EXPECT_FLOAT_EQ(b.rectTransform()->size().x, 60);
    EXPECT_FLOAT_EQ(a.rectTransform()->size().x, 140);
    EXPECT_FLOAT_EQ(a.rectTransform()->size().y, 100);
    EXPECT_FLOAT_EQ(group.PreferredWidth(), 60) << "a child without layout information prefers nothing";
}

// Here the group does not control widths, so the children's own 25 units count, and the row grows
// from 10 to 118.
TEST(LayoutGroup, FitterTakesTheGroupsPreferredWidth) {
    UiScene scene;
    GameObject& row = scene.Element("Row", {0, 0}, {10, 30});
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.spacing = 4;
    group.padding = {3, 3, 0, 0};
    row.AddComponent<ContentSizeFitter>().horizontalFit = FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i) scene.Element("Child", {0, 0}, {25, 20}, &row);
    scene.Frame();
    EXPECT_FLOAT_EQ(row.rectTransform()->size().x, 3 + 4 * 25 + 3 * 4 + 3);
}

}  // namespace
}  // namespace qb::test
