/*
 * Checks when calls scheduled by name run, repeat, are cancelled or are dropped, using frames of
 * 0.1 s and counters or frame numbers as evidence. SetUp registers the component types first,
 * because Invoke finds a method through its registered name.
 */
#include <gtest/gtest.h>

#include "tests/support/Recorder.h"

namespace qb::test {
namespace {

// Schedules from inside a delayed call, to show that a call with no delay waits for the next pass.
class Chain : public Component {
public:
    std::vector<std::int64_t> frames;
    void First() {
        frames.push_back(engine().time().frameCount);
        // Runs while the delayed calls are being processed, so Second must wait for the following
        // frame.
        Invoke("Second", 0);
    }
    void Second() { frames.push_back(engine().time().frameCount); }
};

class DelayedCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRecorder();
        Registry::Get().Add<Chain>("Chain").Op("First", &Chain::First).Op("Second", &Chain::Second);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.1f);
    }
    Engine engine;
};

TEST_F(DelayedCallsTest, NoDelayRunsAtTheNextProcessingNotWithinTheCall) {
    auto& r = engine.scene().CreateObject("A").AddComponent<Recorder>();
    r.Invoke("Ping", 0);
    EXPECT_EQ(r.counter, 0);
    Frames(1);
    EXPECT_EQ(r.counter, 1);

    auto& chain = engine.scene().CreateObject("B").AddComponent<Chain>();
    chain.Invoke("First", 0);
    Frames(2);
    // One frame has already run, so First lands in frame 2 and Second in frame 3.
    EXPECT_EQ(chain.frames, (std::vector<std::int64_t>{2, 3})) << "scheduled while calls are processed: next frame";
}

TEST_F(DelayedCallsTest, DelaysCountGameSecondsAndRepeatsKeepTheirInterval) {
    auto& r = engine.scene().CreateObject("A").AddComponent<Recorder>();
    r.Invoke("Ping", 0.35f);
    // Three frames reach 0.3 s, short of 0.35; the fourth reaches 0.4 and the call runs.
    Frames(3);
    EXPECT_EQ(r.counter, 0);
    Frames(1);
    EXPECT_EQ(r.counter, 1);

    auto& rep = engine.scene().CreateObject("B").AddComponent<Recorder>();
    rep.InvokeRepeating("Ping", 0.1f, 0.2f);
    Frames(10);  // calls at 0.1, 0.3, 0.5, 0.7, 0.9 after scheduling
    EXPECT_EQ(rep.counter, 5);
}

TEST_F(DelayedCallsTest, CancelEndsPendingAndRepeatingCallsOfThatComponentOnly) {
    auto& a = engine.scene().CreateObject("A").AddComponent<Recorder>();
    auto& b = engine.scene().CreateObject("B").AddComponent<Recorder>();
    a.InvokeRepeating("Ping", 0, 0.1f);
    a.Invoke("Ping", 0.5f);
    b.Invoke("Ping", 0.5f);
    Frames(2);
    a.CancelInvoke();
    EXPECT_FALSE(a.IsInvoking());
    Frames(10);
    // The repeating call ran twice before the cancel. Had the single call at 0.5 s survived, the
    // count would be 3, while the call of b is untouched and runs.
    EXPECT_EQ(a.counter, 2);
    EXPECT_EQ(b.counter, 1);
}

TEST_F(DelayedCallsTest, CallsOutliveHidingButNotDestruction) {
    GameObject& o = engine.scene().CreateObject("A");
    auto& r = o.AddComponent<Recorder>();
    r.Invoke("Ping", 0.1f);
    o.SetActive(false);
    Frames(2);
    EXPECT_EQ(r.counter, 1) << "a hidden object's delayed calls still run";

    auto& doomed = engine.scene().CreateObject("B").AddComponent<Recorder>();
    doomed.Invoke("Ping", 0.2f);
    engine.scene().Destroy(doomed.gameObject());
    Frames(5);
    // The component is gone by now, so the engine's queue is checked instead of its counter.
    EXPECT_EQ(engine.pendingInvokeCount(), 0u);
}

}  // namespace
}  // namespace qb::test
