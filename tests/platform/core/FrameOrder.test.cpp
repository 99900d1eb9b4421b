/*
 * Writes the steps of a frame into one journal and compares the text with the expected order.
 * Recorder components reach the journal through a static pointer and StepNotes through its own, so
 * engine steps and component handlers end up in a single sequence. Most tests run a first frame
 * and clear the journal, so that start-up calls do not mix with the frame under test.
 */
#include <gtest/gtest.h>

#include "tests/support/Recorder.h"

namespace qb::test {
namespace {

// A system that notes the engine-driven steps of the frame into the same journal.
class StepNotes final : public EngineSystem {
public:
    // The journal is borrowed and must outlive this object.
    explicit StepNotes(Journal& j) : journal(&j) {}
    void OnInput(Engine&) override { journal->Add("input"); }
    void OnFixedStep(Engine&, float) override { journal->Add("fixed"); }
    void OnLayout(Engine&) override { journal->Add("layout"); }
    void OnDraw(Engine&) override { journal->Add("draw"); }
    Journal* journal;
};

class Stepper : public Recorder {
public:
    Routine Waits() {
        for (;;) {
            // The wait comes before the note, so nothing is written when the routine is started,
            // and each resumption adds one entry before waiting again.
            co_await NextFrame{};
            journal->Add("routine");
        }
    }
    Routine EndOfFrames() {
        for (;;) {
            co_await EndOfFrame{};
            journal->Add("endOfFrame");
        }
    }
    void Tick() { journal->Add("delayed"); }
};

TEST(FrameOrder, OneFrameRunsItsStepsInTheDocumentedOrder) {
    RegisterRecorder();
    // InvokeRepeating looks up Tick by name, so the type has to be registered before the call is
    // scheduled.
    Registry::Get().Add<Stepper>("Stepper").Op("Tick", &Stepper::Tick);
    Journal journal;
    Recorder::journal = &journal;
    Engine engine;
    StepNotes notes(journal);
    engine.AddSystem(notes);
    engine.time().fixedDeltaTime = 0.02f;

    GameObject& a = engine.scene().CreateObject("A");
    auto& s = a.AddComponent<Stepper>();
    s.StartRoutine(s.Waits());
    s.StartRoutine(s.EndOfFrames());
    // The interval is shorter than a frame, so the call is due in the second frame; the expected
    // text has it there just once.
    s.InvokeRepeating("Tick", 0, 0.01f);
    GameObject& doomed = engine.scene().CreateObject("Doomed");
    doomed.AddComponent<Recorder>();
    engine.Frame(0.016f);  // no fixed step yet: 0.016 < 0.02
    engine.scene().Destroy(doomed);
    journal.Clear();

    engine.Frame(0.016f);  // now 0.032 of accumulated time: one fixed step
    EXPECT_EQ(journal.Joined(),
              "input fixed A.Update delayed routine A.LateUpdate layout draw endOfFrame Doomed.OnDisable Doomed.OnDestroy")
        << "a destroyed object takes no more steps and goes at the end of the frame";
    // The static pointer would otherwise outlast the local journal.
    Recorder::journal = nullptr;
}

// The program once added the sound system again after it had added itself: the sound clock then ran
// at twice the frame time. Each system runs once a frame however often it is added.
TEST(FrameOrder, ASystemAddedTwiceRunsOnceAFrame) {
    Journal journal;
    Engine engine;
    StepNotes notes(journal);
    engine.AddSystem(notes);
    engine.AddSystem(notes);
    // A fixed step as long as the frame gives one fixed step a frame, so a system run twice would
    // show up as repeated words.
    engine.time().fixedDeltaTime = 0.02f;
    engine.Frame(0.02f);
    EXPECT_EQ(journal.Joined(), "input fixed layout draw");
    // One removal is enough, although the system was added twice.
    engine.RemoveSystem(notes);
    journal.Clear();
    engine.Frame(0.02f);
    EXPECT_EQ(journal.Joined(), "");
}

TEST(FrameOrder, StepsRunInSceneOrderDepthFirst) {
    RegisterRecorder();
    Journal journal;
    Recorder::journal = &journal;
    Engine engine;
    Scene& scene = engine.scene();
    GameObject& first = scene.CreateObject("First");
    GameObject& second = scene.CreateObject("Second");
    GameObject& child = scene.CreateObject("Child", &first);
    // Components are added in a different order from the objects, so the result can only come from
    // the scene tree: First, its child, then Second.
    second.AddComponent<Recorder>();
    child.AddComponent<Recorder>();
    first.AddComponent<Recorder>().label = "First#1";
    first.AddComponent<Recorder>().label = "First#2";
    engine.Frame(0.01f);
    journal.Clear();
    engine.Frame(0.01f);
    // Every Update comes before the first LateUpdate.
    EXPECT_EQ(journal.Joined(),
              "First#1.Update First#2.Update Child.Update Second.Update "
              "First#1.LateUpdate First#2.LateUpdate Child.LateUpdate Second.LateUpdate");
    Recorder::journal = nullptr;
}

TEST(FrameOrder, TimeScalesGameTimeButNotUnscaledTime) {
    Engine engine;
    engine.time().timeScale = 0.5f;
    engine.Frame(0.1f);
    engine.Frame(0.1f);
    // Two frames of 0.1 s at half speed make 0.1 s of game time and 0.2 s of unscaled time.
    EXPECT_NEAR(engine.time().time, 0.1, 1e-6);
    EXPECT_NEAR(engine.time().unscaledTime, 0.2, 1e-6);
    EXPECT_EQ(engine.time().frameCount, 2);
    engine.SetPaused(true);
    engine.Frame(0.1f);
    EXPECT_EQ(engine.time().frameCount, 2) << "a paused game does not run in the background";
}

}  // namespace
}  // namespace qb::test
