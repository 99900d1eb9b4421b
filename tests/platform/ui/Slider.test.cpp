/*
 * Checks a slider's value from both sides, set by code and set by the pointer. The fixture's
 * listener records each notified value in a list, so the tests can tell a change that was
 * announced from one that was silent or did not happen.
 */
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include "tests/platform/ui/UiScene.h"

namespace qb::test {
namespace {

// A slider 100 units wide from screen x 50 to 150, its handle track being the slider itself.
class SliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Panel("Slider", {0, 0}, {100, 20}, {0.5f, 0.5f, 0.5f, 1});
        slider = &scene.engine.scene().Find("Slider")->AddComponent<Slider>();
        // The fill has no size of its own, so its anchors alone decide how much of the slider it
        // covers.
        fill = &scene.Element("Fill", {0, 0}, {0, 0}, &slider->gameObject());
        slider->fillRect = fill;
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
        scene.Frame();
    }
    UiScene scene;
    Slider* slider = nullptr;
    GameObject* fill = nullptr;
    std::vector<float> values;
};

// Setting the value it already has is no change and fires nothing, and the silent setter changes
// the value while the list stays at two entries.
TEST_F(SliderTest, EveryChangeFiresWithTheNewValue) {
    slider->SetValue(0.25f);
    slider->SetValue(0.25f);
    slider->SetValue(0.85f);
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.85f}));
    slider->SetValueWithoutNotify(0.1f);
    EXPECT_EQ(values.size(), 2u);
    EXPECT_FLOAT_EQ(slider->value(), 0.1f);
}

struct RangeCase {
    float min, max;
    bool whole;
    float set;
    float expected;
};

class SliderRange : public SliderTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(SliderRange, KeepsTheValueInRange) {
    const RangeCase& c = GetParam();
    // The limits and the rounding go in first, since SetValue is expected to apply them to the
    // value it is given.
    slider->minValue = c.min;
    slider->maxValue = c.max;
    slider->wholeNumbers = c.whole;
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.expected);
}

// Values beyond a limit stop at it, and whole numbers round to the nearest, 3.6 to 4. The last row
// shows that the value is in the range's own units, not a fraction of it.
INSTANTIATE_TEST_SUITE_P(Table, SliderRange,
                         ::testing::Values(RangeCase{0, 1, false, 2, 1}, RangeCase{0, 1, false, -1, 0},
                                           RangeCase{0, 10, true, 3.4f, 3}, RangeCase{0, 10, true, 3.6f, 4},
                                           RangeCase{0.5f, 1.2f, false, 0.85f, 0.85f}));

TEST_F(SliderTest, FillFollowsTheValue) {
    slider->SetValue(0.4f);
    EXPECT_FLOAT_EQ(fill->rectTransform()->anchorMax().x, 0.4f);
    EXPECT_FLOAT_EQ(fill->rectTransform()->anchorMin().x, 0);
}

TEST_F(SliderTest, PressingAndDraggingMovesTheValue) {
    scene.Press({-25, 0});  // a quarter along
    // Pressing alone already sets the value: screen x 75 is (75 - 50) / 100 = 0.25 along. The test
    // has to stop here if nothing was recorded, as the next line reads the last entry.
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values.back(), 0.25f, 0.01f);
    scene.MoveTo({0, 0});
    scene.MoveTo({25, 5});
    scene.Release({25, 5});
    EXPECT_NEAR(slider->value(), 0.75f, 0.01f);
    EXPECT_GE(values.size(), 2u);
}

TEST_F(SliderTest, HandlerRemovedAtRunTimeStopsFiring) {
    int extra = 0;
    const ListenerId id = slider->onValueChanged.AddListener([&](float) { ++extra; });
    slider->SetValue(0.3f);
    slider->onValueChanged.RemoveListener(id);
    slider->SetValue(0.6f);
    EXPECT_EQ(extra, 1);
    // The fixture's own listener still hears both changes; only the removed one misses the second.
    EXPECT_EQ(values.size(), 2u);
}

TEST_F(SliderTest, NotInteractableIgnoresThePointer) {
    slider->interactable = false;
    scene.Press({25, 0});
    scene.Release({25, 0});
    EXPECT_TRUE(values.empty());
}

}  // namespace
}  // namespace qb::test
