// The bot of prize 4: its button and budget, the distance rule of the first 3 s and the sensor.
#include "tests/rewards/RewardScenario.h"

#include "platform/ui/Image.h"

namespace qb::test {
namespace {

// Plays runs with the bot prize held and compares the manager's own state, such as the remaining
// botTime, with what the scene shows: label, button sprite, sensor and collider. StartWithTheBot
// brings a test to the first frame of a run; BotPress or a scripted tap then toggles the bot, and
// frames are stepped to spend its budget. Tests write botTime directly to reach the end of the
// minute without flying it, except the last, which flies it whole. The later tests tell jumps from
// falling by the body's vertical velocity.
class BotScenario : public RewardScenario {
protected:
    // The prize has to be held before the run starts, and one frame passes before a test looks at
    // the button.
    void StartWithTheBot() {
        BootAt("2026-05-07T09:00:00");
        HoldPrize(keys::kPrizeBot);
        manager().PressStart();
        Frames(1);
    }
    // A trigger collider reports overlaps without blocking, so true means the character can pass
    // through food.
    bool Triggers() { return Object("Field/StandartSkins/Player0").GetComponent<PolygonCollider2D>()->isTrigger(); }
    std::string Label() { return Text("Canvas/BotPlay/Label"); }
    // The sprite tells whether the button glows: botBtnOn with the glow, botBtn without.
    std::string Sprite() { return Object("Canvas/BotPlay").GetComponent<Image>()->sprite; }
};

struct LabelCase {
    float seconds;
    const char* label;
};

class BotLabel : public ::testing::TestWithParam<LabelCase> {};

// Seconds are rounded to the nearest whole: 59.6 gives "60 s" and 0.5 gives "1 s". From 0.4 down
// the digits drop out and a bare " s" is left, which the button itself does not show: its label is
// then empty, as the tests of the last half second check.
TEST_P(BotLabel, ShowsWholeSecondsAndNoDigitsUnderHalfASecond) {
    EXPECT_EQ(GameManager::FormatBotTime(GetParam().seconds), GetParam().label) << GetParam().seconds;
}

INSTANTIATE_TEST_SUITE_P(Seconds, BotLabel,
                         ::testing::Values(LabelCase{60, "60 s"}, LabelCase{59.6f, "60 s"}, LabelCase{1, "1 s"},
                                           LabelCase{0.5f, "1 s"}, LabelCase{0.4f, " s"}, LabelCase{0, " s"}));

TEST_F(BotScenario, PrizeFourOffersTheButtonWithAMinuteAndTheSensorHidden) {
    StartWithTheBot();
    EXPECT_TRUE(Shown("Canvas/BotPlay"));
    EXPECT_EQ(Label(), "60 s");
    EXPECT_EQ(Sprite(), "Images/Fortuna/botBtn");
    EXPECT_FALSE(Shown("Field/StandartSkins/Player0/Sensor"));
    EXPECT_FALSE(Triggers());
}

TEST_F(BotScenario, WithoutThePrizeThereIsNoButton) {
    BootAt("2026-05-07T09:00:00");
    manager().PressStart();
    Frames(1);
    EXPECT_FALSE(Shown("Canvas/BotPlay"));
}

TEST_F(BotScenario, PressingTheButtonSwitchesTheBotOnAndTheCharacterIntoATrigger) {
    StartWithTheBot();
    // A tap sent through the interface, unlike the direct BotPress calls of the later tests, so it
    // also shows that the button is wired to the bot and that the tap goes no further.
    Run("press Canvas/BotPlay\nframes 3\n");
    EXPECT_TRUE(manager().botPressed);
    EXPECT_EQ(Sprite(), "Images/Fortuna/botBtnOn");
    EXPECT_TRUE(Shown("Field/StandartSkins/Player0/Sensor"));
    EXPECT_TRUE(Triggers());
    EXPECT_EQ(manager().gameStatus, GameManager::kPlaying) << "the tap on the button is the button's own";
}

// BotPress is a toggle: the first call starts the budget, the second freezes it and the third goes
// on from the same value, so about 59 s after one second becomes about 58 after the next.
TEST_F(BotScenario, PausingKeepsTheRemainingBudgetAndSwitchingOnGoesOnFromThere) {
    StartWithTheBot();
    manager().BotPress();
    Seconds(1);
    const float afterOne = manager().botTime;
    EXPECT_NEAR(afterOne, 59, 0.05);
    EXPECT_EQ(Label(), "59 s");
    manager().BotPress();
    EXPECT_FALSE(Triggers());
    EXPECT_FALSE(Shown("Field/StandartSkins/Player0/Sensor"));
    body().SetSimulated(false);  // keep the paused character in the air
    Seconds(2);
    // Compared with the value read before the pause, not with 59, so that even one frame spent
    // while paused would show.
    EXPECT_FLOAT_EQ(manager().botTime, afterOne);
    EXPECT_EQ(Label(), "59 s") << "frozen while paused";
    manager().BotPress();
    Seconds(1);
    EXPECT_NEAR(manager().botTime, 58, 0.05);
}

TEST_F(BotScenario, TheMinutesLastHalfSecondShowsNoLabelAndNoGlowButTheBotFliesOn) {
    StartWithTheBot();
    manager().BotPress();
    // One frame takes this to about 0.58, which still rounds to 1. The 0.2 s after it leave about
    // 0.38, which rounds to nothing although the bot is still on.
    manager().botTime = 0.6f;
    Frames(1);
    EXPECT_EQ(Label(), "1 s");
    EXPECT_EQ(Sprite(), "Images/Fortuna/botBtnOn");
    Seconds(0.2);
    EXPECT_EQ(Label(), "");
    EXPECT_EQ(Sprite(), "Images/Fortuna/botBtn");
    EXPECT_TRUE(manager().botPressed) << "the budget runs to its end";
    EXPECT_TRUE(Triggers());
}

TEST_F(BotScenario, AUsedUpBudgetHidesTheButtonAndMakesTheCharacterSolid) {
    StartWithTheBot();
    manager().BotPress();
    // About three frames' worth. After two frames some budget is left but no label; two more use
    // it up.
    manager().botTime = 0.05f;
    Frames(2);
    EXPECT_EQ(Label(), "") << "no whole second left: no bare \" s\"";
    EXPECT_EQ(Sprite(), "Images/Fortuna/botBtn") << "and no glow";
    Frames(2);
    // Exactly 0: the frame that overspends the budget must not leave it slightly negative.
    EXPECT_EQ(manager().botTime, 0);
    EXPECT_FALSE(manager().botPressed);
    EXPECT_FALSE(Shown("Canvas/BotPlay"));
    EXPECT_FALSE(Shown("Field/StandartSkins/Player0/Sensor"));
    EXPECT_FALSE(Triggers());
    manager().BotPress();
    EXPECT_FALSE(manager().botPressed) << "nothing left to switch on";
}

TEST_F(BotScenario, TheDistanceRuleJumpsInTheFirstThreeSecondsOnly) {
    StartWithTheBot();
    manager().BotPress();
    body().SetBodyType(RigidbodyType2D::Dynamic);  // let go, as a first tap would
    int jumps = 0;
    float last = body().velocity().y;
    // With the frame run by StartWithTheBot this makes about 2.85 s, and the 0.3 s further down
    // carry the run past the third second.
    for (int i = 0; i < 170; ++i) {  // under 3 s after the start
        Frames(1);
        // Gravity only lowers the vertical velocity, so a rise of more than 1 within a frame can
        // only be a jump.
        if (body().velocity().y > last + 1) ++jumps;
        last = body().velocity().y;
    }
    EXPECT_FALSE(manager().dezactivateBotDistance);
    EXPECT_GT(jumps, 0) << "the character jumps by itself";
    Seconds(0.3);
    EXPECT_TRUE(manager().dezactivateBotDistance);
    // From now on only the sensor jumps: with the food out of its reach the character falls.
    for (GameObject* item : generator().sausages) item->transform().SetPosition({-10, 0, 0});
    // Read afresh, since the last value dates from before the 0.3 s and a jump in between would
    // upset the first comparison.
    last = body().velocity().y;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        EXPECT_LE(body().velocity().y, last) << "no jump in frame " << i;
        last = body().velocity().y;
    }
    // The loop would also pass for a character hanging still; a negative velocity shows that it
    // really falls.
    EXPECT_LT(body().velocity().y, 0);
}

TEST_F(BotScenario, AfterTheFirstThreeSecondsFoodEnteringTheSensorMakesItJump) {
    StartWithTheBot();
    // The bot is switched on only after the first 3 s, so the distance rule has no part in the
    // jump.
    Seconds(3.2);
    manager().BotPress();
    for (GameObject* item : generator().sausages) item->transform().SetPosition({-10, 0, 0});
    // Twenty frames with the food out of reach come first, so that the upward velocity at the end
    // can only come from the item put into the sensor.
    Frames(20);
    ASSERT_LE(body().velocity().y, 0) << "no distance rule once the first 3 s are over";
    GameObject* item = generator().sausages.front();
    // The item may be switched off at this moment, and an inactive object would not touch the
    // sensor.
    item->SetActive(true);
    const Vec3 sensor = Object("Field/StandartSkins/Player0/Sensor").transform().position();
    item->transform().SetPosition({sensor.x + 1.2f, sensor.y, 0});  // the right end: the item reaches left
    Frames(3);
    EXPECT_GT(body().velocity().y, 2.5f) << "a fresh jump";
}

// The sensor keeps the character bouncing above the food, so when the budget runs out and the
// colliders turn solid it is not inside food: the run goes on for the player to take over.
TEST_F(BotScenario, WhenTheMinuteRunsOutTheCharacterIsClearOfFood) {
    StartWithTheBot();
    manager().BotPress();
    // Half a second more than the budget, so the character also flies on for a moment with solid
    // colliders before the checks.
    Seconds(60.5);
    ASSERT_EQ(manager().botTime, 0) << "the whole minute flown";
    EXPECT_FALSE(Triggers());
    EXPECT_EQ(manager().gameStatus, GameManager::kPlaying) << "no food under the character's solid colliders";
}

}  // namespace
}  // namespace qb::test
