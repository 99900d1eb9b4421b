/*
 * Plays pointer input into a small UI scene and counts the clicks that reach the listeners. The
 * first half uses buttons made in code, with listeners added directly, and checks what makes a
 * click, what blocks one and how the button looks meanwhile. The second half loads a scene from
 * JSON, where a button names a target object, a component type and an operation; these names are
 * resolved through the registry, and a wrong one must fail the load.
 */
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "tests/platform/ui/UiScene.h"

namespace qb::test {
namespace {

// The target of scene bindings.
class ClickCounter : public Component {
public:
    std::int32_t hits = 0;
    // Starts at 0, so the 7 expected later can only come from the binding's argument.
    std::int32_t last = 0;
    void Hit() { ++hits; }
    void HitWith(std::int32_t v) {
        ++hits;
        last = v;
    }
};

// Two buttons on either side of the centre, each with its own counter, so a test can see both that
// the right one fired and that the other did not.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        a = &scene.MakeButton("A", {-50, 0});
        b = &scene.MakeButton("B", {50, 0});
        a->onClick.AddListener([this] { ++clicksA; });
        b->onClick.AddListener([this] { ++clicksB; });
        scene.Frame();
    }
    UiScene scene;
    // Both point at buttons that live in the scene and are set in SetUp.
    Button* a = nullptr;
    Button* b = nullptr;
    int clicksA = 0, clicksB = 0;
};

TEST_F(ButtonTest, PressAndReleaseOnTheButtonIsAClick) {
    scene.Tap({-50, 0});
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
}

// Each button sees only half of a click, the press or the release, and neither may count it.
TEST_F(ButtonTest, PressOnOneAndReleaseOnAnotherIsNoClick) {
    scene.Press({-50, 0});
    scene.Release({50, 0});
    EXPECT_EQ(clicksA, 0);
    EXPECT_EQ(clicksB, 0);
}

TEST_F(ButtonTest, ReleaseBesideTheButtonIsNoClick) {
    scene.Press({-50, 0});
    scene.Release({-50, 60});
    EXPECT_EQ(clicksA, 0);
}

// The fixture's own listener stays when the extra one is removed, so the second tap takes clicksA
// to 2 while extra stays at 1. Only RemoveAllListeners silences both, and the third tap changes
// nothing.
TEST_F(ButtonTest, HandlersRemovedAtRunTimeStopFiring) {
    int extra = 0;
    const ListenerId id = a->onClick.AddListener([&] { ++extra; });
    scene.Tap({-50, 0});
    a->onClick.RemoveListener(id);
    scene.Tap({-50, 0});
    EXPECT_EQ(extra, 1);
    EXPECT_EQ(clicksA, 2);
    a->onClick.RemoveAllListeners();
    scene.Tap({-50, 0});
    EXPECT_EQ(clicksA, 2);
}

TEST_F(ButtonTest, AHandlerMayRemoveItselfWhileTheClickRuns) {
    int once = 0;
    // Declared before the listener because the lambda captures it by reference: the real id is
    // assigned only after AddListener returns. A captured copy would still hold 0.
    ListenerId id = 0;
    id = a->onClick.AddListener([&] {
        ++once;
        a->onClick.RemoveListener(id);
    });
    scene.Tap({-50, 0});
    scene.Tap({-50, 0});
    EXPECT_EQ(once, 1);
}

// One way to keep a button from being clicked. apply is a plain function pointer, so the lambdas
// in the table may not capture anything.
struct Blocker {
    const char* what;
    void (*apply)(UiScene&, Button&);
};

class BlockedButton : public ButtonTest, public ::testing::WithParamInterface<Blocker> {};

TEST_P(BlockedButton, DoesNothing) {
    GetParam().apply(scene, *a);
    scene.Frame();
    scene.Tap({-50, 0});
    EXPECT_EQ(clicksA, 0) << GetParam().what;
}

