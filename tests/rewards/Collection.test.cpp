// The collection badge: the count line, the bar, the button's readiness, the badge's two places and
// the choice of the awarded face.
#include "tests/rewards/RewardScenario.h"

#include <algorithm>
#include <limits>

#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace qb::test {
namespace {

// Follows the collected count from the stored preferences through a scene reload into the live
// Probability object, and from there to the badge's line, bar and button. Most scene tests write
// preferences, reload so that the values are read, and step to the bar's next refresh before they
// look. The tests further down press the ready badge and compare what is stored, what is live and
// what the panel and the skins strip show. The bar's height and the choice of a face are also
// checked as plain functions, without a scene.
class CollectionScenario : public RewardScenario {
protected:
    // Runs frames until the bar's next refresh (every 120th frame) has happened.
    void UntilTheBarRefreshes() {
        // Steps off a frame that is already a multiple of 120, where the loop would stop at once.
        // From frame 240 this goes to 241, the loop runs to 360 and the last step ends at 361.
        Frames(1);
        while (engine().time().frameCount % 120 != 0) Frames(1);
        // One frame past the multiple, so the refresh is done whether it falls on the frame with
        // that number or the next.
        Frames(1);
    }
    bool ButtonReady() { return Object("Canvas/Stom").GetComponent<Button>()->interactable; }
    float FillHeight() { return Object("Canvas/Stom/Window/Fill").rectTransform()->size().y; }
};

struct Readiness {
    int count;
    int level;
    bool ready;
    const char* line;
};

class CollectionReadiness : public CollectionScenario, public ::testing::WithParamInterface<Readiness> {};

// The threshold is 250 times the level, so level 3 asks for 750. Reaching it exactly is enough, as
// the pairs 249 and 250 or 999 and 1000 show.
TEST_P(CollectionReadiness, TheButtonComesOnOnceTheCountReachesTheLevelsThreshold) {
    const Readiness& c = GetParam();
    BootAt("2026-05-07T09:00:00");
    prefs().SetInt("sausageCount", c.count);
    prefs().SetInt("levelP", c.level);
    // The stored values are read when the scene loads; without the reload the live object would
    // keep the count and level it booted with.
    ReloadScene();
    UntilTheBarRefreshes();
    EXPECT_EQ(ButtonReady(), c.ready);
    EXPECT_EQ(Text("Canvas/Stom/Count"), c.line);
    if (c.ready) {
        // The animator needs a moment after the button comes on to enter its new state.
        Frames(2);
        EXPECT_TRUE(Object("Canvas/Stom").GetComponent<Animator>()->IsInState("StomGet")) << "the badge wobbles";
    }
}

INSTANTIATE_TEST_SUITE_P(Thresholds, CollectionReadiness,
                         ::testing::Values(Readiness{249, 1, false, "249/250"}, Readiness{250, 1, true, "250/250"},
                                           Readiness{499, 2, false, "499/500"}, Readiness{750, 3, true, "750/750"},
                                           Readiness{999, 4, false, "999/1000"}, Readiness{1000, 4, true, "1000/1000"},
                                           // A level of 0 or less is level 1.
                                           Readiness{250, 0, true, "250/250"}, Readiness{10, -3, false, "10/250"}));

// Starting without a stored level writes the 1 back to the preferences, so the store and the live
// object agree from the first start.
TEST_F(CollectionScenario, AMissingLevelIsStoredAsOne) {
    BootAt("2026-05-07T09:00:00");
    EXPECT_EQ(prefs().GetInt("levelP"), 1);
    EXPECT_EQ(probability().level, 1);
}

struct Fill {
    int count, threshold;
    float height;
};

class BarHeight : public ::testing::TestWithParam<Fill> {};

// Each whole percent adds 2.89 and fractions are dropped: 124 of 250 is 49.6 percent, counted as
// 49, which gives 141.61. The height does not stop at a full bar: 500 of 250 is 200 percent and
// gives 578.
TEST_P(BarHeight, GrowsByWholePercentsOfTheThreshold) {
    EXPECT_FLOAT_EQ(Probability::FillHeight(GetParam().count, GetParam().threshold), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Heights, BarHeight,
                         ::testing::Values(Fill{0, 250, 0}, Fill{125, 250, 144.5f}, Fill{124, 250, 141.61f},
                                           Fill{250, 250, 289}, Fill{500, 250, 578}, Fill{999, 1000, 286.11f}));

TEST_F(CollectionScenario, TheRunInProgressCountsInTheLineButNotTowardsTheButton) {
    BootAt("2026-05-07T09:00:00");
    prefs().SetInt("sausageCount", 240);
    ReloadScene();
    Frames(2);
    StartUntouchableRun();
    // 240 and 20 make 260, over the threshold of 250, so a button that counted the run in progress
    // would come on.
    score().currentScore = 20;
    UntilTheBarRefreshes();
    // The score is read again because the run may add to it during the frames just stepped; the
    // expected line and bar follow the value now on screen.
    const int shown = 240 + score().currentScore;
    ASSERT_GE(shown, 260);
    EXPECT_EQ(Text("Canvas/Stom/Count"), std::to_string(shown) + "/250");
    EXPECT_FLOAT_EQ(FillHeight(), Probability::FillHeight(shown, 250));
    EXPECT_FALSE(ButtonReady());
}

// The game over writes 100 + 30 to the store but leaves the live count at 100 until Refresh reads
// it back. Adding the run to both would risk counting it twice.
TEST_F(CollectionScenario, AGameOverStoresTheLiveCountPlusTheRunAndHomeReadsItBack) {
    BootAt("2026-05-07T09:00:00");
    prefs().SetInt("sausageCount", 100);
    ReloadScene();
    Frames(2);
    manager().PressStart();
    FlyOutOfTheTop();
    score().currentScore = 30;
    manager().GameOver();
    EXPECT_EQ(prefs().GetInt("sausageCount"), 130);
    EXPECT_EQ(probability().sausageCount, 100) << "the live count waits for home";
    manager().Refresh();
    EXPECT_EQ(probability().sausageCount, 130);
}

// The badge and the settings button hang under different parents, so their places are compared in
// world positions. The run place is the button's own position and the home place 1.75 units to its
// left.
TEST_F(CollectionScenario, TheBadgeStandsAtTheSettingsButtonDuringARunAndLeftOfItAtHome) {
    BootAt("2026-05-07T09:00:00");
    const Vec3 settings = Object("Canvas/Menu/BottomPanel/SettingsButton").transform().position();
    const Vec3 home = Object("Canvas/Stom").transform().position();
    EXPECT_NEAR(home.x, settings.x - 1.75, 0.01) << "the scene puts it in its home place";
    EXPECT_NEAR(home.y, settings.y, 0.01);
    manager().PressStart();
    // The badge needs time to reach its new place, so the position is read only after 1.2 s.
    Seconds(1.2);
    const Vec3 run = Object("Canvas/Stom").transform().position();
    EXPECT_NEAR(run.x, settings.x, 0.01);
    EXPECT_NEAR(run.y, settings.y, 0.01);
    // A move aimed at a world position could also shift the badge in depth; its local z has to
    // stay 0.
    EXPECT_FLOAT_EQ(Object("Canvas/Stom").transform().localPosition().z, 0);
    manager().Refresh();
    Seconds(1.2);
    EXPECT_NEAR(Object("Canvas/Stom").transform().position().x, settings.x - 1.75, 0.01);
}

TEST_F(CollectionScenario, ReturningHomeShowsTheBadgeAgain) {
    BootAt("2026-05-07T09:00:00");
    Object("Canvas/Stom").SetActive(false);  // as the result screenshot leaves it
    manager().Refresh();
    EXPECT_TRUE(Shown("Canvas/Stom"));
}

struct FaceCase {
    const char* name;
    std::vector<int> unlocked;  // skin numbers already unlocked, of 24
    // openCount includes the unlock being made: the tenth passes 10, not 9.
    int openCount;
    std::vector<int> allowed;
};

class FaceChoice : public ::testing::TestWithParam<FaceCase> {};

// Fifty draws from a fixed seed, so a failure repeats. Each draw only has to lie in the allowed
// set; nothing is asked about how often a face comes up.
TEST_P(FaceChoice, FollowsTheRegularAndTheTenthUnlockSets) {
    const FaceCase& c = GetParam();
    std::vector<std::int32_t> skins(24, 0);
    for (int u : c.unlocked) skins[static_cast<std::size_t>(u)] = 1;
    Random random(11);
    for (int draw = 0; draw < 50; ++draw) {
        const int face = Probability::ChooseFace(skins, c.openCount, random);
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), face), c.allowed.end()) << face;
    }
}

