/*
 * Checks asynchronous scene loads as the engine's frames move them along. A load is parsed in the
 * background and built during frames, rests at progress 0.9, and replaces the current scene at the
 * end of a frame once activation is allowed. The scene manager joins the engine as a system, so
 * nothing advances unless frames run; a failed load shows in its status and leaves the old scene
 * in place.
 */
#include <gtest/gtest.h>

#include "platform/core/Canvas.h"
#include "platform/core/SceneManager.h"
#include "tests/support/Recorder.h"
#include "tests/support/Wait.h"
#include "platform/core/Types.h"

namespace qb::test {
namespace {

class SceneLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCoreTypes();
        RegisterRecorder();
        engine.AddSystem(scenes);
    }
    // Frames until the background parse is in (or has failed).
    void FramesUntil(const SceneLoadOperation& op, float progress) {
        // Also stops on a failed status, since such a load might not reach the progress asked for.
        StepsUntil([this] { engine.Frame(1.0f / 60); }, [&] { return op.progress() >= progress || !op.status(); });
    }
    Engine engine;
    // Declared after the engine it refers to, so it is destroyed first, while the engine still
    // exists.
    SceneManager scenes{engine, std::string(QB_TEST_DATA) + "/scenes"};
};

TEST_F(SceneLoadingTest, ProgressStopsAtNineTenthsUntilActivationIsAllowed) {
    engine.scene().CreateObject("OldObject");
    auto op = scenes.LoadSceneAsync("Good");
    // Set before the first frame runs, so the load has no chance to activate.
    op->allowSceneActivation = false;
    EXPECT_LT(op->progress(), 0.9f);
    FramesUntil(*op, 0.9f);
    ASSERT_FLOAT_EQ(op->progress(), 0.9f) << op->status().ErrorText();
    for (int i = 0; i < 5; ++i) engine.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f) << "held back: only the activation is left";
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(engine.scene().name(), "Empty");

    op->allowSceneActivation = true;
    engine.Frame(1.0f / 60);  // handed over; the swap happens at the end of this frame
    EXPECT_EQ(engine.scene().name(), "Good");
    EXPECT_EQ(engine.scene().Find("OldObject"), nullptr);
    // The swap shows at the end of the frame before; the operation is asked for completion one
    // frame later.
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
}

TEST_F(SceneLoadingTest, ASlicedLoadSpreadsOverFramesAndActivatesTheSameScene) {
    // A budget far shorter than a piece takes is used up by the first one, so each frame does one.
    scenes.SetBuildSliceMs(1e-6);  // a piece a frame
    auto op = scenes.LoadSceneAsync("Good");
    int frames = 0;
    // The bound of 1000 ends the loop if the load fails and the name never changes.
    for (; engine.scene().name() != "Good" && frames < 1000; ++frames) engine.Frame(1.0f / 60);
    ASSERT_EQ(engine.scene().name(), "Good") << op->status().ErrorText();
    EXPECT_GT(frames, 10) << "the file's objects and fields come a few a frame";
    Recorder* item = engine.scene().FindPath("Canvas/Item (1)")->GetComponent<Recorder>();
    EXPECT_EQ(item->counter, 3);
    // References must survive the slicing too, though target and owner may be built in different
    // frames.
    EXPECT_EQ(item->target, engine.scene().FindPath("Canvas/Item (1)")->child(0));
}

TEST_F(SceneLoadingTest, ABrokenSceneIsNeverActivated) {
    auto op = scenes.LoadSceneAsync("NoSuchScene");
    // Set between the two loads, so that the first starts with the default slice and the second
    // with the tiny one.
    scenes.SetBuildSliceMs(1e-6);
    auto sliced = scenes.LoadSceneAsync("NoSuchScene");
    FramesUntil(*op, 0.9f);
    FramesUntil(*sliced, 0.9f);
    EXPECT_NE(op->status().ErrorText().find("NoSuchScene.json: cannot read the scene file"), std::string::npos)
        << op->status().ErrorText();
    EXPECT_EQ(sliced->status().ErrorText(), op->status().ErrorText()) << "sliced, the same message";
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(engine.scene().name(), "Empty");
}

}  // namespace
}  // namespace qb::test
