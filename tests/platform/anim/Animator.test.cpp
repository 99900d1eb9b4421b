/*
 * Drives an animator through one small controller in fixed time steps and checks which state it is
 * in and what pose its clips give. The controller is parsed once for each test and shared with the
 * animators as read-only data, while the current state, the clip time and the waiting triggers
 * belong to each animator. A frame moves the time on and takes a transition when its trigger is
 * set or its exit time is reached. Properties that the new state does not animate go back to the
 * values recorded at the start. The last tests cover controllers that come from files and the
 * messages for faulty ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/anim/Anim.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "tests/support/TempFolder.h"
#include "platform/anim/Types.h"

namespace qb::test {
namespace {

constexpr float kStep = 0.125f;  // exact in binary, so clip times land on keys

// A face, a badge and a button folded into one controller, with the triggers the game fires.
const char* kController = R"({
  "name": "Test", "defaultState": "Idle",
  "states": [
    { "name": "Idle", "loop": true, "length": 1, "curves": [
        { "property": "localPosition", "keys": [[0, [0, 0]], [1, [0, 4]]] } ] },
    { "name": "Jump", "curves": [
        { "property": "localScale", "keys": [[0, [1, 1, 1]], [0.25, [1.5, 0.5, 1]], [0.5, [2, 2, 1]]] } ] },
    { "name": "Move", "curves": [
        { "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [2, 4, 0]], [2, [2, 0, 0]]] },
        { "property": "localScale", "keys": [[0, [1, 1, 1]], [2, [3, 1, 1]]] },
        { "property": "localRotation", "interpolation": "constant", "keys": [[0, 0], [1, 90]] } ] },
    { "name": "StomStay", "loop": true, "length": 1 },
    { "name": "StomGet", "length": 0.5, "curves": [
        { "path": "Glow", "property": "alpha", "keys": [[0, 1], [0.5, 0]] },
        { "path": "Glow", "property": "active", "keys": [[0, true], [0.5, false]] } ] },
    { "name": "Shown", "length": 0 } ],
  "transitions": [
    { "from": "Idle", "to": "Jump", "trigger": "Jump" },
    { "from": "Jump", "to": "Idle", "exitTime": 1 },
    { "from": "StomStay", "to": "StomGet", "trigger": "Get" },
    { "from": "any", "to": "StomStay", "trigger": "Stay" },
    { "from": "Idle", "to": "Shown", "trigger": "enable" } ] })";

// The smallest component that can take a tint. Alpha curves reach a colour through this interface,
// so the tests can read the result here without a real image or text.
class TintProbe : public Component, public Tintable {
public:
    Color tint{1, 1, 1, 1};
    Color GetTint() const override { return tint; }
    void SetTint(Color c) override { tint = c; }
};

class AnimatorTest : public ::testing::Test {
protected:
    // The ASSERTs end the test at once if the controller does not parse, so no test runs on an
    // empty pointer.
    void SetUp() override {
        RegisterAnimTypes();
        auto parsed = ParseAnimatorController(Json::parse(kController));
        ASSERT_TRUE(parsed) << parsed.ErrorText();
        controller = std::move(parsed).Value();
        ASSERT_NE(controller, nullptr);
    }

    Animator& MakeAnimator(const std::string& name = "Badge") {
        GameObject& o = engine.scene().CreateObject(name);
        GameObject& glow = engine.scene().CreateObject("Glow", &o);
        glow.AddComponent<TintProbe>();
        // The object is switched off while the animator is added, so the controller is in place
        // before the animator first becomes active. The Glow child exists by then too, ready for
        // the curves that name it by path. Switching the object on again starts the default state,
        // Idle.
        o.SetActive(false);
        auto& a = o.AddComponent<Animator>();
        a.controller = {"Test", controller};
        o.SetActive(true);
        return a;
    }

    // Each call of Frame() moves time on by exactly 0.125 s, so 8 frames are one second and a clip
    // of 0.5 s takes 4.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kStep);
    }

    Engine engine;
    std::shared_ptr<const AnimatorController> controller;
};

struct TriggerCase {
    const char* from;
    const char* trigger;
    const char* expected;
};

class TriggerTransitionTest : public AnimatorTest, public ::testing::WithParamInterface<TriggerCase> {};

// One frame is enough for a transition but too short for any clip here to end, so only the trigger
// can have caused the change.
TEST_P(TriggerTransitionTest, ATriggerMovesToTheStateItsTransitionNames) {
    const TriggerCase& c = GetParam();
    Animator& a = MakeAnimator();
    a.Play(c.from);
    a.SetTrigger(c.trigger);
    Frames(1);
    EXPECT_EQ(a.CurrentStateName(), c.expected);
    EXPECT_TRUE(a.IsInState(c.expected));
}

// Idle with Get and Shown with Jump have no matching transition and must stay put. The Stay
// transition starts from any state, so it works from StomGet and Jump and also from StomStay
// itself. Idle with enable shows that enable is an ordinary trigger name.
INSTANTIATE_TEST_SUITE_P(Triggers, TriggerTransitionTest,
                         ::testing::Values(TriggerCase{"Idle", "Jump", "Jump"}, TriggerCase{"Idle", "enable", "Shown"},
                                           TriggerCase{"Idle", "Get", "Idle"}, TriggerCase{"StomStay", "Get", "StomGet"},
                                           TriggerCase{"StomGet", "Stay", "StomStay"},
                                           TriggerCase{"Jump", "Stay", "StomStay"},
                                           TriggerCase{"StomStay", "Stay", "StomStay"},
                                           TriggerCase{"Shown", "Jump", "Shown"}));

// A trigger is a flag that stays set until a transition uses it or ResetTrigger() clears it;
// frames alone do not remove it. Play() keeps it too, which is why the waiting Get fires on the
// first frame after the jump to StomStay.
TEST_F(AnimatorTest, AnUnusedTriggerWaitsForAStateThatListensForIt) {
    Animator& a = MakeAnimator();
    a.SetTrigger("Get");
    Frames(2);
    EXPECT_TRUE(a.IsInState("Idle"));
    EXPECT_TRUE(a.IsTriggerSet("Get"));
    a.Play("StomStay");
    Frames(1);
    EXPECT_TRUE(a.IsInState("StomGet"));
    EXPECT_FALSE(a.IsTriggerSet("Get")) << "the transition used it up";
    a.SetTrigger("Jump");
    a.ResetTrigger("Jump");
    EXPECT_FALSE(a.IsTriggerSet("Jump"));
}

// The first frame only takes the transition and leaves the new clip at time 0. Three more frames
// bring it to 0.375 s, which is 0.75 of its length, and the fifth reaches 0.5 s and returns to
// Idle within the same frame. Jump gives no length, so its last key at 0.5 s sets it.
TEST_F(AnimatorTest, AnExitTimeTransitionReturnsWhenTheClipHasPlayedOnce) {
    Animator& a = MakeAnimator("Face");
    a.SetTrigger("Jump");
    Frames(1);
    ASSERT_TRUE(a.IsInState("Jump"));
    Frames(3);  // 0.375 s of the 0.5 s clip
    EXPECT_TRUE(a.IsInState("Jump"));
    EXPECT_FLOAT_EQ(a.NormalizedTime(), 0.75f);
    Frames(1);
    EXPECT_TRUE(a.IsInState("Idle"));
    EXPECT_EQ(a.transform().localScale(), Vec3(1, 1, 1))
        << "Idle does not animate the scale: it returns to the recorded one";
}

// While disabled, the animator neither moves on nor uses up its trigger. Enabling it starts afresh
// at once, without waiting for a frame: the state becomes Idle and the waiting Get is dropped. A
// state chosen with Play() while the object is hidden is lost in the same way, so callers have to
// show the object first.
TEST_F(AnimatorTest, ReEnablingRestartsTheDefaultStateWithNoTriggerLeft) {
    Animator& a = MakeAnimator();
    a.Play("StomStay");
    a.SetTrigger("Get");
    a.SetEnabled(false);
    Frames(2);
    EXPECT_TRUE(a.IsInState("StomStay")) << "a disabled animator stands still";
    a.SetEnabled(true);
    EXPECT_TRUE(a.IsInState("Idle"));
    EXPECT_FALSE(a.IsTriggerSet("Get"));
    a.gameObject().SetActive(false);
    a.Play("Jump");
    a.gameObject().SetActive(true);
    EXPECT_TRUE(a.IsInState("Idle")) << "showing the object again restarts it too";
}

struct PoseCase {
    const char* state;
    int steps;  // of kStep seconds
    Vec3 position;
    Vec3 scale;
    float rotation;
};

class PoseTest : public AnimatorTest, public ::testing::WithParamInterface<PoseCase> {};

// The poses are compared exactly and not within a tolerance. That works because the step, the key
// times and the key values are all exact in binary; a step such as 0.1 would break it.
TEST_P(PoseTest, KeyframesInterpolateLinearlyAndHoldTheirEnds) {
    const PoseCase& c = GetParam();
    Animator& a = MakeAnimator();
    a.Play(c.state);
    Frames(c.steps);
    const Transform& t = a.transform();
    EXPECT_EQ(t.localPosition(), c.position);
    EXPECT_EQ(t.localScale(), c.scale);
    EXPECT_EQ(t.localRotation(), c.rotation);
}

INSTANTIATE_TEST_SUITE_P(
    Poses, PoseTest,
    ::testing::Values(PoseCase{"Move", 0, {0, 0, 0}, {1, 1, 1}, 0}, PoseCase{"Move", 4, {1, 2, 0}, {1.5f, 1, 1}, 0},
                      PoseCase{"Move", 8, {2, 4, 0}, {2, 1, 1}, 90}, PoseCase{"Move", 12, {2, 2, 0}, {2.5f, 1, 1}, 90},
                      PoseCase{"Move", 24, {2, 0, 0}, {3, 1, 1}, 90}, PoseCase{"Jump", 1, {0, 0, 0}, {1.25f, 0.75f, 1}, 0},
                      PoseCase{"Idle", 2, {0, 1, 0}, {1, 1, 1}, 0}, PoseCase{"Idle", 10, {0, 1, 0}, {1, 1, 1}, 0}));

// After 0.25 s the alpha is halfway from 1 to 0, while the active curve still holds true: a switch
// is not blended and changes only on its key at 0.5 s. StomStay has no curves at all, so both
// values come back from what was recorded before the first clip touched them.
TEST_F(AnimatorTest, ColourAndVisibilityOfAChildGoThroughTintableAndActive) {
    Animator& a = MakeAnimator();
    GameObject& glow = *a.gameObject().FindChild("Glow");
    a.Play("StomGet");
    Frames(2);
    EXPECT_FLOAT_EQ(glow.GetComponent<TintProbe>()->tint.a, 0.5f);
    EXPECT_TRUE(glow.activeSelf());
    Frames(2);
    EXPECT_FALSE(glow.activeSelf());
    a.SetTrigger("Stay");
    Frames(1);
    EXPECT_TRUE(glow.activeSelf()) << "StomStay does not animate the glow: it is shown again as first recorded";
    EXPECT_FLOAT_EQ(glow.GetComponent<TintProbe>()->tint.a, 1.0f);
}

// Logging to stderr is off only for the call with the unknown name and the frame after it. It is
// switched on again before the check, because the setting does not belong to the fixture.
TEST_F(AnimatorTest, AnUnknownTriggerIsIgnored) {
    SetLogToStderr(false);
    Animator& a = MakeAnimator();
    a.SetTrigger("Nope");
    Frames(1);
    SetLogToStderr(true);
    EXPECT_TRUE(a.IsInState("Idle"));
}

TEST_F(AnimatorTest, SceneDataNamesAControllerFileAndTheConsoleShowsTheState) {
    TempFolder folder;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the library reads it. Its JSON calls itself Test, yet the scene data finds it as
    // Stom, so the file name is what counts.
    std::ofstream(folder.File("Stom.json")) << kController;
    AnimatorControllerLibrary library(folder.path);
    // The library has to be provided before the scene is built, because the scene data holds only
    // the controller's name and the engine is where the library can be found.
    engine.Provide<AnimatorControllerLibrary>(&library);
    const Json data = Json::parse(R"({ "objects": [
        { "name": "Stom", "components": [ { "type": "Animator", "controller": "Stom" } ] },
        { "name": "Button", "components": [ { "type": "Animator", "controller": "Stom" } ] } ] })");
    SceneLoadResult loaded = BuildScene(engine, "anim.json", data);
    ASSERT_TRUE(loaded) << loaded.ErrorText();
    engine.SetScene(std::move(loaded).Value());
    const auto* stom = engine.scene().Find("Stom")->GetComponent<Animator>();
    const auto* button = engine.scene().Find("Button")->GetComponent<Animator>();
    // Compares pointers and not contents: two components that name the same file must share one
    // parsed controller.
    EXPECT_EQ(stom->controller.controller, button->controller.controller) << "read once, shared";
    const Json state = DescribeObject(stom->gameObject())["Animator"];
    EXPECT_EQ(state["currentState"], "Idle");
    EXPECT_EQ(state["enabled"], true);
}

TEST(AnimatorControllerLibraryTest, AControllerThatCannotBeReadIsAnErrorNotAnAbort) {
    TempFolder folder;
    std::filesystem::create_directories(folder.File("Stom.json"));
    AnimatorControllerLibrary library(folder.path);
    // A folder is created under the very file name that Load("Stom") opens, which gives the first
    // error. The name with the NUL is built with its length of 6, since a plain literal would end
    // at the NUL and become Stom again. The last two names would reach outside the library's
    // folder.
    const struct {
        std::string name;
        const char* message;
    } cases[] = {
        {"Stom", "a folder, not a file"},
        {std::string("Stom\0x", 6), "NUL byte"},
        {"../Stom", "leaves the game's folders"},
        {"/etc/Stom", "absolute path"},
    };
    for (const auto& c : cases) {
        const auto loaded = library.Load(c.name);
        EXPECT_FALSE(loaded) << c.message;
        EXPECT_NE(loaded.ErrorText().find(c.message), std::string::npos) << loaded.ErrorText();
    }
}

struct BadController {
    const char* json;
    const char* message;
};

class BadControllerTest : public ::testing::TestWithParam<BadController> {};

// The texts are all well-formed JSON, so Json::parse succeeds and the error comes from the
// controller's own checks. Only part of the message is compared, which leaves its wording free
// around the place and the cause.
TEST_P(BadControllerTest, AMistakeIsReportedWithItsPlace) {
    const auto parsed = ParseAnimatorController(Json::parse(GetParam().json));
    EXPECT_FALSE(parsed);
    EXPECT_NE(parsed.ErrorText().find(GetParam().message), std::string::npos) << parsed.ErrorText();
}

// A place is built from the outside in, as in states[0]: curves[0], with indexes counted from 0.
// Keys at times 1 and 0 are reported at keys[1], the first one that goes back in time. The number
// 1 is not accepted as true for loop, and alpha takes a single number, so a pair is refused. The
// last row is a transition with neither trigger nor exit time, which would have no condition to
// fire on.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, BadControllerTest,
    ::testing::Values(
        BadController{R"({"states": []})", "non-empty list of states"},
        BadController{R"({"states": [{"name": "A"}], "defaultState": "B"})", "defaultState: unknown state \"B\""},
        BadController{R"({"states": [{"name": "A", "curves": [{"property": "size", "keys": [[0, 1]]}]}]})",
                      "states[0]: curves[0]: unknown property \"size\""},
        BadController{
            R"({"states": [{"name": "A", "curves": [{"property": "localScale", "keys": [[1, [1, 1]], [0, [2, 2]]]}]}]})",
            "keys[1]: keys must be in time order"},
        BadController{R"({"states": [{"name": "A", "curves": [{"property": "alpha", "keys": [[0, [1, 1]]]}]}]})",
                      "keys[0]: alpha takes 1 number(s)"},
        BadController{R"({"states": [{"name": "A", "loop": 1}]})", "states[0]: loop must be true or false"},
        BadController{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "trigger": "Go"}]})",
                      "transitions[0]: unknown state \"B\" in to"},
        BadController{R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
                      "needs a trigger, an exitTime or both"}));

}  // namespace
}  // namespace qb::test
