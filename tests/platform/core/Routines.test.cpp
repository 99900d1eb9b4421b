/*
 * Checks when coroutines started on a component resume and what ends them. Each routine appends a
 * step, often with the frame count, before or after its wait, and the tests advance the engine by
 * fixed time steps and compare the list. The count is 0 until the first frame, so "after@6" means
 * resumed during the sixth.
 */
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/Recorder.h"

namespace qb::test {
namespace {

// Has just the IsDone() that the wait polls; the test keeps a share of it and flips the flag by
// hand.
struct FakeOperation {
    bool done = false;
    bool IsDone() const { return done; }
};

class Runner : public Component {
public:
    std::vector<std::string> steps;
    Routine Seconds(float s) {
        steps.push_back("begin@" + std::to_string(engine().time().frameCount));
        co_await WaitForSeconds{s};
        steps.push_back("after@" + std::to_string(engine().time().frameCount));
    }
    Routine Frames() {
        steps.push_back("f0");
        co_await NextFrame{};
        steps.push_back("f1@" + std::to_string(engine().time().frameCount));
        co_await EndOfFrame{};
        steps.push_back("eof@" + std::to_string(engine().time().frameCount));
    }
    Routine Await(std::shared_ptr<FakeOperation> op) {
        co_await WaitUntilDone{op};
        steps.push_back("done@" + std::to_string(engine().time().frameCount));
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            steps.push_back("tick");
        }
    }
    void Nothing() {}
};

class RoutinesTest : public ::testing::Test {
protected:
    // Registers the operation under the name by which Invoke finds it.
    void SetUp() override { Registry::Get().Add<Runner>("Runner").Op("Nothing", &Runner::Nothing); }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    Engine engine;
    // Must come after engine, which its initialiser uses. It runs while the fixture is
    // constructed, so before SetUp.
    Runner& runner = engine.scene().CreateObject("R").AddComponent<Runner>();
};

TEST_F(RoutinesTest, RunsAtOnceUpToItsFirstWait) {
    runner.StartRoutine(runner.Seconds(1));
    EXPECT_EQ(runner.steps, std::vector<std::string>{"begin@0"});
}

TEST_F(RoutinesTest, SecondsAreScaledGameTime) {
    engine.time().timeScale = 0.5f;
    runner.StartRoutine(runner.Seconds(0.3f));
    // Each frame adds 0.1 * 0.5 = 0.05 s, so five stay below the 0.3 s asked for and the sixth
    // reaches it.
    Frames(5);  // 0.25 s of game time
    EXPECT_EQ(runner.steps.size(), 1u);
    Frames(1);
    EXPECT_EQ(runner.steps.back(), "after@6");
}

TEST_F(RoutinesTest, ZeroSecondsAndOneFrameResumeInTheNextFrameAndEndOfFrameAfterDrawing) {
    runner.StartRoutine(runner.Seconds(0));
    runner.StartRoutine(runner.Frames());
    Frames(1);
    // Both routines run to their first wait when started, then resume in the order of their start.
    // The end-of-frame wait begun in frame 1 is over in that same frame.
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"begin@0", "f0", "after@1", "f1@1", "eof@1"}));
}

TEST_F(RoutinesTest, WaitsForAnOperationPolledEveryFrame) {
    auto op = std::make_shared<FakeOperation>();
    runner.StartRoutine(runner.Await(op));
    Frames(3);
    EXPECT_TRUE(runner.steps.empty());
    op->done = true;
    Frames(1);
    // Frames 1 to 3 find the operation unfinished; the fourth is the first to see the flag.
    EXPECT_EQ(runner.steps, std::vector<std::string>{"done@4"});
}

TEST_F(RoutinesTest, CancellingDelayedCallsOrDisablingLeavesThemRunning) {
    runner.StartRoutine(runner.Forever());
    runner.Invoke("Nothing", 5);
    // Drops the delayed call only; the routine is no delayed call and keeps running.
    runner.CancelInvoke();
    runner.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(runner.steps.size(), 2u);
    EXPECT_EQ(engine.runningRoutineCount(), 1u);
}

TEST_F(RoutinesTest, HidingOrDestroyingTheObjectOrStopAllEndsThem) {
    runner.StartRoutine(runner.Forever());
    runner.gameObject().SetActive(false);
    // Showing the object again doesn't bring back the routine that hiding it ended.
    runner.gameObject().SetActive(true);
    Frames(2);
    EXPECT_TRUE(runner.steps.empty());

    runner.StartRoutine(runner.Forever());
    runner.StopAllRoutines();
    Frames(1);
    EXPECT_TRUE(runner.steps.empty());

    runner.StartRoutine(runner.Forever());
    engine.scene().Destroy(runner.gameObject());
    // Destruction waits for the end of a frame, so frames must pass before the count is read.
    Frames(2);
    EXPECT_EQ(engine.runningRoutineCount(), 0u);
}

}  // namespace
}  // namespace qb::test
