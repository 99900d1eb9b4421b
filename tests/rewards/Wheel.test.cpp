// The fortune wheel screen on the real scene: opening, dragging, spinning, the cooldown and its
// notice, the coast and the shuffle.
#include "tests/rewards/RewardScenario.h"

#include <algorithm>
#include <optional>
#include <set>

#include "platform/anim/ParticleSystem.h"
#include "platform/ui/Image.h"

namespace qb::test {
namespace {

using WheelScenario = RewardScenario;

// With no openTime stored, a spin stores its own time, which is already past at the next flick, so
// that one spins too. With a past time stored, a spin stores its time plus 24 hours. The third
// flick then meets an end that lies ahead and is refused.
TEST_F(WheelScenario, TheFirstSpinOfAnInstallationLeavesNoCooldownAndTheNextStartsOneOf24Hours) {
    BootAt("2026-05-07T09:00:00");
    EXPECT_TRUE(Shown("Canvas/Menu/FortuneButton/Ready")) << "nothing stored: the wheel is ready";
    OpenWheel();
    Flick();
    // The flag reads the opposite way to its name: false means a real spin is under way, true that
    // the wheel is free.
    EXPECT_FALSE(wheel().isRotatedFortunaAction) << "a fast flick spins";
    EXPECT_TRUE(Object("Wheel/FortunaScreen/Fortuna/Light").GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_EQ(prefs().GetString("openTime"), "7/9/0/0") << "the spin's own time";
    // The spin's length is not fixed, so the loop waits for the flag and gives up after 600
    // frames, ten seconds at 60 per second, rather than hanging when the wheel never stops.
    for (int i = 0; i < 600 && !wheel().isRotatedFortunaAction; ++i) Frames(1);
    Seconds(4);  // the "you win" show ends

    Flick();
    EXPECT_FALSE(wheel().isRotatedFortunaAction) << "the second flick right after the first spins too";
    EXPECT_FALSE(Shown("Wheel/FortunaScreen/Toast"));
    // The expected end is computed right after the flick, from the same clock, because the number
    // of frames the first spin took is not known in advance.
    const std::string cooldownEnd = FormatDateText(engine().clock().NowSeconds() + kWheelCooldownSeconds);
    EXPECT_EQ(prefs().GetString("openTime"), cooldownEnd) << "24 hours after the second spin";
    // Only the prefix is fixed: both the first spin and the show have moved the seconds on.
    EXPECT_EQ(cooldownEnd.rfind("8/9/0/", 0), 0u) << cooldownEnd;
    for (int i = 0; i < 600 && !wheel().isRotatedFortunaAction; ++i) Frames(1);
    Seconds(4);

    Flick();
    EXPECT_TRUE(wheel().isRotatedFortunaAction) << "the third is refused";
    EXPECT_TRUE(Shown("Wheel/FortunaScreen/Toast"));
    // A refused flick must leave the end alone, otherwise trying again would push the next spin
    // further away.
    EXPECT_EQ(prefs().GetString("openTime"), cooldownEnd);
}

TEST_F(WheelScenario, ARefusedSpinShowsTheRemainingTimeForTwoSeconds) {
    BootAt("2026-05-07T09:00:00");
    prefs().SetString("openTime", "8/7/5/3");  // 22:05:03 from now
    OpenWheel();
    Flick();
    ASSERT_TRUE(Shown("Wheel/FortunaScreen/Toast"));
    // The flick took three frames after the two of the start: the clock has moved by under a second.
    EXPECT_EQ(Text("Wheel/FortunaScreen/Toast/Text"),
              "The wheel can only be rotated after \n<color=#33BEF2><size=40>22 hours 5 minutes 3 seconds"
              "</size></color>");
    EXPECT_EQ(prefs().GetString("openTime"), "8/7/5/3") << "a refused spin stores nothing";
    // 1.9 seconds and then 0.2 more put one check on each side of the two-second limit.
    Seconds(1.9);
    EXPECT_TRUE(Shown("Wheel/FortunaScreen/Toast"));
    Seconds(0.2);
    EXPECT_FALSE(Shown("Wheel/FortunaScreen/Toast"));
}

TEST_F(WheelScenario, TheCooldownEndsAfter24HoursAndTheReadyMarkFollowsIt) {
    BootAt("2026-05-07T09:00:00");
    // A past time, not a missing key: with nothing stored this spin would leave no cooldown to
    // measure.
    prefs().SetString("openTime", "7/8/59/59");
    OpenWheel();
    Flick();  // the key held a past time: this spin starts 24 hours of cooldown
    for (int i = 0; i < 600 && !wheel().isRotatedFortunaAction; ++i) Frames(1);
    Seconds(4);
    wheel().FortunaAction();
    // The mark gets 2.1 seconds to follow each change of the clock, so do not expect it to change
    // in the very next frame.
    Seconds(2.1);
    EXPECT_FALSE(Shown("Canvas/Menu/FortuneButton/Ready"));
    // The 24 hours are split into 23 and 1, so the mark is checked once shortly before the end and
    // once after it. The seconds already spent on the spin and the waits carry the second step
    // past the end.
    Run("clock +23h");
    Seconds(2.1);
    EXPECT_FALSE(Shown("Canvas/Menu/FortuneButton/Ready"));
    Run("clock +1h");
    Seconds(2.1);
    EXPECT_TRUE(Shown("Canvas/Menu/FortuneButton/Ready"));
    OpenWheel();
    Flick();
    EXPECT_FALSE(wheel().isRotatedFortunaAction) << "spins again";
}

struct CooldownCase {
    const char* name;
    const char* now;
    const char* openTime;
    bool spins;
    // Part of the notice to search for; it stays empty where the wheel spins, as no notice is
    // shown then. The leading ">" closes the size tag in the text, which ties the match to the
    // start of the hours.
    const char* notice;  // the remaining time of a refused spin
};

class StoredCooldown : public RewardScenario, public ::testing::WithParamInterface<CooldownCase> {};

// A spin and a notice exclude each other, so each case checks both. The remaining time then shows
// which month the stored day was read in, which the refusal alone would not.
TEST_P(StoredCooldown, IsReadBackInTheMonthItWasStoredFor) {
    const CooldownCase& c = GetParam();
    BootAt(c.now);
    prefs().SetString("openTime", c.openTime);
    OpenWheel();
    Flick();
    EXPECT_EQ(!wheel().isRotatedFortunaAction, c.spins);
    EXPECT_EQ(Shown("Wheel/FortunaScreen/Toast"), !c.spins);
    if (!c.spins) {
        EXPECT_NE(Text("Wheel/FortunaScreen/Toast/Text").find(c.notice), std::string::npos)
            << Text("Wheel/FortunaScreen/Toast/Text");
    }
}

// From 31 May 10:00:05 to 1 June 10:00:00 is 23:59:55. Read as 1 May the same text would be past,
// and the wheel would spin a day early.
INSTANTIATE_TEST_SUITE_P(
    MonthEnds, StoredCooldown,
    ::testing::Values(
        // Spun on 31 May at 10:00: the cooldown ends on 1 June and holds for the rest of May.
        CooldownCase{"endsOnTheFirstOfNextMonth", "2026-05-31T10:00:05", "1/10/0/0", false, ">23 hours 59 minutes 55 "},
        CooldownCase{"stillRunningAnHourLater", "2026-05-31T11:00:00", "1/10/0/0", false, ">23 hours 0 minutes 0 "},
        // Spun in an earlier month: long over, not due weeks ahead in this month.
        CooldownCase{"storedLastMonth", "2026-06-05T09:00:00", "20/9/0/0", true, ""},
        // A day June does not have is read in May, and nothing fails.
        CooldownCase{"day31InJune", "2026-06-10T09:00:00", "31/9/0/0", true, ""},
        // A stored end that does not read gives no spin: a whole cooldown starts then.
        CooldownCase{"unreadable", "2026-06-10T09:00:00", "soon", false, ">24 hours 0 minutes 0 seconds"}),
    [](const auto& param) { return std::string(param.param.name); });

// The full text holds the month and year that the short one drops. Both must name the same end,
// here 24 hours after the spin at 09:00.
TEST_F(WheelScenario, TheCooldownEndIsAlsoStoredInFullAndReadFirst) {
    BootAt("2026-05-07T09:00:00");
    // A past time makes this spin start a cooldown; with the key missing, openTime would become
    // 7/9/0/0, the time of the spin itself.
    prefs().SetString("openTime", "7/8/0/0");
    OpenWheel();
    Flick();
    EXPECT_EQ(prefs().GetString("openTime"), "8/9/0/0");
    EXPECT_EQ(prefs().GetString("openDateTime"), "2026-05-08T09:00:00");
}

struct ClockBack {
    const char* name;
    const char* backTo;   // the clock is set back to this after a spin at 09:00:00 on 7 May
    bool restart;         // the game starts again before the next flick
    const char* stored;   // "openDateTime" after the refused flick
    // One second after the stored end in each case, because a cooldown with zero seconds left
    // still counts as running in the hint.
    const char* readyAt;  // when the wheel is ready again
};

class ClockSetBack : public RewardScenario, public ::testing::WithParamInterface<ClockBack> {};

// When the clock goes back, the end becomes the earlier of the old end and the new time plus 24
// hours. After a step from 7 May back to 30 April 12:00 that is 1 May 12:00, where the old end of
// 8 May would have locked the wheel for over a week.
TEST_P(ClockSetBack, KeepsTheCooldownAndNeverMakesItLongerThan24Hours) {
    const ClockBack& c = GetParam();
    BootAt("2026-05-07T09:00:00");
    prefs().SetString("openTime", "7/8/0/0");  // an earlier spin, long over: this one starts 24 hours
    OpenWheel();
    Flick();
    ASSERT_EQ(prefs().GetString("openTime"), "8/9/0/0");
    for (int i = 0; i < 600 && !wheel().isRotatedFortunaAction; ++i) Frames(1);
    // Waits until the show is over, since drags during it are ignored and the next flick would
    // then be refused for the wrong reason.
    Seconds(4);
    Run(std::string("clock = ") + c.backTo);
    if (c.restart) {
        ReloadScene();
        // The wheel is shuffled 0.1 seconds after the start, and nine frames cover that. With the
        // frames of opening and flicking the total stays below a second, so the notice can still
        // say exactly 24 hours.
        Frames(9);
        OpenWheel();
    }
    Flick();
    EXPECT_TRUE(wheel().isRotatedFortunaAction) << "refused";
    ASSERT_TRUE(Shown("Wheel/FortunaScreen/Toast"));
    EXPECT_NE(Text("Wheel/FortunaScreen/Toast/Text").find(">24 hours 0 minutes 0 seconds"), std::string::npos)
        << Text("Wheel/FortunaScreen/Toast/Text");
    EXPECT_EQ(prefs().GetString("openDateTime"), c.stored);
    // The short text has to be shortened along with the full one, or the two keys would name
    // different ends.
    EXPECT_EQ(prefs().GetString("openTime"), FormatDateText(Clock::ToSeconds(*Clock::Parse(c.stored))));
    // Closes the wheel screen before the ready mark on the home screen is looked at.
    wheel().FortunaAction();
    Seconds(2.1);
    EXPECT_FALSE(Shown("Canvas/Menu/FortuneButton/Ready"));
    Run(std::string("clock = ") + c.readyAt);
    Seconds(2.1);
    EXPECT_TRUE(Shown("Canvas/Menu/FortuneButton/Ready")) << "not longer than a day from the clock set back";
}

INSTANTIATE_TEST_SUITE_P(
    Spins, ClockSetBack,
    ::testing::Values(
        ClockBack{"aSecond", "2026-05-07T08:59:59", false, "2026-05-08T08:59:59", "2026-05-08T09:00:00"},
        ClockBack{"aSecondThenARestart", "2026-05-07T08:59:59", true, "2026-05-08T08:59:59", "2026-05-08T09:00:00"},
        // A summer-time or time-zone step back: the hour comes again, the cooldown stays one day.
        ClockBack{"anHourThenARestart", "2026-05-07T08:00:05", true, "2026-05-08T08:00:05", "2026-05-08T08:00:06"},
        ClockBack{"aWeek", "2026-04-30T12:00:00", false, "2026-05-01T12:00:00", "2026-05-01T12:00:01"}),
    [](const auto& param) { return std::string(param.param.name); });

// The release covers 5 pixels, 20 layout units, in 1/60 second: 1200 units per second, a speed of
// 12 and below the 30 that a real spin needs. The wheel still turns, but neither a prize nor a
// cooldown may come of it.
TEST_F(WheelScenario, ASlowReleaseCoastsAndNeverAwards) {
    BootAt("2026-05-07T09:00:00");
    OpenWheel();
    const float before = Object("Wheel/FortunaScreen/Fortuna").transform().rotation();
    Flick(5);  // 20 layout units in 1/60 s: 12 hundred per second
    EXPECT_NEAR(wheel().fakeSpeed, 12, 0.01);
    EXPECT_TRUE(wheel().isRotatedFortunaAction);
    Frames(10);
    EXPECT_NE(Object("Wheel/FortunaScreen/Fortuna").transform().rotation(), before) << "the holder coasts";
    // Time for the coast to run out, so that a late award would show up in the checks below.
    Seconds(4);
    EXPECT_FALSE(wheel().isRotated);
    EXPECT_EQ(prefs().GetInt("winIndex"), -1);
    // Find tells a missing key from an empty one. That matters because a missing openTime is what
    // lets the first spin go without a cooldown.
    EXPECT_FALSE(prefs().Find("openTime").has_value()) << "a coast is no spin";
}

struct ReleaseOnScreen {
    const char* name;
    int width, height;  // the screen, pixels
    float pixels;       // moved in the release frame, 1/64 s after the last held frame
    bool spins;
};

class ReleaseOnTheWheel : public RewardScenario, public ::testing::WithParamInterface<ReleaseOnScreen> {};

// The speed is measured in layout units, so the same flick of the drawn wheel counts the same on
// each screen. At exactly 30 the wheel coasts, hence the cases in pairs on and just above the
// limit.
TEST_P(ReleaseOnTheWheel, ExactlyThreeThousandLayoutUnitsPerSecondCoastsOnEveryScreen) {
    const ReleaseOnScreen& c = GetParam();
    // Frames of 1/64 s keep the clock exact, so 46.875 layout units in one frame is exactly 30.
    Boot("SampleScene", [&c](Options& options, Folders&) {
        options.dt = 1.0 / 64;
        options.screenWidth = c.width;
        options.screenHeight = c.height;
    });
    // BootAt cannot pass screen options, so its steps are repeated here. Nine frames of 1/64
    // second are 0.14 seconds, still past the first shuffle at 0.1.
    Run("clock = 2026-05-07T09:00:00");
    Frames(9);
    OpenWheel();
    // The wheel's canvas keeps at least 1080x1920 layout units: pixels per unit is the smaller ratio.
    const float scale = std::min(static_cast<float>(c.width) / 1080, static_cast<float>(c.height) / 1920);
    const float x = static_cast<float>(c.width) / 2 + 120 * scale;
    const float y = static_cast<float>(c.height) / 2 + 90 * scale;  // on the grab area, right of the centre
    auto at = [](float px, float py) { return std::to_string(px) + " " + std::to_string(py); };
    // The release moves only sideways, so the distance in the last frame is exactly c.pixels. The
    // earlier upward drag lies in another frame and must not add to the speed.
    Run("down " + at(x, y) + "\nframes 1\nmove " + at(x, y + 40 * scale) + "\nframes 1\nup " +
        at(x - c.pixels, y + 40 * scale) + "\nframes 1\n");
    // Shows that the speed was taken over the one release frame and not over the whole drag.
    EXPECT_FLOAT_EQ(wheel().differentTime, 1.0f / 64);
    EXPECT_NEAR(wheel().fakeSpeed, c.pixels / scale * 64 / 100, 1e-3);
    EXPECT_EQ(!wheel().isRotatedFortunaAction, c.spins) << wheel().fakeSpeed;
}

INSTANTIATE_TEST_SUITE_P(Threshold, ReleaseOnTheWheel,
                         ::testing::Values(
                             // The phone the layout is made for: unchanged, 3000 pixels per second.
                             ReleaseOnScreen{"phoneExactlyThirty", 1080, 1920, 46.875f, false},
                             ReleaseOnScreen{"phoneJustOver", 1080, 1920, 47, true},
                             ReleaseOnScreen{"tallPhoneExactlyThirty", 1080, 2340, 46.875f, false},
                             ReleaseOnScreen{"tallPhoneJustOver", 1080, 2340, 47, true},
                             // A quarter-size window takes a quarter of the pixels, for the same flick of the drawn wheel.
                             ReleaseOnScreen{"quarterWindowExactlyThirty", 270, 480, 11.71875f, false},
                             ReleaseOnScreen{"quarterWindowJustOver", 270, 480, 11.75f, true},
                             ReleaseOnScreen{"quarterWindowPhonesPixelsSpin", 270, 480, 40, true},
                             ReleaseOnScreen{"landscapeWindowExactlyThirty", 1280, 720, 17.578125f, false},
                             ReleaseOnScreen{"landscapeWindowJustOver", 1280, 720, 17.625f, true},
                             ReleaseOnScreen{"halfWindowBelow", 540, 960, 23, false},
                             ReleaseOnScreen{"halfWindowOver", 540, 960, 24, true},
                             // A tablet's wheel is drawn larger: it takes more pixels than the phone.
                             ReleaseOnScreen{"tabletPhonesPixelsCoast", 1536, 2048, 47, false},
                             ReleaseOnScreen{"tabletOver", 1536, 2048, 50.2f, true}),
                         [](const auto& param) { return std::string(param.param.name); });

struct SpeedCase {
    float pixels, seconds, scale;
    float speed;  // hundreds of layout units per second
};

// ReleaseSpeed, IsRealSpin, GetRotateDirection and HintText are called without an object, so their
// tables need no game or scene.
class FlickSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(FlickSpeed, IsMeasuredInTheCanvasUnits) {
    const SpeedCase& c = GetParam();
    EXPECT_FLOAT_EQ(Fortuna::ReleaseSpeed(c.pixels, c.seconds, c.scale), c.speed);
}

// The speed is pixels / scale / seconds / 100. 50 pixels in 1/60 second give 30 at scale 1, and
// 120 at scale 0.25, where the same pixels are 200 units. A scale of 0 gives the result of scale 1
// instead of a division by zero.
INSTANTIATE_TEST_SUITE_P(Screens, FlickSpeed,
                         ::testing::Values(SpeedCase{50, 1.0f / 60, 1, 30}, SpeedCase{50, 1.0f / 60, 0.25f, 120},
                                           SpeedCase{12.5f, 1.0f / 60, 0.25f, 30}, SpeedCase{75, 1.0f / 60, 1.5f, 30},
                                           SpeedCase{50, 1.0f / 60, 0, 30}));

struct ReleaseCase {
    float speed;
    bool spins;
};

class ReleaseSpeed : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(ReleaseSpeed, OnlyAFlickFasterThan30SpinsForReal) {
    EXPECT_EQ(Fortuna::IsRealSpin(GetParam().speed), GetParam().spins) << GetParam().speed;
}

// The limit is exclusive: exactly 30 coasts, and 30.01 is the first value here that spins.
INSTANTIATE_TEST_SUITE_P(Threshold, ReleaseSpeed,
                         ::testing::Values(ReleaseCase{0, false}, ReleaseCase{29.99f, false}, ReleaseCase{30, false},
                                           ReleaseCase{30.01f, true}, ReleaseCase{48, true}));

struct DirectionCase {
    float from, to;
    bool towardsLarger;
};

class RotateDirection : public ::testing::TestWithParam<DirectionCase> {};

// True means that the short way from the first angle to the second goes towards larger angles,
// across 360 if need be: 350 to 10 is a step of 20 upwards. No movement and an exact half turn
// both count as true.
TEST_P(RotateDirection, TakesTheShorterWayRoundAndTiesCountAsTowardsLargerAngles) {
    const DirectionCase& c = GetParam();
    EXPECT_EQ(Fortuna::GetRotateDirection(Quat::FromDegrees(c.from), Quat::FromDegrees(c.to)), c.towardsLarger)
        << c.from << " to " << c.to;
}

// The pair from 90 brackets the half turn: 269 is 179 degrees ahead and so true, while 271 is 181
// ahead, shorter by 179 the other way, and so false.
INSTANTIATE_TEST_SUITE_P(Steps, RotateDirection,
                         ::testing::Values(DirectionCase{0, 0, true}, DirectionCase{40, 40, true},
                                           DirectionCase{0, 180, true}, DirectionCase{180, 0, true},
                                           DirectionCase{10, 20, true}, DirectionCase{20, 10, false},
                                           DirectionCase{350, 10, true}, DirectionCase{10, 350, false},
                                           DirectionCase{90, 271, false}, DirectionCase{90, 269, true}));

TEST_F(WheelScenario, ClosingReshufflesAndKeepsOneOfEveryIconInEverySector) {
    BootAt("2026-05-07T09:00:00");
    // Several rounds are needed to catch what builds up over time, such as icons left behind in a
    // sector or a list that grows with each shuffle.
    for (int round = 0; round < 4; ++round) {
        OpenWheel();
        wheel().FortunaAction();
        // The shuffle follows the closing with a delay, so the sectors are looked at only after
        // this wait.
        Seconds(0.2);
        std::set<std::string> names;
        for (int i = 0; i < 6; ++i) {
            // This must stop the test, because the lines below take child 0 without asking whether
            // there is one.
            ASSERT_EQ(sector(i).childCount(), 1u) << "sector " << i;
            names.insert(sector(i).child(0)->name());
            EXPECT_EQ(sector(i).child(0)->transform().localPosition(), (Vec3{0, 0, 0}));
        }
        // Six sectors with one icon each and a set equal to all the names leave no room for a
        // duplicate: a repeated icon would make the set smaller.
        EXPECT_EQ(names, (std::set<std::string>(arrow().names.begin(), arrow().names.end())));
        // The old copies must leave the list when new ones come in; otherwise it would hold 12
        // after the next round.
        EXPECT_EQ(wheel().prefabsList.size(), 6u);
        EXPECT_FLOAT_EQ(Object("Wheel/FortunaScreen/Fortuna").transform().rotation(), 0);
    }
}

// FortunaAction both opens and closes the screen, and the scale tells which state it is in: 1
// open, 0 closed. During a spin the call has no effect, so the same call is repeated once the
// wheel has stopped.
TEST_F(WheelScenario, TheScreenCannotBeClosedWhileItSpins) {
    BootAt("2026-05-07T09:00:00");
    OpenWheel();
    Flick();
    wheel().FortunaAction();
    EXPECT_EQ(Object("Wheel/FortunaScreen").transform().localScale(), (Vec3{1, 1, 1}));
    for (int i = 0; i < 600 && !wheel().isRotatedFortunaAction; ++i) Frames(1);
    wheel().FortunaAction();
    EXPECT_EQ(Object("Wheel/FortunaScreen").transform().localScale(), (Vec3{0, 0, 0}));
}

// The closed screen is only scaled to zero and its objects still exist, so a drag at the wheel's
// place must not reach it. The press on the start button then shows that nothing invisible lies in
// front of the menu.
TEST_F(WheelScenario, AClosedWheelTakesNoDragAndBlocksNoButton) {
    BootAt("2026-05-07T09:00:00");
    Flick();
    EXPECT_TRUE(wheel().isRotatedFortunaAction);
    EXPECT_FALSE(wheel().isDown);
    Run("press Canvas/Menu/StartButton\nframes 2\nexpect GameManager GameManager.gameStatus == 1\n");
}

struct HintCase {
    std::optional<std::int64_t> remaining;  // seconds of cooldown left; none: never spun
    const char* text;
};

class WheelHint : public ::testing::TestWithParam<HintCase> {};

// No stored time and a negative rest both mean that a spin is due. Zero still counts as cooldown,
// so the invitation first appears a second after the end.
TEST_P(WheelHint, SaysHowToSpinOrWhenTheNextSpinIsDue) {
    EXPECT_EQ(Fortuna::HintText(GetParam().remaining), GetParam().text);
}

// 45310 seconds are 12 * 3600 + 35 * 60 + 10. Hours are not wrapped at a day, so a full cooldown
// reads 24:00:00 and not 0:00:00.
INSTANTIATE_TEST_SUITE_P(Cooldowns, WheelHint,
                         ::testing::Values(HintCase{std::nullopt, "Flick the wheel hard to spin it!"},
                                           HintCase{-1, "Flick the wheel hard to spin it!"},
                                           HintCase{0, "Next spin in 0:00:00"}, HintCase{59, "Next spin in 0:00:59"},
                                           HintCase{45310, "Next spin in 12:35:10"},
                                           HintCase{86400, "Next spin in 24:00:00"}));

TEST_F(WheelScenario, TheScreenSaysWhenTheNextSpinIsDueBeforeAnyFlick) {
    BootAt("2026-05-07T09:00:00");
    prefs().SetString("openTime", "7/21/35/10");
    OpenWheel();
    EXPECT_EQ(Text("Wheel/FortunaScreen/Hint"), "Next spin in 12:35:10");
    Seconds(1);
    EXPECT_EQ(Text("Wheel/FortunaScreen/Hint"), "Next spin in 12:35:09") << "it counts down";
    // One second past the stored end of 21:35:10, because at the end itself the hint would still
    // read 0:00:00.
    Run("clock = 2026-05-07T21:35:11");
    Frames(1);
    EXPECT_EQ(Text("Wheel/FortunaScreen/Hint"), "Flick the wheel hard to spin it!") << "a spin is due again";
    Flick();
    EXPECT_FALSE(wheel().isRotatedFortunaAction) << "and it spins";
    for (int i = 0; i < 600 && !wheel().isRotatedFortunaAction; ++i) Frames(1);
    Frames(1);
    // The spin's length is not fixed, so the last digit is left open: any value from 23:59:50 to
    // 23:59:59 passes, which allows for up to ten seconds since the flick.
    EXPECT_EQ(Text("Wheel/FortunaScreen/Hint").rfind("Next spin in 23:59:5", 0), 0u) << Text("Wheel/FortunaScreen/Hint");
}

// Nothing is stored in openTime, so the flick spins. The panel has to go at the start of the spin
// and not at the award, and return once the pointer has chosen.
TEST_F(WheelScenario, TheLastPrizesPanelHidesWhileANewSpinRuns) {
    BootAt("2026-05-07T09:00:00");
    HoldPrize(keys::kPrizeNewParticles);
    OpenWheel();
    ASSERT_TRUE(Shown("Wheel/FortunaScreen/WinPanel"));
    Flick();
    // Stops the test if the wheel did not spin, since the panel would then rightly still be there.
    ASSERT_FALSE(wheel().isRotatedFortunaAction);
    EXPECT_FALSE(Shown("Wheel/FortunaScreen/WinPanel")) << "the old prize does not stand under a new spin";
    for (int i = 0; i < 600 && !wheel().isRotatedFortunaAction; ++i) Frames(1);
    Frames(3);
    EXPECT_TRUE(Shown("Wheel/FortunaScreen/WinPanel")) << "the new prize's panel";
}

TEST_F(WheelScenario, ARefusedFlickKeepsTheRunningPrizesPanel) {
    BootAt("2026-05-07T09:00:00");
    HoldPrize(keys::kPrizeNewParticles);
    // The cooldown has 22 hours left, so the flick is refused. The panel may be hidden only by a
    // spin that really starts, as nothing would bring it back after a refusal.
    prefs().SetString("openTime", "8/7/0/0");
    OpenWheel();
    Flick();
    EXPECT_TRUE(Shown("Wheel/FortunaScreen/Toast"));
    EXPECT_TRUE(Shown("Wheel/FortunaScreen/WinPanel"));
}

// The prize is stored when the pointer awards it, before the show, so closing the screen early may
// cut short the show but not cost the prize.
TEST_F(WheelScenario, TheCloseButtonClosesTheScreenDuringTheYouWinShow) {
    BootAt("2026-05-07T09:00:00");
    WinPrize(keys::kPrizeDoubleScore);
    ASSERT_TRUE(Shown("Wheel/FortunaScreen/YouWin"));
    Run("press Wheel/FortunaScreen/Close\nframes 2\n");
    EXPECT_EQ(Object("Wheel/FortunaScreen").transform().localScale(), (Vec3{0, 0, 0})) << "a tap on the close button";
    // Long enough for the show to finish behind the closed screen, so its end is covered too.
    Seconds(4);
    EXPECT_EQ(prefs().GetInt("winIndex"), keys::kPrizeDoubleScore) << "the prize is kept";
    EXPECT_FALSE(Shown("Wheel/FortunaScreen/YouWin"));
}

TEST_F(WheelScenario, EveryIconOnTheWheelHasItsPrizesNameInTheLegend) {
    BootAt("2026-05-07T09:00:00");
    OpenWheel();
    for (int i = 0; i < 6; ++i) {
        const std::string entry = "Wheel/FortunaScreen/Legend/Prize" + std::to_string(i);
        std::string name = arrow().names[static_cast<std::size_t>(i)];
        // The arrow's names are those of the copies on the wheel and carry this suffix, while the
        // legend shows the bare name. If a name lacked the suffix, find would return npos and
        // erase would throw.
        name.erase(name.find("(Clone)"));
        EXPECT_EQ(Text(entry + "/Name"), name);
        // The legend's icon is the picture the wheel's copy of that prize shows.
        const GameObject& copy = *wheel().prefabsList[static_cast<std::size_t>(i)];
        EXPECT_EQ(Object(entry + "/Icon").GetComponent<Image>()->sprite, copy.GetComponent<Image>()->sprite) << name;
    }
}

}  // namespace
}  // namespace qb::test
