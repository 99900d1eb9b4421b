// The pointer's award, the "you win" show, the prize panel and its expiry, and what each prize does.
#include "tests/rewards/RewardScenario.h"

#include <cmath>
#include <set>

#include "platform/anim/ParticleSystem.h"
#include "platform/ui/Image.h"

namespace qb::test {
namespace {

using PrizeScenario = RewardScenario;

// An award needs both an overlap and a finished spin, signalled by isRotated. The arrow clears
// that flag as it awards, so the second sector under the pointer finds it already false and cannot
// overwrite the first prize.
TEST_F(PrizeScenario, ASpinThatEndsOnTwoSectorsAwardsOnlyTheFirstOverlap) {
    BootAt("2026-05-07T09:00:00");
    OpenWheel();
    // At no rotation the pointer stands on the border of sectors 5 and 0 and overlaps both.
    Object("Wheel/FortunaScreen/Fortuna/WheelRotating").transform().SetLocalRotation(0);
    // These frames have the overlap but no finished spin, which separates the two conditions
    // before the flag is set.
    Frames(2);
    EXPECT_EQ(prefs().GetInt("winIndex"), -1) << "no award without a finished spin";
    wheel().isRotated = true;
    Frames(3);
    EXPECT_FALSE(wheel().isRotated);
    const int won = prefs().GetInt("winIndex");
    // The icons are shuffled and either sector may be reported first, so the test accepts the name
    // from both instead of a fixed prize.
    std::set<std::string> candidates{sector(5).child(0)->name(), sector(0).child(0)->name()};
    // This must stop the test: won indexes the names below, and -1 cast to an unsigned size would
    // reach far outside them.
    ASSERT_GE(won, 0);
    EXPECT_TRUE(candidates.count(arrow().names[static_cast<std::size_t>(won)])) << won;
    const std::string end = prefs().GetString("winTime");
    // Three hours after the win at 09:00:00, with the fraction of a second from the frames already
    // run dropped.
    EXPECT_EQ(end, "7/12/0/0");
    // Whatever overlaps later in the same rest changes nothing.
    for (int i = 0; i < 6; ++i) arrow().Award(sector(i));
    Frames(3);
    EXPECT_EQ(prefs().GetInt("winIndex"), won);
    EXPECT_EQ(prefs().GetString("winTime"), end);
}

// The checks sample the show at three moments: about 1.2 seconds in, the gift is in the middle at
// 1.5 times its size; some 2.1 seconds later it is back at its sector; and 0.3 seconds after that
// the show is hidden while the prize panel stays.
TEST_F(PrizeScenario, AWinFliesTheIconToTheMiddleAndBackThenTheShowEnds) {
    BootAt("2026-05-07T09:00:00");
    WinPrize(keys::kPrizeExtraLife);
    EXPECT_TRUE(Shown("Wheel/FortunaScreen/YouWin"));
    EXPECT_TRUE(Shown("Wheel/FortunaScreen/YouWin/Gift"));
    EXPECT_EQ(Object("Wheel/FortunaScreen/YouWin/Gift/Icon").GetComponent<Image>()->sprite, "Images/Fortuna/Prize5");
    EXPECT_EQ(Text("Wheel/FortunaScreen/WinPanel/Name"), "• +1 Extra Life In Each Game •");
    EXPECT_EQ(Text("Wheel/FortunaScreen/WinPanel/LeftTime"), "<b>02:59:59</b>")
        << "the win's fraction of a second is dropped";
    Seconds(1.2);
    const Vec3 middle = Object("Wheel/FortunaScreen/YouWin/Gift").transform().position();
    EXPECT_NEAR(middle.x, 0, 0.05);
    EXPECT_NEAR(middle.y, 0, 0.05);
    EXPECT_NEAR(Object("Wheel/FortunaScreen/YouWin/Gift").transform().localScale().x, 1.5, 0.05);
    // isRotatedFortunaAction is true while the wheel is free and false during a real spin, so
    // staying true here means that the flick started nothing.
    Flick();
    EXPECT_TRUE(wheel().isRotatedFortunaAction) << "drags are ignored during the show";
    Seconds(2.1);
    const Vec3 back = Object("Wheel/FortunaScreen/YouWin/Gift").transform().position();
    // The home position is looked up through SectorOf because the shuffle decides which sector
    // holds this prize's icon.
    const Vec3 home = sector(SectorOf(keys::kPrizeExtraLife)).transform().position();
    EXPECT_NEAR(back.x, home.x, 0.1);
    EXPECT_NEAR(back.y, home.y, 0.1);
    Seconds(0.3);
    EXPECT_FALSE(Shown("Wheel/FortunaScreen/YouWin"));
    EXPECT_TRUE(Shown("Wheel/FortunaScreen/WinPanel"));
}

// The badge depends on two things, a running prize and being on the home screen. The test changes
// them one at a time, so that each disappearance has a single cause.
TEST_F(PrizeScenario, TheHomeScreenShowsTheRunningPrizeWithItsTimeLeft) {
    BootAt("2026-05-07T09:00:00");
    EXPECT_FALSE(Shown("Canvas/Menu/PrizeBadge")) << "no prize";
    WinPrize(keys::kPrizeNewFood);
    wheel().FortunaAction();  // back home; the show goes on behind
    Frames(2);
    ASSERT_TRUE(Shown("Canvas/Menu/PrizeBadge"));
    EXPECT_EQ(Object("Canvas/Menu/PrizeBadge/Icon").GetComponent<Image>()->sprite, "Images/Fortuna/Prize2");
    EXPECT_EQ(Text("Canvas/Menu/PrizeBadge/LeftTime"), "<b>02:59:59</b>");
    // The prize ends at 12:00:00, so 1:44:30 remains at this moment. The frame that follows uses
    // up a fraction of a second and the display rounds down, giving 01:44:29.
    Run("clock = 2026-05-07T10:15:30");
    Frames(1);
    EXPECT_EQ(Text("Canvas/Menu/PrizeBadge/LeftTime"), "<b>01:44:29</b>") << "it counts down at home";
    ReloadScene();  // a restart brings it back from the store
    Frames(2);
    EXPECT_TRUE(Shown("Canvas/Menu/PrizeBadge"));
    EXPECT_EQ(Object("Canvas/Menu/PrizeBadge/Icon").GetComponent<Image>()->sprite, "Images/Fortuna/Prize2");
    manager().PressStart();
    Frames(2);
    EXPECT_FALSE(Shown("Canvas/Menu/PrizeBadge")) << "not over a run";
    // Going home first matters: during a run the badge is hidden anyway, and its absence at noon
    // would say nothing about the expiry.
    manager().Refresh();
    Run("clock = 2026-05-07T12:00:00");
    Frames(2);
    EXPECT_FALSE(Shown("Canvas/Menu/PrizeBadge")) << "gone with the prize";
}

// The held prize would end at 10:00, while the win at 09:30 sets the end to 12:30. Checking at
// 10:30, after the old end, shows that nothing of the first prize's time is left to clear the
// second.
TEST_F(PrizeScenario, ANewWinReplacesARunningPrizeAndRestartsTheThreeHours) {
    BootAt("2026-05-07T09:00:00");
    HoldPrize(keys::kPrizeNewParticles);  // until 10:00
    Run("clock = 2026-05-07T09:30:00");
    WinPrize(keys::kPrizeDoubleScore);
    EXPECT_EQ(prefs().GetInt("winIndex"), keys::kPrizeDoubleScore);
    EXPECT_EQ(prefs().GetString("winTime"), "7/12/30/0");
    Run("clock = 2026-05-07T10:30:00");
    Frames(2);
    EXPECT_EQ(prefs().GetInt("winIndex"), keys::kPrizeDoubleScore);
    // Two hours remain from 10:30 to 12:30; the tolerance of one second covers the frames run
    // since the clock was set.
    EXPECT_NEAR(arrow().leftTime, 2 * 3600, 1);
}

TEST_F(PrizeScenario, APrizeExpiresExactlyAtItsEnd) {
    BootAt("2026-05-07T09:00:00");
    WinPrize(keys::kPrizeBot);
    EXPECT_EQ(prefs().GetString("winTime"), "7/12/0/0");
    Run("clock = 2026-05-07T11:59:59");
    Frames(1);
    EXPECT_EQ(prefs().GetInt("winIndex"), keys::kPrizeBot);
    // Less than a second remains after this frame, so the panel already rounds down to zero while
    // the prize is still held. A zero on the panel is therefore not the sign of expiry; winIndex
    // is.
    EXPECT_EQ(Text("Wheel/FortunaScreen/WinPanel/LeftTime"), "<b>00:00:00</b>");
    Run("clock = 2026-05-07T12:00:00");
    Frames(1);
    // -1 stands for no prize, since prize numbers are indexes into the arrow's names and start at
    // 0.
    EXPECT_EQ(prefs().GetInt("winIndex"), -1);
    EXPECT_EQ(prefs().GetString("winTime"), "");
    EXPECT_FALSE(Shown("Wheel/FortunaScreen/WinPanel"));
}

// The end, 1 June 01:30, is stored without its month. Read in the current month it would be 1 May,
// long past, and the prize would be cleared on the next frame; the test covers this both while
// running and after a restart.
TEST_F(PrizeScenario, APrizeWonLateOnTheLastDayOfAMonthRunsItsThreeHours) {
    BootAt("2026-05-31T22:30:00");
    WinPrize(keys::kPrizeNewBackground);
    EXPECT_EQ(prefs().GetString("winTime"), "1/1/30/0");
    Seconds(1);
    EXPECT_EQ(prefs().GetInt("winIndex"), keys::kPrizeNewBackground) << "not read back as 1 May";
    ReloadScene();  // a restart reads the end back from the store
    Frames(2);
    EXPECT_EQ(prefs().GetInt("winIndex"), keys::kPrizeNewBackground);
    // Just over a second has gone by since the win, so almost the full three hours must remain;
    // 2.9 hours leaves a margin of six minutes.
    EXPECT_GT(arrow().leftTime, 2.9 * 3600);
    // Two seconds before the end leaves room for the two frames, which together take far less than
    // a second.
    Run("clock = 2026-06-01T01:29:58");
    Frames(2);
    EXPECT_EQ(prefs().GetInt("winIndex"), keys::kPrizeNewBackground);
    Run("clock = 2026-06-01T01:30:00");
    Frames(1);
    EXPECT_EQ(prefs().GetInt("winIndex"), -1);
}

// winDateTime carries the year and month that winTime lacks, so it names one moment without a
// search through months. Code that sets or clears one key has to do the same with the other.
TEST_F(PrizeScenario, ThePrizeEndIsAlsoStoredInFull) {
    BootAt("2026-05-07T09:00:00");
    WinPrize(keys::kPrizeBot);
    EXPECT_EQ(prefs().GetString("winTime"), "7/12/0/0");
    EXPECT_EQ(prefs().GetString("winDateTime"), "2026-05-07T12:00:00");
    Run("clock = 2026-05-07T12:00:00");
    Frames(1);
    EXPECT_EQ(prefs().GetString("winTime"), "");
    EXPECT_EQ(prefs().GetString("winDateTime"), "") << "cleared together";
}

struct PrizeClockBack {
    const char* name;
    const char* backTo;  // the clock is set back to this after a win at 09:00:00 on 7 May (ends 12:00)
    bool restart;        // the game starts again
    const char* stored;  // "winDateTime" after that
    const char* endsAt;  // the prize has run out then, and not a second before
};

// RewardScenario is a plain fixture, so the parameter comes in through WithParamInterface; this
// way each case gets both the real scene and GetParam.
class PrizeClockSetBack : public RewardScenario, public ::testing::WithParamInterface<PrizeClockBack> {};

// After the clock goes back, the end becomes the earlier of the old end and the new time plus
// three hours. From 08:59:55 that is 11:59:55, five seconds before the first end; from 09:00:00 it
// stays at 12:00:00.
TEST_P(PrizeClockSetBack, KeepsThePrizeForNoMoreThanItsThreeHours) {
    const PrizeClockBack& c = GetParam();
    BootAt("2026-05-07T09:00:00");
    WinPrize(keys::kPrizeNewFood);
    Run(std::string("clock = ") + c.backTo);
    // A restart makes the end come from the stored text; without it, the running game has to
    // notice the step back by itself.
    if (c.restart) ReloadScene();
    Frames(2);
    EXPECT_EQ(prefs().GetInt("winIndex"), keys::kPrizeNewFood) << "still running";
    EXPECT_TRUE(Shown("Wheel/FortunaScreen/WinPanel"));
    EXPECT_LE(arrow().leftTime, 3 * 3600);
    EXPECT_EQ(prefs().GetString("winDateTime"), c.stored);
    // The last second is derived from endsAt, and the single frame after setting it is shorter
    // than a second, so the prize must still be there. The two checks together pin the end to the
    // second.
    const std::int64_t end = Clock::ToSeconds(*Clock::Parse(c.endsAt));
    Run("clock = " + Clock::Format(Clock::FromSeconds(end - 1)));
    Frames(1);
    EXPECT_EQ(prefs().GetInt("winIndex"), keys::kPrizeNewFood);
    Run(std::string("clock = ") + c.endsAt);
    Frames(1);
    EXPECT_EQ(prefs().GetInt("winIndex"), -1);
}

// The day-back case ends at 12:30 on 6 May, three hours after the new time. Keeping the old end
// would have left the prize running for 26 and a half hours.
INSTANTIATE_TEST_SUITE_P(Wins, PrizeClockSetBack,
                         ::testing::Values(
                             // Not beyond the win: the end stays where it was.
                             PrizeClockBack{"aFewSecondsThenARestart", "2026-05-07T09:00:00", true,
                                            "2026-05-07T12:00:00", "2026-05-07T12:00:00"},
                             PrizeClockBack{"beforeTheWinThenARestart", "2026-05-07T08:59:55", true,
                                            "2026-05-07T11:59:55", "2026-05-07T11:59:55"},
                             PrizeClockBack{"aDayWhileRunning", "2026-05-06T09:30:00", false, "2026-05-06T12:30:00",
                                            "2026-05-06T12:30:00"}),
                         [](const auto& param) { return std::string(param.param.name); });

struct StoredPrize {
    const char* name;
    const char* now;
    const char* winTime;
    bool running;
};

// These cases plant the stored values directly instead of winning, which allows ends that a win in
// the same test could not produce, such as one from another month or a malformed text.
class StoredPrizeEnd : public RewardScenario, public ::testing::WithParamInterface<StoredPrize> {};

TEST_P(StoredPrizeEnd, IsReadBackAtStartNearTheCurrentTime) {
    const StoredPrize& c = GetParam();
    BootAt(c.now);
    // The values are written after the first start, so it takes the reload below for the game to
    // read them as a stored prize. Only the short text is planted here, not winDateTime.
    prefs().SetInt("winIndex", keys::kPrizeNewFood);
    prefs().SetString("winTime", c.winTime);
    ReloadScene();
    Frames(2);
    // An end that is past, empty or unreadable has the same result: the prize number is reset to
    // -1 as well as the panel hidden.
    EXPECT_EQ(prefs().GetInt("winIndex"), c.running ? keys::kPrizeNewFood : -1);
    EXPECT_EQ(Shown("Wheel/FortunaScreen/WinPanel"), c.running);
}

// 7/8/59/59 is one second before now and so over. 10/13/0 would be an hour ahead if its three
// numbers were accepted, which makes it a real test that a malformed text ends the prize.
INSTANTIATE_TEST_SUITE_P(Restarts, StoredPrizeEnd,
                         ::testing::Values(StoredPrize{"stillRunning", "2026-05-07T09:00:00", "7/11/0/0", true},
                                           StoredPrize{"over", "2026-05-07T09:00:00", "7/8/59/59", false},
                                           // Won in May and never cleared: over, not running again until 20 June.
                                           StoredPrize{"fromAnEarlierMonth", "2026-06-10T12:00:00", "20/14/0/0", false},
                                           StoredPrize{"dayTheMonthLacks", "2026-06-10T12:00:00", "31/14/0/0", false},
                                           StoredPrize{"empty", "2026-06-10T12:00:00", "", false},
                                           StoredPrize{"notFourIntegers", "2026-06-10T12:00:00", "10/13/0", false}),
                         [](const auto& param) { return std::string(param.param.name); });

// The absence of a prize has to be stored as -1 from the start, because 0 is itself a valid index
// into the prize names.
TEST_F(PrizeScenario, AFreshInstallationHasNoPrizeFromItsFirstFrame) {
    BootAt("2026-05-07T09:00:00");
    EXPECT_EQ(prefs().GetInt("winIndex"), -1);
    EXPECT_EQ(prefs().GetString("winTime"), "");
    EXPECT_FALSE(Shown("Wheel/FortunaScreen/WinPanel"));
}

TEST_F(PrizeScenario, NewBackgroundChangesThePlayBackgroundAtTheWinAndAtEveryReturnHome) {
    BootAt("2026-05-07T09:00:00");
    WinPrize(keys::kPrizeNewBackground);
    const std::string atWin = Object("Back/Background").GetComponent<Image>()->sprite;
    // The pick is random, so the test accepts any of the three pictures.
    EXPECT_TRUE(atWin == "Images/Background/1" || atWin == "Images/Background/2" || atWin == "Images/Background/3")
        << atWin;
    std::set<std::string> seen;
    for (int i = 0; i < 12; ++i) {
        manager().Refresh();
        Frames(1);
        seen.insert(Object("Back/Background").GetComponent<Image>()->sprite);
    }
    // More than one picture is enough to show that returning home draws again; requiring all three
    // would make the test depend on the luck of twelve draws.
    EXPECT_GT(seen.size(), 1u);
    // rfind with position 0 matches only at the start of the string, so this checks the prefix.
    for (const std::string& s : seen) EXPECT_EQ(s.rfind("Images/Background/", 0), 0u) << s;
}

TEST_F(PrizeScenario, NewTypeFoodTurnsTheFoodKindToTheFourthAtTheWinAndCyclesThroughSix) {
    BootAt("2026-05-07T09:00:00");
    // The kind is set to 0 first, so that the 3 found after the win can only come from it.
    generator().random = 0;
    WinPrize(keys::kPrizeNewFood);
    // Kinds count from 0: 3 is the fourth, and the 5 looked for below is the sixth.
    EXPECT_EQ(generator().random, 3);
    wheel().FortunaAction();
    // The wait outlasts the show before the run starts.
    Seconds(4);
    StartUntouchableRun();
    std::set<int> kinds;
    // 40 seconds at 60 frames per second. The kind is sampled on each frame, so one that is active
    // only briefly is still caught.
    for (int i = 0; i < 40 * 60; ++i) {
        Frames(1);
        kinds.insert(generator().random);
    }
    EXPECT_TRUE(kinds.count(5)) << "the six kinds come round while the prize runs";
}

// HoldPrize gives the prize without a spin or a show, and its hour is far longer than the two
// minutes of play below.
TEST_F(PrizeScenario, NewFallParticlesDrawTheirTextureFromThreePictures) {
    BootAt("2026-05-07T09:00:00");
    HoldPrize(keys::kPrizeNewParticles);
    StartUntouchableRun();
    auto* particles = Object("Field/Particles1").GetComponent<ParticleSystem>();
    std::set<std::string> textures;
    for (int i = 0; i < 120 * 60; ++i) {  // enough food-kind steps for the particles to be drawn anew
        Frames(1);
        // The texture is collected from the first frame of the run, so a default picture left in
        // place before the first new draw would fail the check below.
        textures.insert(particles->material.mainTexture);
    }
    for (const std::string& t : textures) {
        EXPECT_TRUE(t == "Images/Fortuna/Particle1" || t == "Images/Fortuna/Particle2" || t == "Images/Fortuna/Particle3")
            << t;
    }
    EXPECT_GT(textures.size(), 1u);
}

}  // namespace
}  // namespace qb::test