// Together the two lists hold each of the faces 0 to 23 once. A face moved from one to the other
// has to change here and in the rule that IsRegularFace follows.
const std::vector<int> kRegular{0, 1, 3, 4, 5, 6, 9, 12, 13, 15, 16, 18, 20, 21};
const std::vector<int> kTenth{2, 7, 8, 10, 11, 14, 17, 19, 22, 23};

// Every tenth unlock draws from the tenth set, less what is taken: with 2 and 7 gone, the
// twentieth has eight faces left. When all of that set is taken the draw falls back to the regular
// faces. Once every regular face is taken they are all allowed again, so an unlock can award a
// face already owned.
INSTANTIATE_TEST_SUITE_P(
    Sets, FaceChoice,
    ::testing::Values(FaceCase{"firstUnlock", {}, 1, kRegular}, FaceCase{"tenthUnlock", {}, 10, kTenth},
                      FaceCase{"twentiethUnlock", {2, 7}, 20, {8, 10, 11, 14, 17, 19, 22, 23}},
                      FaceCase{"tenthWithEveryTenthFaceTaken", kTenth, 10, kRegular},
                      FaceCase{"lockedRegularOnly", {0, 1, 3, 4, 5, 6, 9, 12, 13, 15, 16, 18, 20}, 4, {21}},
                      FaceCase{"everyRegularTaken", kRegular, 4, kRegular}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace qb::test

namespace qb::test {
namespace {

class UnlockScenario : public CollectionScenario {
protected:
    // The count has to reach the level's threshold, or the assertion at the end fails. The number
    // of earlier unlocks goes in through opened, so 9 makes the next one the tenth.
    void BootWith(int count, int level, int opened = 0) {
        BootAt("2026-05-07T09:00:00");
        prefs().SetInt("sausageCount", count);
        prefs().SetInt("levelP", level);
        prefs().SetInt("openCount", opened);
        ReloadScene();
        UntilTheBarRefreshes();
        ASSERT_TRUE(ButtonReady());
    }
    void PressBadge() { Run("press Canvas/Stom\nframes 3\n"); }
    // Reads the store rather than the manager's list, so a face that was only unlocked in memory
    // would be missing.
    std::vector<int> Unlocked() {
        std::vector<int> faces;
        for (int i = 0; i < 24; ++i) {
            if (prefs().GetInt("SkinsSimple" + std::to_string(i)) == 1) faces.push_back(i);
        }
        return faces;
    }
};

// 300 less the threshold of 250 leaves 50, and level 2 doubles the next threshold, hence the line
// "50/500". Count, level and number of unlocks are stored on the press itself, before the panel
// closes.
TEST_F(UnlockScenario, SpendsAThresholdRaisesTheLevelAndAwardsARegularFace) {
    BootWith(300, 1);
    PressBadge();
    EXPECT_TRUE(Shown("Canvas/OpenPanel"));
    EXPECT_EQ(probability().sausageCount, 50);
    EXPECT_EQ(prefs().GetInt("sausageCount"), 50) << "the spent count is stored at once";
    EXPECT_EQ(prefs().GetInt("openCount"), 1);
    EXPECT_EQ(prefs().GetInt("levelP"), 2);
    const std::vector<int> unlocked = Unlocked();
    // Fatal, because the checks below use the first entry.
    ASSERT_EQ(unlocked.size(), 1u);
    EXPECT_TRUE(Probability::IsRegularFace(unlocked[0])) << unlocked[0];
    EXPECT_EQ(manager().SkinsSimple[static_cast<std::size_t>(unlocked[0])], 1);
    EXPECT_EQ(Object("Canvas/OpenPanel/Preview").GetComponent<Image>()->sprite,
              "Images/Faces/" + std::to_string(unlocked[0]));
    EXPECT_EQ(Text("Canvas/Stom/Count"), "50/500");

    PressBadge();  // while the panel shows nothing more is unlocked
    EXPECT_EQ(prefs().GetInt("sausageCount"), 50);
    EXPECT_EQ(Unlocked().size(), 1u);

    // Enough for the panel to close by itself but not for the blink that follows, which ends
    // within the next 0.8 s.
    Seconds(2.5);
    EXPECT_FALSE(Shown("Canvas/OpenPanel"));
    const std::string entry = "Canvas/Menu/SkinsStrip/Content/Element (" + std::to_string(unlocked[0]) + ")";
    EXPECT_FALSE(Object(entry).GetComponent<Button>()->interactable) << "the entry blinks";
    Seconds(0.8);
    EXPECT_TRUE(Object(entry).GetComponent<Button>()->interactable);
    EXPECT_FALSE(Object(entry).GetComponent<Image>()->enabled()) << "the blink ends with the image off";
    // Back at -1 once the blink is over.
    EXPECT_EQ(probability().id, -1);
}

struct UseCase {
    const char* name;
    bool use;  // the new face's button is pressed once its guard is over
};

class NewFaceOffer : public UnlockScenario, public ::testing::WithParamInterface<UseCase> {};

TEST_P(NewFaceOffer, PutsTheNewFaceOnAtOnceOrLeavesTheCharacterAsItWas) {
    BootWith(300, 1);
    // The character worn before the unlock, kept to show that neither the early tap nor declining
    // changes it.
    GameObject* before = manager().player;
    PressBadge();
    ASSERT_TRUE(Shown("Canvas/OpenPanel"));
    EXPECT_TRUE(Shown("Canvas/OpenPanel/UseButton"));
    const int face = Unlocked().at(0);
    // Only a few frames have passed since the panel opened, so this press still falls within the
    // guard and must do nothing.
    Run("press Canvas/OpenPanel/UseButton\nframes 2\n");  // the tap that opened the jar, repeated
    EXPECT_TRUE(Shown("Canvas/OpenPanel")) << "a tap in the panel's first moment puts nothing on";
    EXPECT_EQ(manager().player, before);
    // Waits out the guard without reaching the time at which the panel closes by itself.
    Seconds(0.5);
    if (GetParam().use) Run("press Canvas/OpenPanel/UseButton\nframes 2\n");
    else Seconds(2.1);
    EXPECT_FALSE(Shown("Canvas/OpenPanel"));
    const std::string entry = "Canvas/Menu/SkinsStrip/Content/Element (" + std::to_string(face) + ")";
    EXPECT_FALSE(Object(entry).GetComponent<Button>()->interactable) << "the strip shows where the face is";
    EXPECT_EQ(prefs().GetInt("SkinsSimple" + std::to_string(face)), 1) << "unlocked either way";
    if (GetParam().use) {
        // The worn character is the very object from the Skins list at the face's number, not a
        // copy.
        EXPECT_EQ(manager().player, manager().Skins.at(static_cast<std::size_t>(face)));
        EXPECT_EQ(manager().doneId, face);
        EXPECT_EQ(prefs().GetInt("skinType"), 0);
        EXPECT_TRUE(manager().player->activeInHierarchy());
    } else {
        EXPECT_EQ(manager().player, before) << "declining changes nothing";
    }
    // Leaves time for the panel and blink to finish, so that a second, late deduction would show:
    // 300 less one threshold stays 50.
    Seconds(3);
    EXPECT_EQ(prefs().GetInt("sausageCount"), 50) << "one unlock's sausages, whatever the choice";
}

INSTANTIATE_TEST_SUITE_P(Choices, NewFaceOffer,
                         ::testing::Values(UseCase{"UseItNow", true}, UseCase{"LetThePanelClose", false}),
                         [](const auto& param) { return std::string(param.param.name); });

// The reload comes with no game over or return home in between, so the 10 left of 260 can only
// come from what the unlock itself stored.
TEST_F(UnlockScenario, AQuitRightAfterAnUnlockCannotSpendTheSameSausagesTwice) {
    BootWith(260, 1);
    PressBadge();
    ReloadScene();  // the game closed and opened again
    Frames(2);
    EXPECT_EQ(probability().sausageCount, 10);
    UntilTheBarRefreshes();
    EXPECT_FALSE(ButtonReady());
}

// Level 4 is the last: 1200 less 1000 leaves 200, and the next face costs 1000 again.
TEST_F(UnlockScenario, TheLevelStaysFourAndTheThresholdThousand) {
    BootWith(1200, 4);
    PressBadge();
    EXPECT_EQ(prefs().GetInt("levelP"), 4);
    EXPECT_EQ(prefs().GetInt("sausageCount"), 200);
    EXPECT_EQ(Text("Canvas/Stom/Count"), "200/1000");
}

// Stored values no play can reach (a store edited by hand or damaged) read as the nearest reachable
// one, so that neither the count line nor an unlock overflows.
struct OutOfReach {
    const char* name;
    std::int32_t count, level, opened;
    const char* line;         // the count line at home
    // A negative value marks a case whose badge never gets ready; its levelAfter and openedAfter
    // are then not looked at.
    std::int32_t countAfter;  // "sausageCount" after an unlock, when the badge is ready
    std::int32_t levelAfter, openedAfter;
};

class StoredOutOfReach : public UnlockScenario, public ::testing::WithParamInterface<OutOfReach> {};

// The out-of-range values go straight into the store and are corrected as they are read. The cases
// run on through an unlock because that is where the arithmetic happens: a count of unlocks at the
// 32-bit maximum could not take one more.
TEST_P(StoredOutOfReach, ReadsAsTheNearestValueTheRulesReach) {
    const OutOfReach& c = GetParam();
    BootAt("2026-05-07T09:00:00");
    prefs().SetInt("sausageCount", c.count);
    prefs().SetInt("levelP", c.level);
    prefs().SetInt("openCount", c.opened);
    ReloadScene();
    UntilTheBarRefreshes();
    EXPECT_EQ(Text("Canvas/Stom/Count"), c.line);
    // A negative stored count would otherwise give the bar a negative height.
    EXPECT_GE(FillHeight(), 0.0f);
    if (c.countAfter < 0) {
        EXPECT_FALSE(ButtonReady());
        return;
    }
    ASSERT_TRUE(ButtonReady());
    PressBadge();
    EXPECT_EQ(prefs().GetInt("sausageCount"), c.countAfter);
    EXPECT_EQ(prefs().GetInt("levelP"), c.levelAfter);
    EXPECT_EQ(prefs().GetInt("openCount"), c.openedAfter);
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Count and number of unlocks are held to 1,000,000,000, so one unlock leaves 999,999,750 and
// makes 1,000,000,001. A negative count reads as 0, and levels above 4 read as 4: 1500 less 1000
// leaves 500.
INSTANTIATE_TEST_SUITE_P(Cases, StoredOutOfReach,
                         ::testing::Values(OutOfReach{"countAtTheTop", kMax, 1, 0, "1000000000/250", 999999750, 2, 1},
                                           OutOfReach{"countAtTheBottom", kMin, 1, 0, "0/250", -1, 0, 0},
                                           OutOfReach{"levelAtTheTop", 1500, kMax, 0, "1500/1000", 500, 4, 1},
                                           OutOfReach{"levelOfAHundredThousand", 1000, 100000, 0, "1000/1000", 0, 4, 1},
                                           OutOfReach{"openedAtTheTop", 300, 1, kMax, "300/250", 50, 2, 1000000001}),
                         [](const auto& param) { return std::string(param.param.name); });

// Nine earlier unlocks make this the tenth. 750 is exactly the threshold of level 3, so the badge
// is ready.
TEST_F(UnlockScenario, TheTenthUnlockTakesAFaceOfTheTenthUnlockSet) {
    BootWith(750, 3, 9);
    PressBadge();
    EXPECT_EQ(prefs().GetInt("openCount"), 10);
    const std::vector<int> unlocked = Unlocked();
    ASSERT_EQ(unlocked.size(), 1u);
    EXPECT_FALSE(Probability::IsRegularFace(unlocked[0])) << unlocked[0];
}

TEST_F(UnlockScenario, NothingUnlocksDuringARun) {
    BootWith(300, 1);
    StartUntouchableRun();
    // Called directly rather than by a tap, so the refusal has to come from the action itself and
    // not from the button. With 300 sausages at level 1 the run is the only thing in the way.
    probability().StomAction();
    EXPECT_FALSE(Shown("Canvas/OpenPanel"));
    EXPECT_EQ(prefs().GetInt("sausageCount"), 300);
    EXPECT_TRUE(Unlocked().empty());
}

}  // namespace
}  // namespace qb::test
