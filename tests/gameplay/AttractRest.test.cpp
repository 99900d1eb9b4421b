// The home screen's attract motion comes to rest while nobody plays, and back at once on input;
// runs, and the timers that show seconds, never rest.
#include "platform/gfx/Renderer.h"
#include "tests/support/GameScenario.h"

namespace qb::test {
namespace {

class AttractRestScenario : public GameScenario {
protected:
    const RenderStats& drawn() { return engine().Service<Renderer>()->stats(); }
    float speed() { return engine().time().attractSpeed; }
    // Frames that changed the picture over `seconds` of play.
    std::int64_t ChangedOver(double seconds) {
        const std::int64_t before = drawn().changedFrames;
        Seconds(seconds);
        return drawn().changedFrames - before;
    }
};

TEST_F(AttractRestScenario, TheHomeScreenSettlesAndWakesAtOnceOnInput) {
    Boot();
    Frames(2);
    EXPECT_GT(ChangedOver(2), 100) << "the home screen moves when it shows";
    EXPECT_FLOAT_EQ(speed(), 1);
    Seconds(10);  // the rest comes after 4 s; the falling dots then take a few seconds to leave
    EXPECT_FLOAT_EQ(speed(), 0);
    EXPECT_EQ(ChangedOver(2), 0) << "a home screen left alone draws nothing";
    // Easing back: the first frames after the pointer moves are already moving, and slowly at first.
    Run("move 100 100");
    Frames(1);
    EXPECT_GT(speed(), 0);
    EXPECT_LT(speed(), 0.2f) << "eased, no jump";
    EXPECT_TRUE(drawn().changed);
    Frames(2);
    EXPECT_TRUE(drawn().changed);
    Seconds(1.5);
    EXPECT_FLOAT_EQ(speed(), 1);
}

TEST_F(AttractRestScenario, AKeyWakesItToo) {
    Boot();
    Seconds(12);
    ASSERT_FLOAT_EQ(speed(), 0);
    Run("key p");
    Frames(2);
    EXPECT_GT(speed(), 0);
}

TEST_F(AttractRestScenario, ARunPlaysAtFullSpeedAtOnce) {
    Boot();
    Seconds(12);
    ASSERT_FLOAT_EQ(speed(), 0);
    manager().PressStart();
    Frames(1);
    EXPECT_FLOAT_EQ(speed(), 1) << "the menu hides: nothing of the run rests";
    // A run left alone (the character hangs until the first tap) keeps scrolling the chain.
    Seconds(6);
    EXPECT_FLOAT_EQ(speed(), 1);
    EXPECT_GT(ChangedOver(1), 50);
}

TEST_F(AttractRestScenario, AHeldPrizesCountdownKeepsTurningOverAtRest) {
    Boot();
    HoldPrize(0);
    engine().clock().Advance(0.5);
    Run("press Canvas/Menu/FortuneButton");
    Seconds(12);
    EXPECT_FLOAT_EQ(speed(), 0);
    // The wheel screen's countdown of the prize's hour changes once a second.
    const std::int64_t changed = ChangedOver(3);
    EXPECT_GE(changed, 2);
    EXPECT_LE(changed, 4);
}

}  // namespace
}  // namespace qb::test