// Every row must leave the tap on button A without effect. The tests are named Case0, Case1 and so
// on because labels such as "not interactable" contain spaces, which GoogleTest does not accept in
// names.
INSTANTIATE_TEST_SUITE_P(
    Table, BlockedButton,
    ::testing::Values(Blocker{"not interactable", [](UiScene&, Button& b) { b.interactable = false; }},
                      Blocker{"hidden", [](UiScene&, Button& b) { b.gameObject().SetActive(false); }},
                      Blocker{"disabled", [](UiScene&, Button& b) { b.SetEnabled(false); }},
                      Blocker{"covered by a panel",
                              [](UiScene& s, Button&) {
                                  // 200 by 200 round the centre covers both buttons at x -50 and
                                  // 50. Being half transparent does not let the tap through.
                                  s.Panel("Cover", {0, 0}, {200, 200}, {0, 0, 0, 0.5f});
                              }},
                      Blocker{"under a canvas drawn later",
                              [](UiScene& s, Button&) {
                                  // This cover sits in a canvas of its own, so blocking here
                                  // depends on the order between canvases and not on the order
                                  // within one.
                                  GameObject& top = s.engine.scene().CreateObject("Top", nullptr, true);
                                  top.AddComponent<Canvas>().sortingOrder = 5;
                                  s.Panel("Cover", {0, 0}, {200, 200}, {1, 1, 1, 1}, &top);
                              }}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

TEST_F(ButtonTest, CoverThatTakesNoHitsLetsTheClickThrough) {
    // As large as the panel that blocks in the table above; with raycastTarget off, the tap goes
    // to the button beneath.
    scene.Panel("Glass", {0, 0}, {200, 200}, {0, 0, 0, 0.2f}).raycastTarget = false;
    scene.Tap({-50, 0});
    EXPECT_EQ(clicksA, 1);
}

TEST_F(ButtonTest, PressTintsTheTargetGraphic) {
    Image* image = a->gameObject().GetComponent<Image>();
    scene.Press({-50, 0});
    EXPECT_EQ(image->tint, a->pressedColor);
    scene.Release({-50, 0});
    EXPECT_EQ(image->tint, a->normalColor);
    a->interactable = false;
    scene.Frame();
    EXPECT_EQ(image->tint, a->disabledColor);
}

// A button that handles a press must leave the input state as it is, so that code reading the
// mouse directly still sees the same press and release.
TEST_F(ButtonTest, RawPointerStateIsNotSwallowed) {
    scene.Press({-50, 0});
    EXPECT_TRUE(scene.engine.input().GetMouseButtonDown());
    scene.Release({-50, 0});
    EXPECT_TRUE(scene.engine.input().GetMouseButtonUp());
    EXPECT_EQ(clicksA, 1);
}

TEST_F(ButtonTest, ConsolePressClicksAtTheCentreLikeAPlayer) {
    ASSERT_TRUE(QueuePressAtCentre(scene.engine, a->gameObject()));
    // The press is only queued, so frames have to run before the click can be counted.
    scene.Frame();
    scene.Frame();
    EXPECT_EQ(clicksA, 1);
    scene.Panel("Cover", {0, 0}, {200, 200}, {0, 0, 0, 1});
    // Queueing still succeeds for a covered button. The press goes through normal hit testing, and
    // that is where the cover stops it.
    ASSERT_TRUE(QueuePressAtCentre(scene.engine, a->gameObject()));
    scene.Frame();
    scene.Frame();
    EXPECT_EQ(clicksA, 1) << "a covered button does nothing";
}

TEST_F(ButtonTest, ConsoleStateShowsWidgetKeys) {
    a->interactable = false;
    const nlohmann::json state = DescribeObject(a->gameObject());
    EXPECT_EQ(state["Button"]["interactable"], false);
    EXPECT_EQ(state["Image"]["enabled"], true);
    // An image without a sprite reports an empty name.
    EXPECT_EQ(state["Image"]["sprite"], "");
}

class ButtonBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before Load, since the scene refers to the type and its operations by these
        // strings.
        Registry::Get().Add<ClickCounter>("ClickCounter").Op("Hit", &ClickCounter::Hit).Op("HitWith", &ClickCounter::HitWith);
    }
    // Puts the given list of bindings into the button "Ok" and builds the scene, without making it
    // current: a test that wants to click must pass the result to SetScene first. The counter is a
    // separate object, so a binding has to find it by name.
    SceneLoadResult Load(const nlohmann::json& onClick) {
        const nlohmann::json data = {
            {"objects",
             {{{"name", "Main Camera"},
               {"tag", "MainCamera"},
               {"position", {0, 0, -10}},
               {"components", {{{"type", "Camera"}}}}},
              {{"name", "Canvas"},
               {"rect", nlohmann::json::object()},
               {"components", {{{"type", "Canvas"}}}},
               {"children",
                {{{"name", "Ok"},
                  {"rect", {{"sizeDelta", {40, 20}}}},
                  {"components", {{{"type", "Image"}}, {{"type", "Button"}, {"onClick", onClick}}}}}}}},
              {{"name", "Counter"}, {"components", {{{"type", "ClickCounter"}}}}}}}};
        return BuildScene(scene.engine, "buttons.json", data);
    }
    UiScene scene;
};

