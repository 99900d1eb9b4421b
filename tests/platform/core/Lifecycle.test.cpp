/*
 * Drives an engine and its scene frame by frame and checks which component handlers ran, and in
 * what order. Recorder components write entries such as "A.Awake" through one static pointer,
 * which the fixture aims at its own journal. The lifecycle tests compare the joined entries after
 * each step and clear them in between, so an expectation covers one phase only. The last two tests
 * leave the journal alone and check lookups and world placement by their return values.
 */
#include <gtest/gtest.h>

#include "tests/support/Recorder.h"

namespace qb::test {
namespace {

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRecorder();
        Recorder::journal = &journal;
    }
    // The static pointer outlives the fixture, so it is reset before the journal dies. TearDown
    // runs before the members are destroyed, so a handler run by the engine's destruction finds
    // null here.
    void TearDown() override { Recorder::journal = nullptr; }
    Journal journal;
    Engine engine;
};

TEST_F(LifecycleTest, HandlersRunInLifeOrderAcrossFrames) {
    Scene& scene = engine.scene();
    GameObject& a = scene.CreateObject("A");
    a.AddComponent<Recorder>();
    // Both handlers run inside AddComponent, before a frame has passed; Start waits for the first
    // frame.
    EXPECT_EQ(journal.Joined(), "A.Awake A.OnEnable");
    journal.Clear();
    engine.Frame(1.0f / 60);
    EXPECT_EQ(journal.Joined(), "A.Start A.Update A.LateUpdate");
    journal.Clear();
    scene.Destroy(a);
    EXPECT_EQ(scene.Find("A"), nullptr) << "a destroyed object is gone from searches at once";
    EXPECT_EQ(journal.Joined(), "") << "destruction waits for the end of the frame";
    engine.Frame(1.0f / 60);
    EXPECT_EQ(journal.Joined(), "A.OnDisable A.OnDestroy");
}

TEST_F(LifecycleTest, HidingAParentDisablesTheWholeSubtreeAndShowingEnablesIt) {
    Scene& scene = engine.scene();
    GameObject& root = scene.CreateObject("Root");
    GameObject& child = scene.CreateObject("Child", &root);
    GameObject& hiddenGrandchild = scene.CreateObject("Hidden", &child);
    // Hidden before it gets its Recorder, so that adding the component must not wake it.
    hiddenGrandchild.SetActive(false);
    root.AddComponent<Recorder>();
    child.AddComponent<Recorder>();
    hiddenGrandchild.AddComponent<Recorder>();
    EXPECT_EQ(journal.Joined(), "Root.Awake Root.OnEnable Child.Awake Child.OnEnable")
        << "a hidden object's components wake only when first shown";
    journal.Clear();

    root.SetActive(false);
    // activeSelf is the object's own flag, which hiding the root leaves alone; activeInHierarchy
    // also depends on the ancestors.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(journal.Joined(), "Root.OnDisable Child.OnDisable");
    journal.Clear();

    hiddenGrandchild.SetActive(true);  // still under a hidden root: nothing runs
    EXPECT_EQ(journal.Joined(), "");
    root.SetActive(true);
    // Awake runs once in a component's life: Root and Child had theirs on creation, while Hidden
    // is shown for the first time here and gets both calls.
    EXPECT_EQ(journal.Joined(), "Root.OnEnable Child.OnEnable Hidden.Awake Hidden.OnEnable");
}

TEST_F(LifecycleTest, DisabledComponentGetsNoStepsAndReEnablingCallsOnEnable) {
    GameObject& a = engine.scene().CreateObject("A");
    auto& r = a.AddComponent<Recorder>();
    // Uses up Start, so that it can't appear in the list checked at the end.
    engine.Frame(0.016f);
    journal.Clear();
    r.SetEnabled(false);
    engine.Frame(0.016f);
    r.SetEnabled(true);
    engine.Frame(0.016f);
    // One Update and one LateUpdate for two frames: the frame run while disabled added nothing.
    EXPECT_EQ(journal.Joined(), "A.OnDisable A.OnEnable A.Update A.LateUpdate");
}

TEST_F(LifecycleTest, FindsByNameTagAndPathAndLooksUpComponents) {
    Scene& scene = engine.scene();
    GameObject& canvas = scene.CreateObject("Canvas");
    GameObject& menu = scene.CreateObject("Menu", &canvas);
    GameObject& start = scene.CreateObject("Start", &menu);
    GameObject& other = scene.CreateObject("Start");
    start.SetTag("Button");
    other.SetTag("Button");
    auto& rec = menu.AddComponent<Recorder>();

    EXPECT_EQ(scene.Find("Start"), &start) << "first in scene order";
    EXPECT_EQ(scene.FindPath("Canvas/Menu/Start"), &start);
    EXPECT_EQ(scene.FindPath("Canvas/Nope"), nullptr);
    EXPECT_EQ(scene.FindPath("Canvas/#0/#0"), &start) << "#N steps by child index";
    EXPECT_EQ(scene.FindPath("Canvas/#1"), nullptr);
    menu.SetActive(false);
    EXPECT_EQ(scene.Find("Start"), &other) << "only shown objects by default";
    EXPECT_EQ(scene.Find("Start", true), &start);
    std::vector<GameObject*> tagged;
    scene.FindWithTag("Button", tagged);
    EXPECT_EQ(tagged, std::vector<GameObject*>{&other});
    EXPECT_EQ(start.GetComponentInParent<Recorder>(), &rec);
    EXPECT_EQ(canvas.GetComponentInChildren<Recorder>(), nullptr) << "hidden children are skipped";
    EXPECT_EQ(canvas.GetComponentInChildren<Recorder>(true), &rec);
    EXPECT_EQ(canvas.child(0), &menu);
    EXPECT_EQ(canvas.child(1), nullptr);
}

TEST_F(LifecycleTest, ReparentingKeepsOrResetsTheWorldPlacement) {
    Scene& scene = engine.scene();
    GameObject& parent = scene.CreateObject("Parent");
    // The parent turns and doubles what is under it, so a local (1, 0) becomes a world offset of
    // (0, 2).
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalRotation(90);
    parent.transform().SetLocalScale({2, 2, 1});
    GameObject& kept = scene.CreateObject("Kept");
    kept.transform().SetLocalPosition({12, 0, 0});
    // Keeping the world placement means new local values: the world offset (2, 0) turned back by
    // 90 degrees is (0, -2), and halved by the scale (0, -1).
    kept.SetParent(&parent, true);
    EXPECT_NEAR(kept.transform().position().x, 12, 1e-4);
    EXPECT_NEAR(kept.transform().position().y, 0, 1e-4);
    EXPECT_NEAR(kept.transform().localPosition().y, -1, 1e-4) << "2 units right of the parent = 1 local unit down";
    EXPECT_NEAR(kept.transform().rotation(), 0, 1e-4);

    GameObject& reset = scene.CreateObject("Reset");
    reset.transform().SetLocalPosition({1, 0, 0});
    // Here the local values stay and the world ones follow: (1, 0) doubled and turned is (0, 2),
    // plus the parent's (10, 0) gives (10, 2).
    reset.SetParent(&parent, false);
    EXPECT_NEAR(reset.transform().position().x, 10, 1e-4);
    EXPECT_NEAR(reset.transform().position().y, 2, 1e-4);
    EXPECT_NEAR(reset.transform().rotation(), 90, 1e-4);
}

}  // namespace
}  // namespace qb::test