TEST_F(ButtonBindingTest, SceneBindingCallsTheOperationWithItsArgument) {
    auto loaded = Load({{{"target", "Counter"}, {"type", "ClickCounter"}, {"op", "HitWith"}, {"arg", 7}}});
    ASSERT_TRUE(loaded) << loaded.ErrorText();
    scene.engine.SetScene(std::move(loaded).Value());
    scene.Frame();
    // "Ok" has no position in the JSON, only a size of 40 by 20, so the tap goes to the centre.
    scene.Tap({0, 0});
    const auto* counter = scene.engine.scene().Find("Counter")->GetComponent<ClickCounter>();
    EXPECT_EQ(counter->hits, 1);
    EXPECT_EQ(counter->last, 7);
}

struct BadBinding {
    nlohmann::json binding;
    const char* message;
};

class BadButtonBinding : public ButtonBindingTest, public ::testing::WithParamInterface<BadBinding> {};

// The mistake must show up when the scene is built, not at the first click on the button.
TEST_P(BadButtonBinding, IsReportedWhenTheSceneLoads) {
    // json::array makes the one-element list explicit, because braces round a single json value
    // can also be taken as a copy of it.
    auto loaded = Load(nlohmann::json::array({GetParam().binding}));
    EXPECT_FALSE(loaded);
    EXPECT_NE(loaded.ErrorText().find(GetParam().message), std::string::npos) << "error: " << loaded.ErrorText();
}

// Each row gets one thing wrong: the type, the operation, the kind of argument, an argument for an
// operation that takes none, and the target object. The text beside it must appear in the load
// error.
INSTANTIATE_TEST_SUITE_P(
    Table, BadButtonBinding,
    ::testing::Values(
        BadBinding{{{"target", "Counter"}, {"type", "Nope"}, {"op", "Hit"}}, "unknown component type"},
        BadBinding{{{"target", "Counter"}, {"type", "ClickCounter"}, {"op", "Miss"}}, "no operation"},
        BadBinding{{{"target", "Counter"}, {"type", "ClickCounter"}, {"op", "HitWith"}, {"arg", "x"}}, "HitWith"},
        BadBinding{{{"target", "Counter"}, {"type", "ClickCounter"}, {"op", "Hit"}, {"arg", 1}}, "no argument"},
        BadBinding{{{"target", "Nobody"}, {"type", "ClickCounter"}, {"op", "Hit"}}, "dangling"}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

}  // namespace
}  // namespace qb::test
